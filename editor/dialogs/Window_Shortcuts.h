#pragma once

#include "editor/dialogs/EditorDialog.h"

class QAction;
class QMenu;
class QPushButton;
class RichEdit;

// The "Additional functions" window: "Functions.rtf" from the program
// folder, read again at every opening, shown read-only, and printed on
// request over the whole printable page.
class TForm_Shortcuts : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_Shortcuts(QWidget *parent = nullptr);

    RichEdit *RichEdit1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *EditCopy1 = nullptr;
    QAction *EditSelectAll1 = nullptr;
    QPushButton *Button1 = nullptr; // OK
    QPushButton *Button2 = nullptr; // Print
    QAction *Close_F1 = nullptr;
    QAction *Close_Esc = nullptr;

    void Button1Click();
    void Button2Click();
    void Close_F1Execute();
    void Close_EscExecute();

protected:
    void FormShow() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void SetViewerReadOnly();
};

extern TForm_Shortcuts *Form_Shortcuts;
