#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Which Word a document file was written by, as its compound file and the
// file information block at the start of its "WordDocument" stream tell.
enum class WordVersion {
    None, // not a compound file, no Word stream, or a version not known
    Word6or95, // nFib 101 to 105
    Word97, // nFib 193 and later (Word 97 and every later one)
};

// The version of the Word document in FILE (read from its start; the device
// must be open and seekable). Never fails: what cannot be read is None.
WordVersion WordFileVersion(QIODevice &file);
// The version of the Word document at PATH; None when it cannot be read.
WordVersion WordFileVersion(const QString &path);

// The version a file information block states (its first bytes: the magic
// number 0xA5EC and nFib, little-endian).
WordVersion WordVersionOfFib(const QByteArray &fib);
