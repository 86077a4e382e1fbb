#include "editor/core/Tools_Editor.h"

#include "editor/core/Global.h"
class RichEdit;
bool SaveUndoLevel(RichEdit *Edit, bool Enabled);
#include "platform/richedit/RichEdit.h"

#include <QAction>
#include <QWidget>

void ReplaceSelection(const QString &Text)
{
    if (App.RichEdit1)
        App.RichEdit1->replaceSelection(Text);
}

void InsertTextAtCaret(const QString &Text, int CaretOffset)
{
    RichEdit *edit = App.RichEdit1;
    if (!edit || edit->isReadOnly())
        return;
    SaveUndoLevel(edit, MultipleUndoEnabled);
    const int start = edit->selStart();
    ReplaceSelection(Text);
    edit->setSelStart(start + CaretOffset);
}

// The case, date, line and space commands arrive with the editing commands.
void CycleSelectionCase() { }
void InsertDate() { }
void InsertTime() { }
void DeleteCurrentLine() { }
void SwapCharactersBeforeCaret() { }
void SelectionToUpperCase() { }
void SelectionToLowerCase() { }
void ShiftLinesBySpace(bool) { }

void ApplyEditorMargins()
{
    if (App.RichEdit1)
        App.RichEdit1->setTextInset(EditorLeftMargin);
}

void ToggleWordWrap()
{
    if (!App.RichEdit1)
        return;
    const bool on = !App.RichEdit1->wordWrap();
    App.RichEdit1->setWordWrap(on);
    App.action(ActionId::Action_View_WordwrapEnabled)->setChecked(on);
    ApplyEditorMargins();
}

void LoadWordWrapSetting()
{
    if (App.RichEdit1)
        App.RichEdit1->setWordWrap(true);
    App.action(ActionId::Action_View_WordwrapEnabled)->setChecked(true);
    ApplyEditorMargins();
}

// Writers mode starts off: the editing area fills the window.
void LoadWritersModeSetting()
{
    for (QWidget *w : {App.Panel1, App.Splitter1, App.Splitter2, App.Panel3})
        if (w)
            w->hide();
    App.action(ActionId::Action_View_WritersMode)->setChecked(false);
    App.action(ActionId::Action_View_SetEditorWidth)->setEnabled(false);
}

void ToggleWritersMode() { }
void LoadEditorLayout() { }
void SaveEditorLayout() { }
void IncreaseEditorWidth() { }
void DecreaseEditorWidth() { }
void MaximizeEditorWidth() { }
void MoveEditorLeft() { }
void MoveEditorRight() { }
void CenterEditor() { }
