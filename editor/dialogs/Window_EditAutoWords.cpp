#include "editor/dialogs/Window_EditAutoWords.h"

TForm_EditAutoWords *Form_EditAutoWords = nullptr;

TForm_EditAutoWords::TForm_EditAutoWords(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_EditAutoWords"), QStringLiteral("Edit auto words"), parent)
{ }

// The picker arrives with the auto words.
void ShowAutoWordPicker() { }
