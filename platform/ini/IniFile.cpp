#include "platform/ini/IniFile.h"

#include "platform/formats/Integers.h"
#include "platform/formats/TextEncoding.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <functional>

IniError::IniError(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

namespace {
// One line that names a section or holds a key. Other lines (comments,
// blank lines, text without "=") are not kept: nothing refers to them.
struct IniLine
{
    enum Kind { Section, Key };
    qint64 start = 0; // first byte of the line
    qint64 end = 0; // byte after its content, before its line break
    qint64 next = 0; // first byte of the following line
    qint64 valueStart = 0; // byte where a key's value begins (after "=" and blanks)
    Kind kind = Key;
    QString name; // section or key name, trimmed
    // A key's value as it stands in the reading's arena; decoded when read.
    qsizetype valueAt = 0;
    qsizetype valueSize = 0;
    bool cut = false; // the line was longer than what is held
    char last = 0; // the line's last byte that is no blank
};
} // namespace

struct IniFile::Reading
{
    bool utf8 = true;
    QByteArray arena; // the held bytes of the names and values
    QByteArray lineBreak = "\n";
    std::vector<IniLine> lines;
    // Case-folded section name -> index in lines of its first header.
    QHash<QString, int> sections;
    // Per header index: case-folded key name -> index in lines of its first
    // occurrence in that section.
    QHash<int, QHash<QString, int>> keys;

    int findSection(const QString &section) const
    {
        return sections.value(section.trimmed().toCaseFolded(), -1);
    }
    int findKey(int header, const QString &ident) const
    {
        if (header < 0)
            return -1;
        const auto it = keys.constFind(header);
        return it == keys.cend() ? -1 : it->value(ident.trimmed().toCaseFolded(), -1);
    }
    // A key's value as read: trimmed, one pair of quotes dropped, cut to
    // MaxValueLength characters.
    QString valueOf(const IniLine &line) const;
    const IniLine *findValue(const QString &section, const QString &ident) const
    {
        const int key = findKey(findSection(section), ident);
        return key < 0 ? nullptr : &lines[static_cast<size_t>(key)];
    }
    // Index of the line after the last line of the section whose header is HEADER.
    int sectionEnd(int header) const
    {
        int i = header + 1;
        while (i < static_cast<int>(lines.size())
            && lines[static_cast<size_t>(i)].kind != IniLine::Section)
            ++i;
        return i;
    }
};

namespace {

using Reading = IniFile::Reading;

// Waits for another copy's lock: per write outside a read scope, and in all
// within one.
constexpr int kLockTimeoutMs = 3000;
constexpr int kScopeLockBudgetMs = 1000;
// Bytes of one line that are held; the rest of a longer line is passed over.
// Enough for a key name and MaxValueLength characters of any encoding.
constexpr qint64 kHeldLineBytes = 65536;
constexpr qint64 kChunkBytes = 1 << 16;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

QString unquoted(QString value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

// Checks UTF-8 as it arrives, piece by piece (the rules of Qt's decoder:
// no overlong forms, no surrogates, nothing above U+10FFFF).
class Utf8Check
{
public:
    void feed(const char *data, qint64 n)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(data);
        qint64 i = 0;
        while (valid_ && i < n) {
            if (need_ == 0) {
                while (i + 8 <= n) {
                    quint64 word;
                    std::memcpy(&word, p + i, 8);
                    if (word & 0x8080808080808080ULL)
                        break;
                    i += 8;
                }
                if (i >= n)
                    break;
                const unsigned char b = p[i++];
                if (b < 0x80)
                    continue;
                lo_ = 0x80;
                hi_ = 0xBF;
                if (b >= 0xC2 && b <= 0xDF) {
                    need_ = 1;
                } else if (b >= 0xE0 && b <= 0xEF) {
                    need_ = 2;
                    if (b == 0xE0)
                        lo_ = 0xA0;
                    else if (b == 0xED)
                        hi_ = 0x9F;
                } else if (b >= 0xF0 && b <= 0xF4) {
                    need_ = 3;
                    if (b == 0xF0)
                        lo_ = 0x90;
                    else if (b == 0xF4)
                        hi_ = 0x8F;
                } else {
                    valid_ = false;
                }
            } else {
                const unsigned char b = p[i++];
                if (b < lo_ || b > hi_) {
                    valid_ = false;
                    break;
                }
                lo_ = 0x80;
                hi_ = 0xBF;
                --need_;
            }
        }
    }
    bool valid() const { return valid_ && need_ == 0; }

private:
    bool valid_ = true;
    int need_ = 0;
    unsigned char lo_ = 0x80;
    unsigned char hi_ = 0xBF;
};

// Reads a profile file piece by piece into a Reading, holding at most
// kHeldLineBytes of any one line.
class Scanner
{
public:
    explicit Scanner(qint64 bodyStart)
        : pos_(bodyStart)
        , lineStart_(bodyStart)
    { }

    void feed(const char *data, qint64 n)
    {
        utf8_.feed(data, n);
        qint64 i = 0;
        if (pendingCr_) {
            pendingCr_ = false;
            if (n > 0 && data[0] == '\n') {
                if (pendingLine_ >= 0)
                    ++pending_[static_cast<size_t>(pendingLine_)].next;
                if (firstBreakPending_)
                    reading_.lineBreak = "\r\n";
                i = 1;
                lineStart_ = pos_ + 1;
            }
            firstBreakPending_ = false;
        }
        while (i < n) {
            qint64 j = i;
            while (j < n && data[j] != '\n' && data[j] != '\r')
                ++j;
            take(data + i, j - i);
            if (j == n)
                break;
            const qint64 end = pos_ + j;
            qint64 next = end + 1;
            const bool firstBreak = !breakSeen_;
            breakSeen_ = true;
            if (data[j] == '\r') {
                if (j + 1 < n) {
                    if (data[j + 1] == '\n')
                        ++next;
                } else {
                    pendingCr_ = true;
                }
            }
            if (firstBreak)
                reading_.lineBreak = next - end == 2 ? QByteArray("\r\n") : QByteArray(1, data[j]);
            firstBreakPending_ = firstBreak && pendingCr_;
            pendingLine_ = endLine(end, next);
            i = next - pos_;
            lineStart_ = next;
        }
        pos_ += n;
    }

    Reading finish()
    {
        if (pos_ > lineStart_ || !held_.isEmpty())
            endLine(pos_, pos_);
        reading_.utf8 = utf8_.valid();
        decode();
        return std::move(reading_);
    }

private:
    struct Pending
    {
        IniLine::Kind kind;
        qint64 start, end, next, valueStart;
        // Where the name and the value lie in arena_.
        qsizetype nameAt, nameSize, valueAt, valueSize;
        bool cut; // the line was longer than what is held
        char last; // last byte of the line that is no blank
    };

    void take(const char *data, qint64 n)
    {
        if (n <= 0)
            return;
        const qint64 room = kHeldLineBytes - held_.size();
        if (room > 0)
            held_.append(data, static_cast<int>(std::min(room, n)));
        if (n > room)
            cut_ = true;
        for (qint64 k = n - 1; k >= 0; --k) {
            if (!isAsciiSpace(data[k])) {
                last_ = data[k];
                break;
            }
        }
    }

    // Records the line that ends at END; returns its index among the
    // pending lines, or -1 when it is not kept.
    int endLine(qint64 end, qint64 next)
    {
        int result = -1;
        const QByteArray &b = held_;
        int first = 0;
        while (first < b.size() && isBlank(b[first]))
            ++first;
        if (first < b.size() && b[first] == '[') {
            int close = b.indexOf(']', first + 1);
            if (close < 0)
                close = b.size();
            pending_.push_back({IniLine::Section, lineStart_, end, next, 0, keep(first + 1, close),
                close - first - 1, 0, 0, cut_, last_});
            result = static_cast<int>(pending_.size()) - 1;
        } else if (first < b.size() && b[first] != ';') {
            const int eq = b.indexOf('=', first);
            if (eq >= 0) {
                int valueStart = eq + 1;
                while (valueStart < b.size() && isBlank(b[valueStart]))
                    ++valueStart;
                const qsizetype nameAt = keep(first, eq);
                const qsizetype valueAt = keep(valueStart, b.size());
                pending_.push_back({IniLine::Key, lineStart_, end, next, lineStart_ + valueStart,
                    nameAt, eq - first, valueAt, b.size() - valueStart, cut_, last_});
                result = static_cast<int>(pending_.size()) - 1;
            }
        }
        held_.truncate(0); // keeps its room for the next line
        cut_ = false;
        last_ = 0;
        return result;
    }

    // Appends bytes FROM..TO of the held line to the arena; returns where.
    qsizetype keep(int from, int to)
    {
        const qsizetype at = arena_.size();
        arena_.append(held_.constData() + from, to - from);
        return at;
    }

    QString text(qsizetype at, qsizetype size) const
    {
        return text(QByteArray::fromRawData(arena_.constData() + at, size));
    }

    QString text(const QByteArray &bytes) const
    {
        return reading_.utf8 ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
    }

    void decode()
    {
        reading_.lines.reserve(pending_.size());
        int header = -1;
        QHash<QString, int> *keys = nullptr; // of the current section
        for (const Pending &p : pending_) {
            IniLine line;
            line.kind = p.kind;
            line.start = p.start;
            line.end = p.end;
            line.next = p.next;
            line.valueStart = p.valueStart;
            line.name = text(p.nameAt, p.nameSize).trimmed();
            if (p.kind == IniLine::Key) {
                if (line.name.isEmpty())
                    continue;
                line.valueAt = p.valueAt;
                line.valueSize = p.valueSize;
                line.cut = p.cut;
                line.last = p.last;
            }
            const int index = static_cast<int>(reading_.lines.size());
            const QString folded = line.name.toCaseFolded();
            if (line.kind == IniLine::Section) {
                header = index;
                if (!reading_.sections.contains(folded))
                    reading_.sections.insert(folded, index);
                keys = &reading_.keys[header];
            } else if (keys) {
                if (!keys->contains(folded)) // the first occurrence counts
                    keys->insert(folded, index);
            }
            reading_.lines.push_back(std::move(line));
        }
        pending_.clear();
        reading_.arena = std::move(arena_);
    }

    Reading reading_;
    Utf8Check utf8_;
    std::vector<Pending> pending_;
    QByteArray arena_; // the held names and values, in the order read
    qint64 pos_;
    qint64 lineStart_;
    QByteArray held_;
    bool cut_ = false;
    char last_ = 0;
    bool pendingCr_ = false;
    bool breakSeen_ = false;
    bool firstBreakPending_ = false;
    int pendingLine_ = -1;
};

} // namespace

QString IniFile::Reading::valueOf(const IniLine &line) const
{
    const QByteArray raw
        = QByteArray::fromRawData(arena.constData() + line.valueAt, line.valueSize);
    QString value = utf8 ? QString::fromUtf8(raw) : DecodeWindows1252(raw);
    if (!line.cut) {
        value = unquoted(std::move(value).trimmed());
    } else {
        // The end of the line is not held: trim the front, and drop an
        // opening quote that the line's last byte closes.
        int lead = 0;
        while (lead < value.size() && value.at(lead).isSpace())
            ++lead;
        value.remove(0, lead);
        if (!value.isEmpty()
            && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.front() == QLatin1Char(line.last))
            value.remove(0, 1);
    }
    value.truncate(IniFile::MaxValueLength);
    return value;
}

namespace {

const char kBom[] = "\xEF\xBB\xBF";

Reading scanBytes(const QByteArray &bytes)
{
    const qint64 bodyStart = HasUtf8Bom(bytes) ? 3 : 0;
    Scanner scanner(bodyStart);
    scanner.feed(bytes.constData() + bodyStart, bytes.size() - bodyStart);
    return scanner.finish();
}

std::shared_ptr<const Reading> readFile(const QString &fileName)
{
    auto reading = std::make_shared<Reading>();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return reading; // missing or unreadable: every key gives its default
    const qint64 bodyStart = file.peek(3) == QByteArray(kBom) ? 3 : 0;
    if (bodyStart)
        file.skip(bodyStart);
    Scanner scanner(bodyStart);
    QByteArray buffer(static_cast<int>(kChunkBytes), Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), kChunkBytes);
        if (n <= 0)
            break;
        scanner.feed(buffer.constData(), n);
    }
    *reading = scanner.finish();
    return reading;
}

// The file's bytes and their reading, for a change under the lock.
struct Document
{
    QByteArray bytes;
    Reading reading;

    void rescan() { reading = scanBytes(bytes); }
};

void checkText(const QString &text, const char *what)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            throw IniError(QStringLiteral("The %1 \"%2\" holds a line break or a NUL character "
                                          "and cannot be stored in a profile file.")
                               .arg(QLatin1String(what), QString(text).replace(QChar(0), u' ')));
    }
}

void checkSection(const QString &section)
{
    checkText(section, "section name");
    const QString name = section.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char(']')))
        throw IniError(QStringLiteral("\"%1\" is no valid section name.").arg(section));
}

void checkIdent(const QString &ident)
{
    checkText(ident, "key name");
    const QString name = ident.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('=')) || name.startsWith(QLatin1Char('['))
        || name.startsWith(QLatin1Char(';')))
        throw IniError(QStringLiteral("\"%1\" is no valid key name.").arg(ident));
}

// Text of DOC's encoding; a Windows-1252 document that cannot hold TEXT is
// turned into UTF-8 first.
QByteArray encodeFor(Document &doc, const QString &text)
{
    if (!doc.reading.utf8) {
        if (std::optional<QByteArray> bytes = EncodeWindows1252(text))
            return *bytes;
        const bool bom = HasUtf8Bom(doc.bytes);
        const QByteArray body = bom ? doc.bytes.mid(3) : doc.bytes;
        doc.bytes = (bom ? QByteArray(kBom) : QByteArray()) + DecodeWindows1252(body).toUtf8();
        doc.rescan();
    }
    return text.toUtf8();
}

// Inserts CONTENT as a line of its own in front of byte POS, which is the
// start of a line or the end of the file.
void insertLine(Document &doc, qint64 pos, const QByteArray &content)
{
    QByteArray piece;
    if (pos > 0 && doc.bytes[pos - 1] != '\n' && doc.bytes[pos - 1] != '\r'
        && !(pos == 3 && HasUtf8Bom(doc.bytes)))
        piece += doc.reading.lineBreak;
    piece += content;
    piece += doc.reading.lineBreak;
    doc.bytes.insert(pos, piece);
}

// Sets one key in DOC; false when it already holds that value.
bool applyWrite(Document &doc, const QString &section, const QString &ident, const QString &value)
{
    encodeFor(doc, section + ident + value); // settles the encoding first
    const QByteArray valueBytes = encodeFor(doc, value);
    const Reading &r = doc.reading;
    const int header = r.findSection(section);
    const int key = r.findKey(header, ident);
    if (key >= 0) {
        const IniLine &line = r.lines[static_cast<size_t>(key)];
        const qint64 length = line.end - line.valueStart;
        if (length == valueBytes.size()
            && std::memcmp(doc.bytes.constData() + line.valueStart, valueBytes.constData(),
                   static_cast<size_t>(length))
                == 0)
            return false;
        doc.bytes.replace(line.valueStart, length, valueBytes);
        return true;
    }
    const QByteArray newLine = encodeFor(doc, ident.trimmed() + QLatin1Char('=') + value);
    if (header >= 0) {
        int after = header;
        const int end = r.sectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            if (r.lines[static_cast<size_t>(i)].kind == IniLine::Key)
                after = i;
        }
        insertLine(doc, r.lines[static_cast<size_t>(after)].next, newLine);
        return true;
    }
    const QByteArray newHeader
        = encodeFor(doc, QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
    insertLine(doc, doc.bytes.size(), newHeader);
    doc.bytes += newLine + doc.reading.lineBreak;
    return true;
}

// What an IniReadScope shares.
struct Scope
{
    QString fileName;
    int depth = 0;
    std::shared_ptr<const Reading> reading;
    qint64 lockWaitedMs = 0;
};

std::vector<Scope> &scopes()
{
    static std::vector<Scope> list;
    return list;
}

QString scopeKey(const QString &fileName)
{
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

Scope *scopeOf(const QString &fileName)
{
    if (scopes().empty())
        return nullptr;
    const QString key = scopeKey(fileName);
    for (Scope &scope : scopes()) {
        if (scope.fileName == key)
            return &scope;
    }
    return nullptr;
}

// Takes LOCK within MS milliseconds. It polls often and at random
// intervals: the lock file's own wait backs off to seconds. A lock whose
// owner has ended counts as stale and is taken over at once.
bool takeLock(QLockFile &lock, qint64 ms)
{
    const QDeadlineTimer deadline(std::max<qint64>(ms, 0));
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::usleep(200 + QRandomGenerator::global()->bounded(1800));
    }
}

// Runs EDIT on the file's current content under the lock and stores the
// result atomically. EDIT returns false when nothing changes. Returns the
// reading of the file as it now is.
std::shared_ptr<const Reading> modify(
    const QString &fileName, const std::function<bool(Document &)> &edit)
{
    QLockFile lock(fileName + QStringLiteral(".lock"));
    Scope *scope = scopeOf(fileName);
    QElapsedTimer waited;
    waited.start();
    const bool locked
        = takeLock(lock, scope ? kScopeLockBudgetMs - scope->lockWaitedMs : kLockTimeoutMs);
    if (scope)
        scope->lockWaitedMs += waited.elapsed();
    if (!locked)
        throw IniError(QStringLiteral("\"%1\" cannot be changed: its lock file cannot be taken.")
                           .arg(fileName));

    Document doc;
    QFile current(fileName);
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly))
            throw IniError(
                QStringLiteral("\"%1\" cannot be read: %2").arg(fileName, current.errorString()));
        doc.bytes = current.readAll();
        current.close();
    }
    doc.rescan();
    if (edit(doc)) {
        QSaveFile out(fileName);
        if (!out.open(QIODevice::WriteOnly))
            throw IniError(
                QStringLiteral("\"%1\" cannot be written: %2").arg(fileName, out.errorString()));
        if (out.write(doc.bytes) != doc.bytes.size() || !out.commit())
            throw IniError(
                QStringLiteral("\"%1\" cannot be written: %2").arg(fileName, out.errorString()));
        doc.rescan();
    }
    auto reading = std::make_shared<const Reading>(std::move(doc.reading));
    if (scope)
        scope->reading = reading;
    return reading;
}

} // namespace

void IniBatch::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    entries_.push_back({Section, Ident, Value});
}

void IniBatch::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void IniBatch::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

IniFile::IniFile(const QString &fileName)
    : fileName_(fileName)
{ }

std::shared_ptr<const IniFile::Reading> IniFile::reading() const
{
    if (reading_)
        return reading_;
    if (Scope *scope = scopeOf(fileName_)) {
        if (!scope->reading)
            scope->reading = readFile(fileName_);
        return scope->reading;
    }
    reading_ = readFile(fileName_);
    return reading_;
}

void IniFile::adopt(std::shared_ptr<const Reading> reading)
{
    reading_ = std::move(reading);
}

QString IniFile::ReadString(
    const QString &Section, const QString &Ident, const QString &Default) const
{
    const std::shared_ptr<const Reading> r = reading();
    const IniLine *line = r->findValue(Section, Ident);
    return line ? r->valueOf(*line) : Default;
}

int IniFile::ReadInteger(const QString &Section, const QString &Ident, int Default) const
{
    const QString text = ReadString(Section, Ident, QString());
    return ParseInteger(text).value_or(Default);
}

bool IniFile::ReadBool(const QString &Section, const QString &Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    IniBatch batch;
    batch.WriteString(Section, Ident, Value);
    Write(batch);
}

void IniFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void IniFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::Write(const IniBatch &Batch)
{
    // Every key is checked before the file is touched: a refused key
    // stores none of the batch.
    for (const IniBatch::Entry &entry : Batch.entries_) {
        checkSection(entry.section);
        checkIdent(entry.ident);
        checkText(entry.value, "value");
    }
    if (Batch.isEmpty())
        return;
    adopt(modify(fileName_, [&](Document &doc) {
        bool changed = false;
        for (const IniBatch::Entry &entry : Batch.entries_) {
            if (applyWrite(doc, entry.section, entry.ident, entry.value)) {
                changed = true;
                doc.rescan();
            }
        }
        return changed;
    }));
}

bool IniFile::SectionExists(const QString &Section) const
{
    return reading()->findSection(Section) >= 0;
}

bool IniFile::ValueExists(const QString &Section, const QString &Ident) const
{
    return reading()->findValue(Section, Ident) != nullptr;
}

QStringList IniFile::ReadSection(const QString &Section) const
{
    QStringList names;
    const std::shared_ptr<const Reading> r = reading();
    const int header = r->findSection(Section);
    if (header < 0)
        return names;
    const int end = r->sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const IniLine &line = r->lines[static_cast<size_t>(i)];
        if (line.kind == IniLine::Key
            && std::none_of(names.cbegin(), names.cend(), [&](const QString &seen) {
                   return seen.compare(line.name, Qt::CaseInsensitive) == 0;
               }))
            names.append(line.name);
    }
    return names;
}

void IniFile::EraseSection(const QString &Section)
{
    if (!QFileInfo::exists(fileName_))
        return;
    adopt(modify(fileName_, [&](Document &doc) {
        const Reading &r = doc.reading;
        const int header = r.findSection(Section);
        if (header < 0)
            return false;
        const int end = r.sectionEnd(header);
        const qint64 from = r.lines[static_cast<size_t>(header)].start;
        const qint64 to = end < static_cast<int>(r.lines.size())
            ? r.lines[static_cast<size_t>(end)].start
            : doc.bytes.size();
        doc.bytes.remove(from, to - from);
        return true;
    }));
}

void IniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    if (!QFileInfo::exists(fileName_))
        return;
    adopt(modify(fileName_, [&](Document &doc) {
        const Reading &r = doc.reading;
        const int key = r.findKey(r.findSection(Section), Ident);
        if (key < 0)
            return false;
        const IniLine &line = r.lines[static_cast<size_t>(key)];
        doc.bytes.remove(line.start, line.next - line.start);
        return true;
    }));
}

IniReadScope::IniReadScope(const QString &fileName)
    : fileName_(scopeKey(fileName))
{
    for (Scope &scope : scopes()) {
        if (scope.fileName == fileName_) {
            ++scope.depth;
            return;
        }
    }
    Scope scope;
    scope.fileName = fileName_;
    scope.depth = 1;
    scopes().push_back(std::move(scope));
}

IniReadScope::~IniReadScope()
{
    auto &list = scopes();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->fileName == fileName_) {
            if (--it->depth == 0)
                list.erase(it);
            return;
        }
    }
}
