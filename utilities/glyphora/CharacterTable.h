#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The entity table shown in Glyphora's grid: one line of the table file per
// grid row, split into the entity, the character and its description.

constexpr int kTableRows = 224;
constexpr int kTableColumns = 3;

using TableRow = std::array<QString, kTableColumns>;

// The name of the table file in the program folder.
QString TableFileName();

// Splits one line of the table. With P the 1-based position of the first
// ".." (0 when there is none): column 0 is the first P - 1 characters,
// column 1 the P - 3 characters from position P + 2, column 2 at most 100
// characters from position P + 5. A count of zero or less gives an empty cell.
TableRow SplitTableLine(const QString &line);

// Reads the table file at PATH: at most kTableRows lines, each split by
// SplitTableLine; rows the file does not reach are left out of ROWS.
// The file is read as UTF-8 when it is valid UTF-8, else as Windows-1252.
enum class TableStatus { Loaded, Missing, Unreadable };
TableStatus ReadCharacterTable(const QString &path, QList<TableRow> &rows, QString &reason);

// The messages shown when the table cannot be loaded (a lone CR breaks the
// line); the program ends after them.
QString TableMissingMessage();
QString TableUnreadableMessage(const QString &reason);
