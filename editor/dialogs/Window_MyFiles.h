#pragma once

#include "editor/dialogs/EditorDialog.h"

class QListWidget;

// The "My files" window and its list of twelve file slots: ListBox1 (hidden)
// holds the full paths, ListBox2 shows their file names.
class TForm_MyFiles : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_MyFiles(QWidget *parent = nullptr);

    QListWidget *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr;

    void FormCreate();
};

extern TForm_MyFiles *Form_MyFiles;

void LoadMyFiles();
void SaveMyFiles();
void RefreshMyFilesNames();
// Opens a slot's file: PATH, or the current slot's when PATH is empty.
void OpenMyFilesEntry(const QString &path, bool fromMenu);
