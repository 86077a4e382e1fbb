#pragma once

#include "editor/dialogs/EditorDialog.h"

// The "My files" window.
class TForm_MyFiles : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_MyFiles(QWidget *parent = nullptr);
};

extern TForm_MyFiles *Form_MyFiles;
