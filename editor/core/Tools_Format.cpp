/*
 * Font size steps, highlight toggling, format copy and paste, the line-spacing query and format
 * removal all work on the selection and caret paragraph of App.RichEdit1 through RichEdit's
 * attribute calls. Most commands that change text get the area from EditableArea, which gives null
 * for a read-only area, so they end quietly. CopyFormat fills the shared Copied* globals that
 * PasteFormat reads, and a positive CopiedFontSize marks that buffer as filled. Colours are kept
 * as TColor and converted to and from QColor at each RichEdit call.
 */
#include "editor/core/Tools_Format.h"

#include "editor/core/Global.h"
#include "editor/core/QuestionsAndNotices.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"

#include <QPalette>

#include <cmath>

namespace {

// COLOR as the RGB value it shows (system colours resolved).
TColor Rgb(TColor color)
{
    // The round trip through QColor turns a system colour such as clWindow into the RGB value it
    // shows, so it can be compared with stored backgrounds.
    return FromQColor(ToQColor(color));
}

TColor WindowColor()
{
    return Rgb(clWindow);
}

// The editing area when a command may change it.
RichEdit *EditableArea()
{
    RichEdit *edit = App.RichEdit1;
    return !edit->isReadOnly() ? edit : nullptr;
}

int WholePoints(double points)
{
    return static_cast<int>(std::lround(points));
}

void StepFontSize(int step)
{
    RichEdit *edit = EditableArea();
    if (!edit)
        return;
    RichEdit::CharAttributes font;
    // The size is rounded to whole points before the step and kept at least 1, e.g. 1.4 points
    // with step -1 gives 1 - 1 = 0, raised to 1.
    font.size = std::max(1, WholePoints(edit->selAttributes().size) + step);
    edit->setSelAttributes(font, RichEdit::FieldSize);
}

} // namespace

TColor GetSelectionBackground(RichEdit *Edit)
{
    if (!Edit)
        return WindowColor();
    const QColor background = Edit->selAttributes().background;
    // An invalid background reads as 0, so a missing background and a black one both fall back to
    // the window colour on the next line.
    const TColor rgb = background.isValid() ? FromQColor(background) : 0;
    return rgb == 0 ? WindowColor() : rgb;
}

bool SelectionIsHighlighted(RichEdit *Edit)
{
    if (!Edit)
        return false;
    // The stored value first: a black highlight is a highlight, even though
    // black reads as the window colour.
    const QColor background = Edit->selAttributes().background;
    const TColor stored = background.isValid() ? FromQColor(background) : WindowColor();
    return stored == Rgb(HighlightColor);
}

void ApplyHighlight(RichEdit *Edit, TColor Color)
{
    if (!Edit || Edit->isReadOnly())
        return;
    RichEdit::CharAttributes attrs;
    // When the selection is already highlighted, ATTRS keeps no background, so the write takes the
    // highlight away instead of setting COLOR.
    if (!SelectionIsHighlighted(Edit))
        attrs.background = ToQColor(Color);
    Edit->setSelAttributes(attrs, RichEdit::FieldBackground, true);
}

int GetLineSpacing()
{
    // Rule 0, 1 and 2 give 20, 30 and 40; any other rule gives 0.
    switch (App.RichEdit1->paraAttributes().lineSpacingRule) {
    case 0:
        return 20;
    case 1:
        return 30;
    case 2:
        return 40;
    default:
        return 0;
    }
}

void IncreaseFontSize()
{
    StepFontSize(1);
}

void DecreaseFontSize()
{
    StepFontSize(-1);
}

void CopyFormat()
{
    RichEdit *edit = App.RichEdit1;
    const RichEdit::CharAttributes font = edit->selAttributes();
    const RichEdit::ParaAttributes para = edit->paraAttributes();
    CopiedFontSize = std::max(1, WholePoints(font.size));
    CopiedFontName = font.fontName;
    CopiedFontStyle = (font.bold ? fsBold : 0) | (font.italic ? fsItalic : 0)
        | (font.underline ? fsUnderline : 0) | (font.strikeOut ? fsStrikeOut : 0);
    CopiedAlignment = para.alignment;
    // Only the first tab stop is kept; PasteFormat rebuilds 32 evenly spaced stops from it, e.g.
    // width 36 gives 36, 72, … 1152.
    CopiedTabWidth = para.tabs.isEmpty() ? 0 : WholePoints(para.tabs.first());
    // clWindowText stands for the automatic colour, for which PasteFormat leaves the colour
    // unchanged.
    CopiedFontColor = font.color.isValid() ? FromQColor(font.color) : clWindowText;
    CopiedFirstIndent = WholePoints(para.startIndent);
    CopiedHighlight = GetSelectionBackground(edit);
}

void PasteFormat()
{
    RichEdit *edit = EditableArea();
    // Nothing has been copied yet: the buffer holds no format.
    if (!edit || CopiedFontSize <= 0)
        return;
    RichEdit::CharAttributes font;
    font.size = CopiedFontSize;
    font.fontName = CopiedFontName;
    font.bold = CopiedFontStyle & fsBold;
    font.italic = CopiedFontStyle & fsItalic;
    font.underline = CopiedFontStyle & fsUnderline;
    font.strikeOut = CopiedFontStyle & fsStrikeOut;
    if (CopiedFontColor != clWindowText)
        font.color = ToQColor(CopiedFontColor);
    edit->setSelAttributes(font,
        RichEdit::FieldSize | RichEdit::FieldFontName | RichEdit::FieldBold | RichEdit::FieldItalic
            | RichEdit::FieldUnderline | RichEdit::FieldStrikeOut | RichEdit::FieldColor);

    RichEdit::ParaAttributes para;
    para.alignment = CopiedAlignment;
    para.startIndent = CopiedFirstIndent;
    for (int i = 0; i < 32; ++i)
        para.tabs << static_cast<double>(CopiedTabWidth) * (i + 1);
    edit->setParaAttributes(
        para, RichEdit::ParaAlignment | RichEdit::ParaStartIndent | RichEdit::ParaTabs);

    RichEdit::CharAttributes background;
    // The copied background is always written, so a format copied from unhighlighted text also
    // clears a highlight at the target.
    background.background = ToQColor(CopiedHighlight);
    edit->setSelAttributes(background, RichEdit::FieldBackground, true);
}

void ConfirmRemoveFormat()
{
    if (!ConfirmRemoveFormatting())
        Abort();
}

namespace {

// The formats of EDIT's selection removed, as one edit.
void RemoveFormatOf(RichEdit *edit)
{
    // The text is taken before any attribute changes and written back last, in place of the
    // selection.
    const QString text = edit->selText();
    // One edit of the document, laid out once.
    const RichEdit::EditGroup group(edit);

    RichEdit::CharAttributes plain; // no style, automatic colour
    edit->setSelAttributes(plain,
        RichEdit::FieldBold | RichEdit::FieldItalic | RichEdit::FieldUnderline
            | RichEdit::FieldStrikeOut | RichEdit::FieldColor);

    RichEdit::ParaAttributes para; // left, no indents
    edit->setParaAttributes(para,
        RichEdit::ParaAlignment | RichEdit::ParaStartIndent | RichEdit::ParaOffset
            | RichEdit::ParaRightIndent);

    App.loadDefaultFont();
    // Because ApplyHighlight toggles, this either gives the window colour or removes the
    // highlight; either way the highlight is gone.
    ApplyHighlight(edit, clWindow);
    edit->replaceSelection(text);
}

} // namespace

void RemoveFormat()
{
    RichEdit *edit = EditableArea();
    if (!edit)
        return;
    RemoveFormatOf(edit);

    QPalette palette = edit->palette();
    // The area's base colour goes back to the window colour as well.
    palette.setColor(QPalette::Base, ToQColor(clWindow));
    edit->setPalette(palette);
}
