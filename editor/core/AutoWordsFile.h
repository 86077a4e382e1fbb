#pragma once

// The auto-words file beside the program: its name, its lines and its bytes.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// "Autowords.txt" in the program folder.
QString AutoWordsFileName();
// The entries of the auto-words file's TEXT: one per line, an empty line
// too; CR, LF and CR LF all end a line, and a final line break adds no
// entry.
QStringList SplitAutoWordLines(const QString &Text);
// The file's bytes for LINES: each line in UTF-8 followed by CR LF.
QByteArray AutoWordsFileContent(const QStringList &Lines);
// The file's text; nothing when there is no file. A file that cannot be
// read raises std::runtime_error with the reason.
std::optional<QString> ReadAutoWordsFile();
// Replaces the file with LINES at once; a failed write raises
// std::runtime_error with the system's reason and leaves the old file.
void WriteAutoWordsFile(const QStringList &Lines);
