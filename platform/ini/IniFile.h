#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

// Raised by a write that is refused (a value holding CR, LF or NUL, a name
// that would not read back) or that cannot be stored (the file is locked by
// another program for too long, or cannot be written).
class IniError : public std::runtime_error
{
public:
    explicit IniError(const QString &message);
};

// Several keys to be written as one change of a profile file
// (IniFile::Write): the twelve slots of a file list, the keys of a dialog's
// OK. The keys are written in the order they were added.
class IniBatch
{
public:
    void WriteString(const QString &Section, const QString &Ident, const QString &Value);
    void WriteInteger(const QString &Section, const QString &Ident, int Value);
    void WriteBool(const QString &Section, const QString &Ident, bool Value);

    bool isEmpty() const { return entries_.empty(); }

private:
    friend class IniFile;
    struct Entry
    {
        QString section;
        QString ident;
        QString value;
    };
    std::vector<Entry> entries_;
};

// A profile file (settings, language files, lists) read and written by the
// profile rules:
// - "[Section]" lines open sections; "Key=Value" lines hold keys; lines
//   starting with ";" are comments. Section and key names match without
//   regard to letter case; names and values are trimmed, and one pair of
//   enclosing quotes (" or ') is dropped from a value.
// - A value read is cut to its first 2047 characters; of a very long line
//   only its first 64 KiB are held, the rest is passed over. A missing file,
//   section or key gives the caller's default; reading never creates
//   anything. Where a name occurs twice, the first occurrence counts.
// - Integers are decimal or hexadecimal after "$", "0x" or "0X"; any other
//   text gives the default. Booleans are integers: non-zero is true; they
//   are written as "1" and "0".
// - One object is one operation: its first read finds the file's sections,
//   and the first read of a section takes that section's keys from the
//   same file (which stays open while the reading is used), so an
//   operation reads one version of the file even when another copy
//   replaces it meanwhile; a write made through it brings that reading up
//   to date. Nothing is kept between objects, so a value written by
//   another running copy is seen by the next operation. (An IniReadScope
//   widens this to every object of the file while it lives.)
// - A write changes only the line of its key, or adds one line (and the
//   section header when the section is new), and keeps every other byte.
//   It holds a lock file ("<file>.lock") while it reads, changes and
//   replaces the file, and replaces it atomically, so several running
//   copies never corrupt it and the last writer of a key wins. A lock left
//   by a program that has ended is taken over. A failed write leaves the
//   previous file untouched.
// - The file is read as UTF-8 when it is valid UTF-8 (a BOM is kept),
//   otherwise as Windows-1252; new lines are written in the file's own
//   encoding and line ending (a new file gets UTF-8 and LF). A line that
//   Windows-1252 cannot hold turns a Windows-1252 file into UTF-8 with the
//   same characters. A file that starts with a UTF-16 byte-order mark is
//   read as UTF-16 and written back so, with its mark.
// - Only an ordinary file (or a link to one) is read: a FIFO, a device or a
//   folder of the name reads as a missing file, and a write to it is
//   refused with IniError.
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

    // Writes every key of BATCH under one lock, with one reading of the file
    // and one atomic replace: all of them are stored, or (when a key is
    // refused or the file cannot be written) none, and IniError is raised.
    // Another copy writing the same keys at the same moment stores either
    // its whole batch or this one, never a mixture.
    void Write(const IniBatch &Batch);

    bool SectionExists(const QString &Section) const;
    bool ValueExists(const QString &Section, const QString &Ident) const;
    // The key names of SECTION in file order, as they are written.
    QStringList ReadSection(const QString &Section) const;

    void EraseSection(const QString &Section);
    void DeleteKey(const QString &Section, const QString &Ident);

    // Longest value a read returns.
    static constexpr int MaxValueLength = 2047;

    struct Reading;

private:
    std::shared_ptr<const Reading> reading() const;
    void adopt(std::shared_ptr<const Reading> reading);

    QString fileName_;
    mutable std::shared_ptr<const Reading> reading_;
};

// While it lives, every IniFile object of FILENAME shares one reading of the
// file: a process step that reads many keys through many operations (the
// start-up) reads the file once. Writes made through any of them keep that
// reading up to date; writes meanwhile wait for another copy's lock about
// one second in all, then fail. Scopes of one file may nest.
class IniReadScope
{
public:
    explicit IniReadScope(const QString &fileName);
    ~IniReadScope();
    IniReadScope(const IniReadScope &) = delete;
    IniReadScope &operator=(const IniReadScope &) = delete;

private:
    QString fileName_;
};

// Milliseconds this process has allowed, summed, for lock waits that ended
// without the lock. A start-up that meets another copy's held lock adds its
// one budget here, not a wait per key.
qint64 IniLockWaitGivenUpMs();
