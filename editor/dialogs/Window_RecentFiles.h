#pragma once

#include "editor/dialogs/EditorDialog.h"

// The "Recent files" window.
class TForm_RecentFiles : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_RecentFiles(QWidget *parent = nullptr);
};

extern TForm_RecentFiles *Form_RecentFiles;
