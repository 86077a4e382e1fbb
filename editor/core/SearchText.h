#pragma once

// Text rules of Find and Replace: the search escapes, the forward and the
// backward search over the editing area's text (paragraph breaks are CR LF
// there, so positions are the editing area's own), and replace all.

#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>

class RichEdit;

struct SearchOptions
{
    bool MatchCase = false;
    bool WholeWord = false;
};

// "^t" becomes a TAB, "^p" a paragraph break (CR LF), "^s" a space, in this
// order and case-sensitively ("^T" stays as typed). One rule serves the find
// and the replacement text.
QString ExpandSearchEscapes(const QString &Text);
QString ExpandReplaceEscapes(const QString &Text);

// A word character for the whole-word rule: letters (accented ones too),
// digits and combining marks; punctuation, spaces and the underscore are not.
bool IsWordCharacter(char32_t CodePoint);

// The first hit of FINDTEXT in TEXT that starts at START or later; -1 when
// there is none or FINDTEXT is empty. Without MatchCase letters match in
// either case; with WholeWord a hit must not touch a word character on
// either side. A hit never starts or ends inside a CR LF pair.
int FindTextForward(QStringView Text, QStringView FindText, int Start, SearchOptions Options);

// The backward search: the 1-based index in TEXT of the first character of
// the hit that ends nearest before (or exactly at) CARETPOS, or 0 when there
// is none or FINDTEXT is empty. Same matching rules as the forward search.
int FindBackward(
    const QString &FindText, const QString &Text, int CaretPos, bool MatchCase, bool WholeWord);

// The hits replace all acts on, as positions in TEXT: left to right, each
// search starting behind the previous hit, so text a replacement inserts is
// never searched again. The whole-word rule looks at the text as it stands
// after the earlier replacements (REPLACEMENT borders the next candidate).
QVector<int> FindReplaceAllHits(
    QStringView Text, QStringView FindText, QStringView Replacement, SearchOptions Options);

// Replaces every hit of FINDTEXT in EDIT by REPLACEMENT and returns how many
// were replaced; the caret ends behind the last replacement. The hits of a
// paragraph are replaced in one change of that paragraph. ESCAPEPRESSED is
// asked before the first replacement and then between paragraphs, after the
// first one and then after slices of them that take a fraction of a second:
// when it answers true the rest stays as it is. A search for exactly CR LF stops at
// a hit that is not a paragraph break, with the caret at that hit. Changes
// nothing in a read-only area.
int ReplaceAllInEdit(RichEdit *Edit, const QString &FindText, const QString &Replacement,
    SearchOptions Options, const std::function<bool()> &EscapePressed);
