#pragma once

#include "editor/dialogs/EditorDialog.h"

class QLabel;

// The About box. It is the last window created at start-up, and its create
// handler finishes the start-up: every setting read, the undo ring built,
// the menu entries of the program's own files enabled, the start document
// opened and the dialog texts applied.
class TForm_About : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_About(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;

    void FormCreate();
};

extern TForm_About *Form_About;
