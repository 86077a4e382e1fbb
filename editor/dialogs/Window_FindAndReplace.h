#pragma once

#include "editor/core/SearchText.h"
#include "editor/dialogs/EditorDialog.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The modeless "Find and replace" window. It works on the main window's
// editing area (App.RichEdit1), keeps its texts and options while hidden,
// and its Find next also serves the main window while it is hidden.
//
// Entry points for the main window (each may raise SilentAbort when the
// user declines a wrap question, so call them through RunCommand):
//   Find and replace (Ctrl+F): ShowFindAndReplace()
//   Find next (F3):            Form_FindAndReplace->Button2Click()
//   Find selection (F2):       FindSelection()
// The main window creates the window once at start-up:
//   Form_FindAndReplace = new TForm_FindAndReplace(mainWindow);
class TForm_FindAndReplace : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_FindAndReplace(QWidget *parent = nullptr);

    // Command handlers of the buttons, menus and keys.
    void Button2Click(); // Find next
    void Button5Click(); // Find previous
    void Button3Click(); // Replace
    void Button4Click(); // Replace all
    void Button6Click(); // escape menu of the find text
    void Button1Click(); // escape menu of the replacement text
    void Action2Execute();
    void InsertParagraphExecute();
    void InsertTabExecute();
    void InsertSpaceExecute();
    void Close_Ctrl_FExecute();
    void Close_EscExecute();

    // The window's routines.
    SearchOptions GetSearchOptions() const;
    void FindForward(const QString &FindText, SearchOptions Options);
    void AskRetryFromBegin(const QString &FindText, SearchOptions Options);
    void AskRetryFromEnd();
    void ReplaceAndFindNext(
        const QString &FindText, const QString &Replacement, SearchOptions Options);
    void ReplaceAll(const QString &FindText, const QString &Replacement, SearchOptions Options);
    void ShowReplacementCount(int Count);
    void ReportNoSearchText();
    void InsertSearchEscape(const QString &Escape);
    void FillFindTextFromSelection();

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button6 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Button1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;

    QMenu *PopupMenu1 = nullptr; // context menu of both edit boxes
    QAction *EditUndo1 = nullptr;
    QAction *EditCut1 = nullptr;
    QAction *EditCopy1 = nullptr;
    QAction *EditPaste1 = nullptr;
    QAction *EditSelectAll1 = nullptr;

    QMenu *PopupMenu2 = nullptr; // escape menu
    QAction *InsertParagraph = nullptr;
    QAction *InsertTab = nullptr;
    QAction *InsertSpace = nullptr;

    QAction *Close_Ctrl_F = nullptr;
    QAction *Close_Esc = nullptr;
    QAction *Action2 = nullptr;

protected:
    void FormShow() override;

private:
    void CreateControls();
    void CreateMenus();
    void CreateActions();
    void PopupEscapeMenu(QPushButton *Button);
    void PopupEditMenu(QLineEdit *Box, const QPoint &Pos);

    QLineEdit *editMenuBox_ = nullptr; // the box whose context menu is open
};

extern TForm_FindAndReplace *Form_FindAndReplace;

// Shows the window (modeless) and brings it to the front.
void ShowFindAndReplace();

// The main window's Find selection: searches forward for the editing area's
// selected text with the window's current options, shown or not.
void FindSelection();
