#pragma once

#include "editor/dialogs/FileSlotDialog.h"

// The "Recent files" window.
class TForm_RecentFiles : public FileSlotDialog
{
    Q_OBJECT

public:
    explicit TForm_RecentFiles(QWidget *parent = nullptr);

    void FormCreate();
};

extern TForm_RecentFiles *Form_RecentFiles;

void LoadRecentFiles();
void SaveRecentFiles();
void RefreshRecentFilesNames();
// Opens a slot's file: PATH, or the current slot's when PATH is empty.
void OpenRecentFilesEntry(const QString &path, bool fromMenu);
// Enters the open document's name at the top of the list.
void AddToRecentFiles();
