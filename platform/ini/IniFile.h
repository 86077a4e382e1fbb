#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// Raised by a write that is refused (a value holding CR, LF or NUL, a name
// that would not read back) or that cannot be stored (the file is locked by
// another program for too long, or cannot be written).
class IniError : public std::runtime_error
{
public:
    explicit IniError(const QString &message);
};

// A profile file (settings, language files, lists) read and written by the
// profile rules:
// - "[Section]" lines open sections; "Key=Value" lines hold keys; lines
//   starting with ";" are comments. Section and key names match without
//   regard to letter case; names and values are trimmed, and one pair of
//   enclosing quotes (" or ') is dropped from a value.
// - A value read is cut to its first 2047 characters. A missing file,
//   section or key gives the caller's default; reading never creates
//   anything. Where a name occurs twice, the first occurrence counts.
// - Integers are decimal or hexadecimal after "$", "0x" or "0X"; any other
//   text gives the default. Booleans are integers: non-zero is true; they
//   are written as "1" and "0".
// - Nothing is cached: every call goes to the file, so a value written by
//   another running copy is seen by the next read.
// - A write changes only the line of its key, or adds one line (and the
//   section header when the section is new), and keeps every other byte.
//   It holds a lock file ("<file>.lock") while it reads, changes and
//   replaces the file, and replaces it atomically, so several running
//   copies never corrupt it and the last writer of a key wins. A failed
//   write leaves the previous file untouched.
// - The file is read as UTF-8 when it is valid UTF-8 (a BOM is kept),
//   otherwise as Windows-1252; new lines are written in the file's own
//   encoding and line ending (a new file gets UTF-8 and LF). A line that
//   Windows-1252 cannot hold turns a Windows-1252 file into UTF-8 with the
//   same characters.
class IniFile
{
public:
    explicit IniFile(const QString &fileName);

    const QString &fileName() const { return fileName_; }

    QString ReadString(const QString &Section, const QString &Ident, const QString &Default) const;
    int ReadInteger(const QString &Section, const QString &Ident, int Default) const;
    bool ReadBool(const QString &Section, const QString &Ident, bool Default) const;

    void WriteString(const QString &Section, const QString &Ident, const QString &Value);
    void WriteInteger(const QString &Section, const QString &Ident, int Value);
    void WriteBool(const QString &Section, const QString &Ident, bool Value);

    bool SectionExists(const QString &Section) const;
    bool ValueExists(const QString &Section, const QString &Ident) const;
    // The key names of SECTION in file order, as they are written.
    QStringList ReadSection(const QString &Section) const;

    void EraseSection(const QString &Section);
    void DeleteKey(const QString &Section, const QString &Ident);

    // Longest value a read returns.
    static constexpr int MaxValueLength = 2047;

private:
    QString fileName_;
};
