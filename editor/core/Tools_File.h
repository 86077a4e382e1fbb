#pragma once

#include <QString>

// Document files: open, save, the file kinds and the window caption.

void LoadFileFilter();
void ApplyDefaultFileType();
// Loads FILENAME (taken by value: a declined or failed load leaves the
// open document, its name and caption exactly as they were).
void LoadDocument(QString FileName);
// Asks whether to save a modified document; Cancel raises the silent abort.
void AskSaveChanges();
void UpdateWindowCaption();
void NewDocument();
// The open dialog; Cancel raises the silent abort.
void OpenDocumentDialog();
void SaveDocument();
// The save dialog; Cancel raises the silent abort.
void SaveDocumentAs();
void WriteDocument(const QString &FileName);
// Asks whether to revert to the saved file; No raises the silent abort.
void AskRevert();
void ReportFileMissing();
// Starts a second editor process.
void OpenNewWindow();
