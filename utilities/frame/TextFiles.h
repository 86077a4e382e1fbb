#pragma once

#include <QByteArray>
#include <QString>

// Plain-text files of the utilities.

// Text of a file's bytes: UTF-8 when they are valid UTF-8 (a byte order mark
// is skipped), otherwise Windows-1252, where every byte keeps its character.
QString DecodeText(const QByteArray &bytes);

// Reads FILENAME as plain text into TEXT; on failure returns false and puts a
// message for the user into ERROR (TEXT is then empty).
bool ReadTextFile(const QString &fileName, QString &text, QString &error);

// Writes TEXT as UTF-8 to FILENAME through a temporary file that replaces the
// old one only when everything was written, so a failed write leaves the
// previous file as it was. Returns false with a message in ERROR.
bool WriteTextFile(const QString &fileName, const QString &text, QString &error);

// Text with every CR LF, lone CR and lone LF turned into CR LF. A text that
// has no other breaks comes back as it is, without a copy.
QString WithCrLf(const QString &text);
// TEXT as an editing area of the utilities holds it: every CR LF, lone CR,
// lone LF and paragraph separator (U+2029) a CR LF, every NUL left out. A
// text already in that form comes back as it is, without a copy.
QString AreaText(const QString &text);
// Text with every CR LF, lone CR and lone LF turned into LF.
QString WithLf(const QString &text);

// FILENAME without the extension of its last part ("/a/b.txt" -> "/a/b").
QString WithoutExtension(const QString &fileName);
// FILENAME with the extension of its last part replaced by SUFFIX (given
// without the dot); a name without extension gets one.
QString WithExtension(const QString &fileName, const QString &suffix);
// FILENAME with ".SUFFIX" added when its last part has no extension.
QString WithDefaultSuffix(const QString &fileName, const QString &suffix);
