#pragma once

#include <QList>
#include <QString>

#include <functional>

// TEXT with every occurrence of BEFORE replaced by AFTER, left to right, the
// inserted text not examined again: what QString::replace gives, in one pass
// over the text however many occurrences there are. An empty BEFORE changes
// nothing; a text without BEFORE comes back as it is, without a copy.
QString ReplaceAll(const QString &text, QStringView before, QStringView after,
    Qt::CaseSensitivity cs = Qt::CaseSensitive);

// One line of a character conversion table: every occurrence of FIND becomes
// REPLACEMENT.
struct TableReplacement
{
    QString find;
    QString replacement;
};

// TEXT with the replacements applied one after another, first to last, each
// to every occurrence (exact, left to right, the inserted text not examined
// again by the same line, but by the lines after it), as if each line ran
// over the whole text in turn.
//
// A match and every text put in place consist only of characters that occur
// in the table, so the text falls apart into runs of such characters that the
// lines change independently; only a run holding the first character of some
// FIND is worked on at all. STOP is asked now and then: when it returns true,
// the rest of the text stays as it is.
QString ReplaceInOrder(const QString &text, const QList<TableReplacement> &table,
    const std::function<bool()> &stop = {});
