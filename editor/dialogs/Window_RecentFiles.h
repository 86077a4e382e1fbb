#pragma once

#include "editor/dialogs/FileSlotDialog.h"

// The "Recent files" window: the documents last opened, saved or run,
// newest first.
class TForm_RecentFiles : public FileSlotDialog
{
    Q_OBJECT

public:
    explicit TForm_RecentFiles(QWidget *parent = nullptr);

    QPushButton *Button2 = nullptr; // "Clear &list"
    // The list's popup-menu entry for FileInfo_Ctrl_I, with a caption of
    // its own.
    QAction *FileInfoCtrlI1 = nullptr;

    void FormCreate();
    void Button2Click();
    void UpdateButtons() override;
    void OpenEntry(const QString &path, bool fromMenu) override;
};

extern TForm_RecentFiles *Form_RecentFiles;

void LoadRecentFiles();
void SaveRecentFiles();
void RefreshRecentFilesNames();
// Opens a slot's file: PATH from the menu, or the current slot's.
void OpenRecentFilesEntry(const QString &path, bool fromMenu);
// Enters FILENAME (by default the open document's name) at the top of the
// list; an unnamed document enters nothing.
void AddToRecentFiles(const QString &FileName);
void AddToRecentFiles();
