/*
 * Editing commands on the main editing area, the text rules behind them, and the word-wrap and
 * writers-mode settings kept in the settings file. Commands that change text first ask
 * EditableArea for the area, which is null when it is read-only, and store an undo level before
 * changing anything. Case changes stay within Windows-1252 case partners and never change the
 * string's length. RTF streaming moves data in 4096-byte pieces through the two callbacks. A
 * replaceable clock feeds date and time insertion, and the auto-word picker is placed beside the
 * caret and hands focus back to the area when it closes.
 */
#include "editor/core/Tools_Editor.h"

#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/SettingsFile.h"
#include "editor/core/Tools_Mainform.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/formats/DateTimeFormat.h"
#include "platform/formats/TextEncoding.h"
#include "platform/ini/IniFile.h"
#include "platform/keyboard/Shortcut.h"
#include "platform/richedit/RichEdit.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/UpdatesSuspended.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

// The partner of C in the other case, or C. Within Windows-1252 a character
// changes only to a partner that the code page also holds.
char32_t CasePartner(char32_t c, bool upper)
{
    const char32_t partner = upper ? QChar::toUpper(c) : QChar::toLower(c);
    if (partner == c)
        return c;
    // A code-page character whose partner lies outside the code page keeps its case. Characters
    // outside the code page are not held to this rule.
    if (Windows1252Byte(c) >= 0 && Windows1252Byte(partner) < 0)
        return c;
    // A partner outside the plane of C would change the length.
    if (QChar::requiresSurrogates(c) != QChar::requiresSurrogates(partner))
        return c;
    return partner;
}

// S with the characters [FROM, TO) mapped to the case UPPER; a pair of
// surrogates counts as one character that starts where its first half
// stands.
void MapCase(QString &s, qsizetype from, qsizetype to, bool upper)
{
    // Clamping TO lets callers pass a bound past the end, as CycleCase does with 101. A FROM at or
    // past TO maps nothing.
    to = std::min(to, s.size());
    // Writes go straight into the string's buffer; every mapping keeps the number of UTF-16 units,
    // so the string is never resized.
    char16_t *data = reinterpret_cast<char16_t *>(s.data());
    for (qsizetype i = from; i < to; ++i) {
        const char16_t u = data[i];
        if (u < 0x80) {
            if (upper && u >= 'a' && u <= 'z')
                data[i] = static_cast<char16_t>(u - 32);
            else if (!upper && u >= 'A' && u <= 'Z')
                data[i] = static_cast<char16_t>(u + 32);
            continue;
        }
        // The pair test looks past TO to the string's end, so a pair whose first half sits at TO-1
        // is still mapped in both halves.
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(data[i + 1])) {
            const char32_t c = QChar::surrogateToUcs4(u, data[i + 1]);
            const char32_t p = CasePartner(c, upper);
            data[i] = QChar::highSurrogate(p);
            data[i + 1] = QChar::lowSurrogate(p);
            ++i;
            continue;
        }
        // A lone surrogate half is left as it is.
        if (QChar::isSurrogate(u))
            continue;
        data[i] = static_cast<char16_t>(CasePartner(u, upper));
    }
}

// Calls TEST for every character of S (pairs of surrogates as one) until it
// returns true; the index where it did, or -1.
template<typename Test> qsizetype FindCharacter(const QString &s, qsizetype limit, Test test)
{
    // LIMIT caps the starting index only; a pair whose first half is inside the limit is still
    // tested as one character.
    const qsizetype n = std::min(limit, s.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s.at(i).unicode();
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(u, s.at(i + 1).unicode());
            if (test(c))
                return i;
            ++i;
            continue;
        }
        if (test(c))
            return i;
    }
    return -1;
}

std::function<QDateTime()> &Clock()
{
    // Empty until SetEditorClock sets it, so Now falls back to the system time.
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime Now()
{
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}

// The editing area when a command may change it.
RichEdit *EditableArea()
{
    RichEdit *edit = App.RichEdit1;
    return !edit->isReadOnly() ? edit : nullptr;
}

// Stores the undo level of a command.
void StoreLevel(RichEdit *edit)
{
    SaveUndoLevel(edit, MultipleUndoEnabled);
}

// The selection with its text mapped by MAP, keeping formats and breaks,
// selected again.
void MapSelection(QString (*map)(const QString &))
{
    RichEdit *edit = EditableArea();
    if (!edit)
        return;
    // The level is stored before the mapping is even compared. Reselecting START and LENGTH covers
    // the same text afterwards, because a mapping never changes the length.
    StoreLevel(edit);
    const int start = edit->selStart();
    const int length = edit->selLength();
    const QString text = edit->selText();
    const QString mapped = map(text);
    if (mapped != text)
        edit->replaceSelectionInPlace(mapped);
    edit->setSelection(start, length);
}

// The present moment in FORMAT in place of the selection.
void InsertNow(const QString &format)
{
    RichEdit *edit = EditableArea();
    if (!edit)
        return;
    StoreLevel(edit);
    ReplaceSelection(FormatDateTime(format, Now()));
}

constexpr qint64 kStreamPiece = 4096;

} // namespace

// --- Rules ------------------------------------------------------------------

bool IsLowerCaseLetter(char32_t C)
{
    // Characters the code page holds are judged by their byte value against a fixed list. Any
    // other character counts only if Qt calls it lower case and it has a different upper-case
    // partner.
    const int b = Windows1252Byte(C);
    if (b >= 0)
        return (b >= 97 && b <= 122) || b == 154 || b == 156 || b == 158 || b == 160 || b >= 224;
    return QChar::isLower(C) && QChar::toUpper(C) != C;
}

bool IsUpperCaseLetter(char32_t C)
{
    const int b = Windows1252Byte(C);
    if (b >= 0)
        return (b >= 65 && b <= 90) || b == 138 || b == 140 || b == 142 || b == 159
            || (b >= 192 && b <= 221);
    return QChar::isUpper(C) && QChar::toLower(C) != C;
}

bool ContainsLowerCase(const QString &S)
{
    return FindCharacter(S, S.size(), IsLowerCaseLetter) >= 0;
}

bool ContainsUpperCase(const QString &S)
{
    return FindCharacter(S, S.size(), IsUpperCaseLetter) >= 0;
}

QString AnsiUpperCase(const QString &S)
{
    QString out = S;
    MapCase(out, 0, out.size(), true);
    return out;
}

QString AnsiLowerCase(const QString &S)
{
    QString out = S;
    MapCase(out, 0, out.size(), false);
    return out;
}

// Cycles through three states: "hello" becomes "Hello", "Hello" (mixed case) becomes "HELLO", and
// "HELLO" becomes "hello". Text with no letters, such as "123", comes back unchanged.
QString CycleCase(const QString &S)
{
    const bool lower = ContainsLowerCase(S);
    const bool upper = ContainsUpperCase(S);
    if (lower && upper)
        return AnsiUpperCase(S);
    if (upper)
        return AnsiLowerCase(S);
    if (!lower)
        return S;
    // Capitalised: upper case through the first letter, lower case behind.
    const qsizetype first = FindCharacter(
        S, 100, [](char32_t c) { return IsLowerCaseLetter(c) || IsUpperCaseLetter(c); });
    qsizetype through = first >= 0 ? first + 1 : 101;
    // When the first letter is a surrogate pair, FIRST+1 points at its second half, so the
    // boundary moves one more unit to keep the pair whole.
    if (through < S.size() && S.at(through).isLowSurrogate())
        ++through; // the pair the boundary cuts goes with the first part
    QString out = S;
    MapCase(out, 0, through, true);
    MapCase(out, through, out.size(), false);
    return out;
}

bool CanRemoveLeadingSpaces(const QStringList &Lines)
{
    // Empty lines never block the removal of a leading space.
    return std::all_of(Lines.cbegin(), Lines.cend(),
        [](const QString &line) { return line.isEmpty() || line.at(0) == QLatin1Char(' '); });
}

// Example: line starts {0,10}, Start 10, Length 5. Adding a space gives start 10+2=12 and length
// 15+2-12=5. Removing a space gives start 10-1=9 and length 15-2-9=4, because the removed space at
// 10 was the first selected character.
TextSelection ShiftedSelection(int Start, int Length, const QList<int> &LineStarts, bool Add)
{
    const int end = Start + Length;
    // Changes in front of a position, or at it (an added space stands in
    // front of the text that was there).
    auto before = [&LineStarts](int pos, bool atToo) {
        return static_cast<int>(std::count_if(LineStarts.cbegin(), LineStarts.cend(),
            [pos, atToo](int s) { return s < pos || (atToo && s == pos); }));
    };
    TextSelection result;
    if (Add) {
        result.start = Start + before(Start, true);
        result.length = Length == 0 ? 0 : end + before(end, false) - result.start;
    } else {
        result.start = Start - before(Start, false);
        result.length = Length == 0 ? 0 : end - before(end, false) - result.start;
    }
    // Clamped so a selection made up only of removed spaces becomes empty rather than negative.
    result.length = std::max(0, result.length);
    return result;
}

void SetEditorClock(std::function<QDateTime()> NewClock)
{
    Clock() = std::move(NewClock);
}

// --- Commands ---------------------------------------------------------------

void ReplaceSelection(const QString &Text)
{
    App.RichEdit1->replaceSelection(Text);
}

void InsertTextAtCaret(const QString &Text, int CaretOffset)
{
    RichEdit *edit = EditableArea();
    if (!edit)
        return;
    // The start is read before the replacement, so CARETOFFSET counts from where the inserted text
    // begins.
    const int start = edit->selStart();
    StoreLevel(edit);
    ReplaceSelection(Text);
    edit->setSelStart(start + CaretOffset);
}

void DeleteCurrentLine()
{
    RichEdit *edit = EditableArea();
    if (!edit)
        return;
    StoreLevel(edit);
    const int line = edit->lineFromChar(edit->selStart());
    const int start = edit->lineIndex(line);
    if (start < 0)
        return;
    // A negative index for the next line means this is the last line; it is then deleted up to the
    // text's end. The level is stored even when START is negative and nothing is deleted.
    const int next = edit->lineIndex(line + 1);
    const int end = next < 0 ? edit->textLength() : next;
    edit->setSelection(start, end - start);
    edit->replaceSelection(QString());
}

void CycleSelectionCase()
{
    MapSelection(CycleCase);
}

void SelectionToUpperCase()
{
    MapSelection(AnsiUpperCase);
}

void SelectionToLowerCase()
{
    MapSelection(AnsiLowerCase);
}

void SwapCharactersBeforeCaret()
{
    RichEdit *edit = EditableArea();
    if (!edit)
        return;
    StoreLevel(edit);
    const int caret = edit->selStart();
    // Fewer than two characters before the caret, or a refused exchange, leaves the caret where it
    // was. The undo level is already stored by then.
    if (caret < 2 || !edit->exchangeCharacters(caret - 2))
        return;
    edit->setSelStart(caret);
}

void InsertDate()
{
    InsertNow(DateFormat);
}

void InsertTime()
{
    InsertNow(TimeFormat);
}

void ShiftLinesBySpace(bool Add)
{
    RichEdit *edit = EditableArea();
    if (!edit)
        return;
    // With word wrap on, the command only beeps and changes nothing.
    if (edit->wordWrap()) {
        QApplication::beep();
        return;
    }
    const int start = edit->selStart();
    const int length = edit->selLength();
    const int first = edit->lineFromChar(start);
    // A selection that ends behind a break does not take the next line in.
    const int last = length > 0 ? edit->lineFromChar(start + length - 1) : first;
    StoreLevel(edit);
    QStringList lines;
    QList<int> starts;
    for (int i = first; i <= last; ++i) {
        lines << edit->line(i);
        starts << edit->lineIndex(i);
    }
    // Removal is all or nothing: one non-empty line without a leading space cancels the whole
    // command.
    if (!Add && !CanRemoveLeadingSpaces(lines))
        return;
    QList<int> changed;
    for (int i = 0; i < lines.size(); ++i) {
        // On removal empty lines are skipped; on adding, every line, empty or not, gets a space.
        if (Add || !lines.at(i).isEmpty())
            changed << starts.at(i);
    }
    {
        // Both suspensions last until the new selection is set and end when this block closes.
        UpdatesSuspended area(edit);
        UpdatesSuspended view(App.RichEdit3);
        if (Add)
            edit->insertAt(changed, QStringLiteral(" "));
        else
            edit->removeAt(changed, 1);
        const TextSelection selection = ShiftedSelection(start, length, changed, Add);
        edit->setSelection(selection.start, selection.length);
    }
}

void StreamOutSelectionRtf(RichEdit *Edit, QBuffer *Stream)
{
    if (!Edit || !Stream)
        return;
    if (!Stream->isOpen() && !Stream->open(QIODevice::ReadWrite))
        return;
    const QByteArray rtf = Edit->rtf(true);
    // Advances by the bytes actually written and stops at the first piece the callback reports as
    // failed.
    for (qint64 done = 0; done < rtf.size();) {
        const qint64 count = std::min(kStreamPiece, rtf.size() - done);
        qint64 written = 0;
        if (StreamOutCallback(Stream, rtf.constData() + done, count, &written) != 0)
            break;
        done += written;
    }
}

void StreamInSelectionRtf(RichEdit *Edit, QBuffer *Stream)
{
    if (!Edit || !Stream)
        return;
    if (!Stream->isOpen() && !Stream->open(QIODevice::ReadOnly))
        return;
    QByteArray rtf;
    const auto piece = std::make_unique<char[]>(kStreamPiece);
    for (;;) {
        qint64 read = 0;
        // Bytes from a short or failing read are still kept before the loop stops. A read of zero
        // bytes means the end of the stream.
        const int result = StreamInCallback(Stream, piece.get(), kStreamPiece, &read);
        if (read > 0)
            rtf.append(piece.get(), read);
        if (result != 0 || read <= 0)
            break;
    }
    Edit->setRtf(rtf, true);
}

// Returns 0 when all COUNT bytes were written or there was nothing to write, and 1 on a short
// write or a null device. *Written is never negative.
int StreamOutCallback(QIODevice *Cookie, const char *Buffer, qint64 Count, qint64 *Written)
{
    if (Written)
        *Written = 0;
    if (Count <= 0)
        return 0;
    const qint64 n = Cookie ? Cookie->write(Buffer, Count) : -1;
    if (Written)
        *Written = std::max<qint64>(0, n);
    return n == Count ? 0 : 1;
}

int StreamInCallback(QIODevice *Cookie, char *Buffer, qint64 Count, qint64 *Read)
{
    if (Read)
        *Read = 0;
    if (!Cookie)
        return 1;
    // Reads no more than what is left after the current position, so at the end of the stream this
    // returns 0 with *Read at 0.
    const qint64 n = std::min(Count, Cookie->size() - Cookie->pos());
    if (n <= 0)
        return 0;
    const qint64 got = std::max<qint64>(0, Cookie->read(Buffer, n));
    if (Read)
        *Read = got;
    // A short read returns the number of bytes read, at least 1, as a nonzero result.
    return got == n ? 0 : static_cast<int>(std::max<qint64>(1, got));
}

void ConvertWrapsToLineBreaks()
{
    RichEdit *edit = EditableArea();
    if (!edit)
        return;
    UpdatesSuspended suspended(edit);
    const QStringList lines = edit->lines();
    // One extra unit per line is reserved for the "\n" that follows every line, the last one
    // included.
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString &line : lines) {
        // A row that ends in a line break inside its paragraph: that break
        // is the row's end.
        if (line.endsWith(QChar::LineSeparator))
            text += QStringView(line).chopped(1);
        else
            text += line;
        text += QLatin1Char('\n');
    }
    edit->setText(text);
}

void ApplyEditorMargins()
{
    App.RichEdit1->setTextInset(EditorLeftMargin, 2, 8, 2);
}

void SaveWordWrapSetting()
{
    const bool on = App.RichEdit1->wordWrap();
    SettingsOperation([on](IniFile &ini) {
        ini.WriteBool(QStringLiteral("SETTINGS"), QStringLiteral("Wordwrap"), on);
    });
}

void ToggleWordWrap()
{
    // The document state is kept across the toggle, so switching the wrap leaves the saved or
    // changed state as it was.
    const int state = DocumentState;
    const bool on = !App.RichEdit1->wordWrap();
    App.RichEdit1->setWordWrap(on);
    App.action(ActionId::Action_View_WordwrapEnabled)->setChecked(on);
    ApplyEditorMargins();
    SaveWordWrapSetting();
    DocumentState = state;
    UpdateStatePanel();
}

void LoadWordWrapSetting()
{
    // Stays true when the key is missing or the settings file cannot be read, since
    // SettingsOperation absorbs the error.
    bool on = true;
    SettingsOperation([&on](IniFile &ini) {
        on = ini.ReadBool(QStringLiteral("SETTINGS"), QStringLiteral("Wordwrap"), true);
    });
    App.RichEdit1->setWordWrap(on);
    App.action(ActionId::Action_View_WordwrapEnabled)->setChecked(on);
    // Loading the wrap setting always leaves the document marked as saved.
    DocumentState = StateSaved;
    ApplyEditorMargins();
    UpdateStatePanel();
}

namespace {
bool WritersModeOn()
{
    return App.action(ActionId::Action_View_WritersMode)->isChecked();
}

// The normal arrangement: the editing area fills the window.
void LeaveWritersLayout()
{
    // Hides the margins and splitters and lifts the width limits that the writers layout set.
    for (QWidget *w : {App.Splitter1, App.Panel1, App.Splitter2, App.Panel3})
        w->hide();
    App.RichEdit1->setMinimumWidth(0);
    App.RichEdit1->setMaximumWidth(QWIDGETSIZE_MAX);
    App.action(ActionId::Action_View_WritersMode)->setChecked(false);
    App.action(ActionId::Action_View_SetEditorWidth)->setEnabled(false);
    SettleLayout();
}

// Panel1, Splitter1, the column, Splitter2 and Panel3 from left to right.
void EnterWritersLayout()
{
    // The column starts at the room the margins leave, so showing them
    // does not widen the window; the stored width is applied after.
    int room = App.RichEdit1->width();
    // Example: an area 800 wide with margins needing 100, 5, 100 and 5 gets a column of 590.
    for (const QWidget *w : {App.Panel1, App.Splitter1, App.Panel3, App.Splitter2})
        room -= std::max(w->minimumSizeHint().width(), w->minimumWidth());
    App.RichEdit1->setFixedWidth(std::max(0, room));
    for (QWidget *w : {App.Panel1, App.Splitter1, App.Panel3, App.Splitter2})
        w->show();
    App.action(ActionId::Action_View_WritersMode)->setChecked(true);
    App.action(ActionId::Action_View_SetEditorWidth)->setEnabled(true);
}
} // namespace

void SaveWritersModeSetting()
{
    const bool on = WritersModeOn();
    SettingsOperation([on](IniFile &ini) {
        ini.WriteBool(QStringLiteral("SETTINGS"), QStringLiteral("Writers mode"), on);
    });
}

void ToggleWritersMode()
{
    // The layout is saved while the writers widths are still in place. On entering, the fitted
    // column is set first, so the stored layout applied afterwards overrides it.
    if (WritersModeOn()) {
        SaveEditorLayout();
        LeaveWritersLayout();
    } else {
        EnterWritersLayout();
        LoadEditorLayout();
    }
    SaveWritersModeSetting();
}

void LoadWritersModeSetting()
{
    bool on = false;
    SettingsOperation([&on](IniFile &ini) {
        on = ini.ReadBool(QStringLiteral("SETTINGS"), QStringLiteral("Writers mode"), false);
    });
    if (on) {
        App.action(ActionId::Action_View_WritersMode)->setChecked(true);
        App.action(ActionId::Action_View_SetEditorWidth)->setEnabled(true);
        // Only the flags and a fixed width for the column are set here; an off setting runs the
        // whole normal layout.
        App.RichEdit1->setFixedWidth(App.RichEdit1->width());
    } else {
        LeaveWritersLayout();
    }
}

// Example: "  - item" gives "  - ". Tabs, spaces, hyphens and the bullet U+2022 all count as
// indent.
QString LeadingIndent(const QString &prefix)
{
    int n = 0;
    while (n < prefix.size()) {
        const QChar c = prefix.at(n);
        if (c != QLatin1Char('\t') && c != QLatin1Char(' ') && c != QLatin1Char('-')
            && c != QChar(0x2022))
            break;
        ++n;
    }
    return prefix.left(n);
}

// --- The auto-word picker ----------------------------------------------------

QPoint AutoWordPickerPlace(const QPoint &Caret, bool MarginShown, int MarginWidth)
{
    // The margin's width is added only when the margin is shown.
    const int left = MarginShown ? Caret.x() + MarginWidth + 7 : Caret.x() + 3;
    return QPoint(left, Caret.y());
}

namespace {
// The caret in the editing area's client coordinates: inside its frame,
// with the text inset counted in.
QPoint CaretClientPoint(const RichEdit *edit)
{
    // Moves the caret point from viewport coordinates into the frame's client area.
    return edit->caretPoint() + edit->viewport()->geometry().topLeft()
        - edit->contentsRect().topLeft();
}

void HideAutoWordPicker()
{
    App.ComboBox1->hide();
    App.RichEdit1->setFocus();
}
} // namespace

void ShowAutoWordPicker()
{
    ComboBox *picker = App.ComboBox1;
    const RichEdit *edit = App.RichEdit1;
    const bool margin = App.Panel1->isVisible();
    picker->move(
        AutoWordPickerPlace(CaretClientPoint(edit), margin, margin ? App.Panel1->width() : 0));
    picker->show();
    picker->raise();
    picker->setFocus();
    picker->showPopup();
}

void AutoWordPickerKey(int &Key)
{
    const ComboBox *picker = App.ComboBox1;
    // Return inserts the entry chosen in the list, and Escape only closes the picker. Both give
    // focus back to the editing area, and any other key leaves the picker open.
    if (Key == Shortcut::VkReturn) {
        // The chosen entry, not the text typed into the edit field. With
        // none chosen (an empty list) nothing is inserted and no level
        // stored.
        const int index = picker->currentIndex();
        if (index >= 0 && index < picker->count() && EditableArea()) {
            StoreLevel(App.RichEdit1);
            ReplaceSelection(picker->itemText(index));
        }
        HideAutoWordPicker();
    } else if (Key == Shortcut::VkEscape) {
        HideAutoWordPicker();
    }
}
