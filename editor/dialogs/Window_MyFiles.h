#pragma once

#include "editor/dialogs/FileSlotDialog.h"

// The "My files" window.
class TForm_MyFiles : public FileSlotDialog
{
    Q_OBJECT

public:
    explicit TForm_MyFiles(QWidget *parent = nullptr);

    void FormCreate();
};

extern TForm_MyFiles *Form_MyFiles;

void LoadMyFiles();
void SaveMyFiles();
void RefreshMyFilesNames();
// Opens a slot's file: PATH, or the current slot's when PATH is empty.
void OpenMyFilesEntry(const QString &path, bool fromMenu);
