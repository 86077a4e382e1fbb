#pragma once

#include "editor/dialogs/EditorDialog.h"

class QListWidget;

// The "Recent files" window and its list of twelve file slots: ListBox1 (hidden)
// holds the full paths, ListBox2 shows their file names.
class TForm_RecentFiles : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_RecentFiles(QWidget *parent = nullptr);

    QListWidget *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr;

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
