#pragma once

#include "editor/core/ActionId.h"
#include "editor/core/MainWindowComponents.h"
#include "editor/core/Tools_Mainform.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>

class ComboBox;
class QAction;
class QMenu;
class QTimer;
class ShortcutDispatcher;
class RichEdit;
class Splitter;
class StatusBar;

// The editor's main window: the editing area with the writers-mode margins,
// the control-character strip, the status bar and the progress strip, the
// menus and the undo quiet-period timer. It holds no state of its own
// beyond its components; the document's state lives in Global.
// Its components (Panel1, RichEdit1, StatusBar1, ...) are those of
// MainWindowComponents, built by the one builder the tests use too.
class TApp : public QMainWindow, public MainWindowComponents
{
    Q_OBJECT

public:
    explicit TApp(QWidget *parent = nullptr);
    ~TApp() override;

    // Event handlers.
    void FormCreate();
    void FormShow();
    void FormPaint();
    void RichEdit1Change();
    void RichEdit1SelectionChange();
    void RichEdit1KeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void RichEdit1KeyPress(QChar &Key);
    void Timer1Timer();
    void AcceptFiles(const QStringList &files);
    void ComboBox1KeyDown(int &Key);
    void ComboBox1KeyUp(int &Key);
    void ComboBox1Click();
    void ComboBox1DblClick();

    // Menu events.
    void File1Click();
    void Edit1Click();
    void Format1Click();
    void Tools1Click();
    void PopupMenu2Popup();
    void Tools_Other_ListPlugins_2();
    void Recent1Click(const QString &path);
    void MyFiles1Click(const QString &path);
    void Utilities1Click(const QString &path);

    // Action handlers.
    void Action_File_NewExecute();
    void Action_File_NewWindowExecute();
    void Action_File_OpenExecute();
    void Action_File_MyFilesExecute();
    void Action_File_RecentFilesExecute();
    void Action_File_SaveExecute();
    void Action_File_SaveAsExecute();
    void Action_File_RevertExecute();
    void Action_File_PrintOptionsExecute();
    void Action_File_PrintExecute();
    void Action_File_ExitExecute();
    void Action_File_ExitEscExecute();
    void Action_Edit_UndoExecute();
    void Action_Edit_RedoExecute();
    void EditCut1Execute();
    void EditCopy1Execute();
    void EditPaste1Execute();
    void Action_Edit_Paste_PlainExecute();
    void EditSelectAll1Execute();
    void Action_Edit_ChangeCaseExecute();
    void Action_Insert_InsertCharacterExecute();
    void Action_Insert_InsertDateExecute();
    void Action_Insert_InsertTimeExecute();
    void Action_Insert_AutoWordsExecute();
    void Action_Insert_EditAutoWordsExecute();
    void Action_Edit_HTML_BoldExecute();
    void Action_Edit_HTML_ItalicExecute();
    void Action_Edit_HTML_UnderlineExecute();
    void Action_Edit_HTML_EnterExecute();
    void RichEditBold1Execute();
    void RichEditItalic1Execute();
    void RichEditUnderline1Execute();
    void RichEditStrikeOut1Execute();
    void Action_Format_HighlightExecute();
    void RichEditAlignLeft1Execute();
    void RichEditAlignRight1Execute();
    void RichEditAlignCenter1Execute();
    void Action_Format_CopyFormatExecute();
    void Action_Format_PasteFormatExecute();
    void Action_Format_RemoveFormatExecute();
    void Action_Format_TextSpecificationsExecute();
    void Action_Format_ParagraphExecute();
    void Action_Search_FindSelectionExecute();
    void Action_Search_FindNextExecute();
    void Action_Search_FindAndReplaceExecute();
    void Action_Search_MarkLineExecute();
    void Action_Search_GoToLineExecute();
    void Action_Tools_RunExecute();
    void Action_Tools_OpenUtilsFolderExecute();
    void Action_Tools_SettingsExecute();
    void Action_View_WordwrapEnabledExecute();
    void Action_View_StatusBarEnabledExecute();
    void Action_View_ControlCharsExecute();
    void Action_View_StayontopExecute();
    void Action_View_EditorModeExecute();
    void Action_View_SetEditorWidthExecute();
    void Action_View_FullScreenExecute();
    void Action_Help_DocumentationExecute();
    void Action_Help_ShortcutsExecute();
    void Action_Help_AboutExecute();
    void Action_View_EditorIncreaseExecute();
    void Action_View_EditorDecreaseExecute();
    void Action_View_EditorMoveRightExecute();
    void Action_View_EditorMoveLeftExecute();
    void Action_View_EditorResetExecute();
    void Action_View_EditorCenterExecute();
    void Action_View_FullScreen_EscExecute();
    void Action_Edit_DeleteLineExecute();
    void Action_Edit_SwitchCharactersExecute();
    void Action_Edit_UpperCaseExecute();
    void Action_Edit_LowerCaseExecute();
    void Action_Edit_AddSpacesExecute();
    void Action_Edit_RemoveSpacesExecute();
    void Action_Format_IncreaseIndentExecute();
    void Action_Format_DecreaseIndentExecute();
    void Action_Format_IncreaseFontsizeExecute();
    void Action_Format_DecreaseFontsizeExecute();
    void Action_View_MaximizeRestoreExecute();
    void Action_Other_InsertDoubleReturnExecute();
    void Action_Other_ExploreExecute();
    void Action_Other_SetFocusToRichEditExecute();
    void Action_Other_WordcountExecute();
    void Action_Other_FileInfoExecute();

    // Keeps the standard edit and style actions in step with the focused
    // control, its selection and the clipboard.
    void UpdateStandardActions();
    // The edit control the standard edit actions act on: the focused one of
    // this window, else the editing area.
    QWidget *focusedEditControl() const;
    // The check marks of the style and alignment actions from the selection.
    void UpdateStyleChecks();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildComponents();
    void buildActions();
    void buildMenus();
    // The menu ID of the main menu, created on first use (with a separator
    // before it when BREAKBEFORE), or given a separator at its end.
    QMenu *menuFor(MenuId id, bool breakBefore);
    QMenu *menu(MenuId id) const;
    // True when the editing area may be changed; commands that edit do
    // nothing in a read-only view.
    bool editable() const;
    void toggleStyle(QAction *action, int field);
    void setAlignment(Qt::Alignment alignment);
    void indent(double points);
    // Runs the close handler; false when the close was refused.
    bool FormClose();

    ShortcutDispatcher *dispatcher_ = nullptr;
    QTimer *standardActionsTimer_ = nullptr;
    WindowBoundsHistory bounds_;
    bool shown_ = false;
    bool closing_ = false;
};

extern TApp *AppForm;

