#include "editor/core/Tools_Editor.h"

#include "editor/core/Global.h"
#include "platform/richedit/RichEdit.h"

#include <QWidget>

void ApplyEditorMargins()
{
    if (App.RichEdit1)
        App.RichEdit1->setTextInset(EditorLeftMargin);
}

// Writers mode starts off: the editing area fills the window.
void LoadWritersModeSetting()
{
    for (QWidget *w : {App.Panel1, App.Splitter1, App.Splitter2, App.Panel3})
        if (w)
            w->hide();
}

void LoadWordWrapSetting()
{
    if (App.RichEdit1)
        App.RichEdit1->setWordWrap(true);
    ApplyEditorMargins();
}

void LoadEditorLayout() {}

void SaveEditorLayout() {}
