/*
 * Keeps the status bar's panels and the control-character strip in step with the editor RichEdit1,
 * and saves and loads whether each one is shown. The word and character panels count the selection
 * when there is one, else the whole text, and show a dash when AutoWordCount is off. The line and
 * page panels use the line count reached so far, so they can lag behind a background count. The
 * strip RichEdit3 shows the caret's line with breaks, spaces and tabs made visible, with the
 * editor's selection copied onto it. Settings.ini errors fall back to the default or are ignored.
 */
#include "editor/core/Tools_Statusbar.h"

#include "editor/core/Global.h"
#include "editor/core/Tools_Other.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"

#include <QAction>

#include <algorithm>

int CountCharacters(const QString &Text)
{
    return static_cast<int>(CountText(Text).Characters);
}

int CountWords(const QString &Text)
{
    return static_cast<int>(CountText(Text).Words);
}

namespace {

StatusBar *bar()
{
    return App.StatusBar1;
}

void setPanel(int index, const QString &text)
{
    bar()->setPanelText(index, text);
}

// Counts of the counting source: the selection when there is one, else the
// whole text.
TextCounts sourceCounts()
{
    const RichEdit *edit = App.RichEdit1;
    const int length = edit->selLength();
    // A length of zero or less means no selection, so the whole text is counted.
    return length <= 0 ? edit->textCounts() : edit->textCounts(edit->selStart(), length);
}

} // namespace

int GetLineCount()
{
    // The control counts its one empty line when it holds no text.
    return std::max(1, App.RichEdit1->lineCount());
}

int PageCountOf(int Lines)
{
    // A LinesPerPage below 1 counts as 1, and the sum is worked out in 64 bits so it cannot
    // overflow. For example, 120 lines at 50 a page give (120 + 49) / 50 = 3, and 0 lines give 0.
    const qint64 perPage = std::max(1, LinesPerPage);
    return static_cast<int>((qint64(Lines) + perPage - 1) / perPage);
}

int GetPageCount()
{
    return PageCountOf(GetLineCount());
}

namespace {

// The panels show the lines as far as they are counted: a large text that
// was just loaded or re-wrapped is counted in the background, and the
// panels are refreshed when the count is complete (lineCountChanged).
int shownLineCount()
{
    return std::max(1, App.RichEdit1->lineCountSoFar());
}

} // namespace

void FormatCaretPosition(QString &Out)
{
    const RichEdit *edit = App.RichEdit1;
    // A caret in text whose lines are still being counted shows where the
    // count so far puts it; the panel is shown again once the count is done.
    int line = 0, column = 0;
    // line and column are zero-based. They are widened before 1 is added so that neither can
    // overflow; the start of the text shows "1 : 1".
    edit->lineAndColumnSoFar(edit->selStart(), line, column);
    Out = QString::number(qint64(line) + 1) + QLatin1String(" : ")
        + QString::number(qint64(column) + 1);
}

void UpdateWordsPanel()
{
    // With automatic counting off, nothing is counted and the panel shows a dash.
    if (!AutoWordCount)
        setPanel(PanelWords, TextWords + QLatin1String(" -"));
    else
        setPanel(PanelWords, TextWords + QLatin1Char(' ') + QString::number(sourceCounts().Words));
}

void UpdateCharsPanel()
{
    if (!AutoWordCount)
        setPanel(PanelChars, TextChars + QLatin1String(" -"));
    else
        setPanel(
            PanelChars, TextChars + QLatin1Char(' ') + QString::number(sourceCounts().Characters));
}

void UpdateLinesPanel()
{
    setPanel(PanelLines, TextLines + QLatin1Char(' ') + QString::number(shownLineCount()));
}

void UpdatePagesPanel()
{
    setPanel(PanelPages,
        TextPages + QLatin1String(" ~") + QString::number(PageCountOf(shownLineCount())));
}

void UpdatePositionPanel()
{
    QString position;
    FormatCaretPosition(position);
    setPanel(PanelPosition, position);
}

void UpdateCharCodePanel()
{
    const RichEdit *edit = App.RichEdit1;
    // An empty text has no character at the caret, so only the sign is shown.
    if (edit->textLength() == 0) {
        setPanel(PanelCharCode, QStringLiteral("#"));
        return;
    }
    setPanel(
        PanelCharCode, QLatin1Char('#') + QString::number(edit->characterCode(edit->selStart())));
}

void UpdateStatePanel()
{
    switch (DocumentState) {
    case StateNew:
        setPanel(PanelState, TextNew);
        break;
    case StateModified:
        setPanel(PanelState, TextModified);
        break;
    case StateSaved:
        setPanel(PanelState, TextSaved);
        break;
    // Any other state leaves the panel's text as it is.
    default:
        break;
    }
}

void UpdateFileTypePanel()
{
    setPanel(PanelFileType, FileType);
}

// Unlike UpdateAllPanels, this leaves the state panel alone.
void UpdateSelectionPanels()
{
    UpdateWordsPanel();
    UpdateCharsPanel();
    UpdatePositionPanel();
    UpdateCharCodePanel();
    UpdatePagesPanel();
    UpdateLinesPanel();
}

void UpdateAllPanels()
{
    UpdateWordsPanel();
    UpdateCharsPanel();
    UpdatePositionPanel();
    UpdateCharCodePanel();
    UpdateLinesPanel();
    UpdatePagesPanel();
    UpdateStatePanel();
}

void ToggleInsertModePanel(int &Key)
{
    constexpr int VirtualKeyInsert = 45;
    if (Key == VirtualKeyInsert)
        UpdateInsertModePanel();
}

void UpdateInsertModePanel()
{
    const bool overwrite = App.RichEdit1->overwriteMode();
    setPanel(PanelInsertMode, overwrite ? TextOverwrite : TextInsert);
}

void ResetInsertMode()
{
    App.RichEdit1->setOverwriteMode(false);
    setPanel(PanelInsertMode, TextInsert);
}

namespace {
QAction *statusBarAction()
{
    return App.action(ActionId::Action_View_StatusBarEnabled);
}
} // namespace

void ToggleStatusBar()
{
    StatusBar *b = bar();
    // Hiding skips the refresh. Showing brings every panel up to date and puts the strip back
    // above the bar.
    if (!b->isHidden()) {
        b->hide();
        statusBarAction()->setChecked(false);
        return;
    }
    b->show();
    statusBarAction()->setChecked(true);
    UpdateAllPanels();
    KeepControlCharsAboveStatusBar();
}

void SaveStatusBarSetting()
{
    const StatusBar *b = bar();
    try {
        IniFile ini(ProgramFile(QStringLiteral("Settings.ini")));
        ini.WriteBool(
            QStringLiteral("SETTINGS"), QStringLiteral("Statusbar enabled"), !b->isHidden());
    } catch (...) {
        // Settings operations ignore every error.
    }
}

void LoadStatusBarSetting()
{
    bool enabled = true;
    try {
        const IniFile ini(ProgramFile(QStringLiteral("Settings.ini")));
        enabled
            = ini.ReadBool(QStringLiteral("SETTINGS"), QStringLiteral("Statusbar enabled"), true);
    } catch (...) {
        // Any failure shows the bar, the same as the default does.
        enabled = true;
    }
    bar()->setVisible(enabled);
    statusBarAction()->setChecked(enabled);
    if (enabled)
        KeepControlCharsAboveStatusBar();
}

void CreateStatusBarPanels(StatusBar *bar)
{
    struct Panel
    {
        int width;
        const char *text;
    };
    static const Panel panels[] = {
        {86, "Chars:"},
        {86, "Words:"},
        {76, "Lines: "},
        {76, "Pages:"},
        {35, "RTF"},
        {76, "New"},
        {76, "Insert"},
        {0, ""},
        {76, "1 : 1"},
        {45, "#"},
        {50, ""},
    };
    if (!bar)
        return;
    int index = 0;
    // Existing panels are reused and only the missing ones are added. Panels past the eleventh
    // keep their own width and text.
    for (const Panel &p : panels) {
        const QString text = QString::fromLatin1(p.text);
        if (index < bar->panelCount()) {
            bar->setPanelWidth(index, p.width);
            bar->setPanelText(index, text);
        } else {
            bar->addPanel(p.width, text);
        }
        ++index;
    }
}

// --- Control-character view -------------------------------------------------

int CurrentLineNumber()
{
    const RichEdit *edit = App.RichEdit1;
    // lineFromChar is zero-based; the result here is one-based.
    return edit->lineFromChar(edit->selStart()) + 1;
}

QString ControlCharacterLine(QString Line, bool EndsInBreak, bool IsLastLine, const QString &Tab)
{
    const QChar mark(0x00B6);
    if (EndsInBreak)
        Line += mark;
    // The last line ends with exactly one mark whether or not it ends in a break, and any other
    // pilcrow in it is removed too. Spaces become U+00B7 and tabs become TAB, so "a b" ending in a
    // break gives "a·b¶".
    if (IsLastLine) {
        Line.remove(mark);
        Line += mark;
    }
    Line.replace(QLatin1Char(' '), QChar(0x00B7));
    Line.replace(QLatin1Char('\t'), Tab);
    return Line;
}

namespace {
// Whether line INDEX of EDIT ends in a paragraph break, judged at the line's
// own end: the next line starts two positions (CR LF) after it.
bool LineEndsInBreak(const RichEdit &edit, int index, int count)
{
    // A line ends at its start plus its length. For the last line, two more characters of text
    // past that end stand for a final CR LF.
    const int end = edit.lineIndex(index) + edit.lineLength(index);
    if (index + 1 < count)
        return edit.lineIndex(index + 1) == end + 2;
    return end + 2 <= edit.textLength();
}
} // namespace

void BuildControlCharacterLine(QString &Result)
{
    const RichEdit *edit = App.RichEdit1;
    const int index = CurrentLineNumber() - 1;
    const int count = edit->lineCount();
    // This branch covers the caret on the empty line after a final break, or an empty document. An
    // empty text gives an empty string; any other text gives a lone mark.
    if (index >= count) {
        // The empty line after a final break; an empty document shows nothing.
        Result = ControlCharacterLine(QString(), edit->textLength() > 0, false, TabCharacter);
        return;
    }
    Result = ControlCharacterLine(
        edit->line(index), LineEndsInBreak(*edit, index, count), index == count - 1, TabCharacter);
}

int CaretColumnInLine()
{
    const RichEdit *edit = App.RichEdit1;
    return edit->selStart() - edit->lineIndex(CurrentLineNumber() - 1);
}

namespace {
QAction *controlCharsAction()
{
    return App.action(ActionId::Action_View_ControlChars);
}

// The strip is read-only for the user; its text is set here.
void SetStripText(const QString &text)
{
    RichEdit *strip = App.RichEdit3;
    // Read-only is lifted only around setText and is put back at once.
    strip->setReadOnly(false);
    strip->setText(text);
    strip->setReadOnly(true);
}
} // namespace

void UpdateControlCharacterView()
{
    RichEdit *strip = App.RichEdit3;
    QString text;
    BuildControlCharacterLine(text);
    SetStripText(text);
    const int length = strip->textLength();
    // The strip's text can differ in length from the editor's line, because TAB may be longer than
    // one character. The column and the selection are therefore clamped: column 7 in a strip of 5
    // gives 5, with no selection.
    const int column = std::clamp(CaretColumnInLine(), 0, length);
    strip->setSelection(column, std::clamp(App.RichEdit1->selLength(), 0, length - column));
}

void ToggleControlCharacters()
{
    QWidget *panel = App.Panel2;
    if (!panel->isHidden()) {
        panel->hide();
        controlCharsAction()->setChecked(false);
        return;
    }
    // The strip is placed above the status bar before it is shown. Its text is built afresh, and
    // no selection is set here.
    KeepControlCharsAboveStatusBar();
    panel->show();
    controlCharsAction()->setChecked(true);
    QString text;
    BuildControlCharacterLine(text);
    SetStripText(text);
}

void SaveControlCharactersSetting()
{
    try {
        IniFile ini(ProgramFile(QStringLiteral("Settings.ini")));
        ini.WriteBool(QStringLiteral("SETTINGS"), QStringLiteral("Control characters enabled"),
            !App.Panel2->isHidden());
    } catch (...) {
        // Settings operations ignore every error.
    }
}

void LoadControlCharactersSetting()
{
    bool enabled = false;
    try {
        const IniFile ini(ProgramFile(QStringLiteral("Settings.ini")));
        enabled = ini.ReadBool(
            QStringLiteral("SETTINGS"), QStringLiteral("Control characters enabled"), false);
    } catch (...) {
        // A failed read leaves the strip hidden, as the default does.
        enabled = false;
    }
    App.Panel2->setVisible(enabled);
    controlCharsAction()->setChecked(enabled);
}

int CountOccurrences(const QString &Sub, const QString &Text)
{
    // An empty Sub or an empty Text gives 0.
    if (Sub.isEmpty() || Text.isEmpty() || !Text.contains(Sub, Qt::CaseSensitive))
        return 0;
    int count = 0;
    // Each search resumes after the previous match, so matches never overlap: "aa" in "aaaa"
    // counts 2.
    for (qsizetype at = Text.indexOf(Sub, 0, Qt::CaseInsensitive); at >= 0;
         at = Text.indexOf(Sub, at + Sub.size(), Qt::CaseInsensitive))
        ++count;
    return count;
}

QString WordCountMessage(const QString &selection, const QString &text, int lines, int pages)
{
    const QString twelve(12, QLatin1Char(' '));
    // A selection of exactly one word gives how often it occurs in TEXT instead of the full
    // counts.
    if (!selection.isEmpty() && CountWords(selection) == 1)
        return TextWords + QLatin1Char(' ') + QString::number(CountOccurrences(selection, text))
            + twelve;
    // The four parts of the full report are joined by carriage returns.
    const QChar cr(13);
    return TextChars + QLatin1Char(' ') + QString::number(CountCharacters(text)) + twelve + cr
        + TextWords + QLatin1Char(' ') + QString::number(CountWords(text)) + cr + TextLines
        + QLatin1Char(' ') + QString::number(lines) + cr + TextPages + QStringLiteral(" ~")
        + QString::number(pages);
}
