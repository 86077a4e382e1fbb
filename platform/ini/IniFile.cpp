#include "platform/ini/IniFile.h"

#include "platform/core/AtomicFile.h"
#include "platform/formats/Integers.h"
#include "platform/formats/TextEncoding.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

IniError::IniError(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

namespace {

// Waits for another copy's lock: per write outside a read scope, and in all
// within one.
constexpr int kLockTimeoutMs = 3000;
constexpr int kScopeLockBudgetMs = 1000;
// Bytes of one line that are held; the rest of a longer line is passed over.
// Enough for a key name and MaxValueLength characters of any encoding.
constexpr qint64 kHeldLineBytes = 65536;
constexpr qint64 kChunkBytes = 1 << 16;

// One line that names a section or holds a key. Other lines (comments,
// blank lines, text without "=") are not kept: nothing refers to them.
// Names stay bytes until a lookup needs them.
struct IniLine
{
    qint64 start = 0; // first byte of the line
    qint64 end = 0; // byte after its content, before its line break
    qint64 next = 0; // first byte of the following line
    qint64 valueStart = 0; // byte where a key's value begins (after "=" and blanks)
    // Where the held text lies in its arena: a section's name, or a key's
    // name followed, valueOffset bytes on, by its value.
    qsizetype at = 0;
    qint32 nameSize = 0;
    qint32 valueOffset = 0;
    qint32 valueSize = 0;
    bool cut = false; // the line was longer than what is held
    char last = 0; // the line's last byte that is no blank
};

// A name as names are compared: trimmed and case-folded, in UTF-16.
using FoldedName = std::u16string;

// A name's line, found by the hash of its folded form. Lists of them are
// sorted by hash, then by line, so the first match is the first occurrence.
struct NameEntry
{
    quint64 hash;
    int line;
    bool operator<(const NameEntry &other) const
    {
        return hash != other.hash ? hash < other.hash : line < other.line;
    }
};

quint64 hashOf(const FoldedName &name)
{
    quint64 h = 14695981039346656037ULL;
    for (const char16_t c : name) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Fills OUT with BYTES as a name is compared: decoded, trimmed and folded
// character by character (which is how a whole string folds).
void foldBytes(const char *bytes, qsizetype size, bool utf8, FoldedName &out)
{
    // Never more UTF-16 units than bytes (one more for the decoder's sake).
    out.resize(static_cast<size_t>(size) + 1);
    char16_t *units = out.data();
    qsizetype count = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    while (count < size && p[count] < 0x80) {
        units[count] = p[count];
        ++count;
    }
    if (count < size) {
        if (utf8) {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QChar *start = reinterpret_cast<QChar *>(units + count);
            count += decoder.appendToBuffer(start, QByteArrayView(bytes + count, size - count))
                - start;
        } else {
            for (; count < size; ++count)
                units[count] = Windows1252Character(p[count]);
        }
    }
    qsizetype from = 0;
    while (from < count && QChar::isSpace(units[from]))
        ++from;
    while (count > from && QChar::isSpace(units[count - 1]))
        --count;
    // Folding keeps every character in its plane, so it works in place.
    qsizetype w = 0;
    for (qsizetype r = from; r < count; ++r) {
        const char16_t c = units[r];
        if (QChar::isHighSurrogate(c) && r + 1 < count && QChar::isLowSurrogate(units[r + 1])) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, units[r + 1]));
            units[w++] = QChar::highSurrogate(folded);
            units[w++] = QChar::lowSurrogate(folded);
            ++r;
        } else {
            units[w++] = static_cast<char16_t>(QChar::toCaseFolded(char32_t(c)));
        }
    }
    out.resize(static_cast<size_t>(w));
}

FoldedName foldQuery(const QString &name)
{
    const QString folded = name.trimmed().toCaseFolded();
    return FoldedName(
        reinterpret_cast<const char16_t *>(folded.utf16()), static_cast<size_t>(folded.size()));
}

QString decode(const char *bytes, qsizetype size, bool utf8)
{
    const QByteArray raw = QByteArray::fromRawData(bytes, size);
    return utf8 ? QString::fromUtf8(raw) : DecodeWindows1252(raw);
}

// Lines and the held bytes of their names and values, with an index of the
// names: the section headers of a file, or the keys of one section.
struct LineList
{
    bool utf8 = true;
    QByteArray arena;
    std::vector<IniLine> lines;
    std::vector<NameEntry> index; // the lines with a name

    void fold(const IniLine &line, FoldedName &out) const
    {
        foldBytes(arena.constData() + line.at, line.nameSize, utf8, out);
    }
    // The name as written, trimmed.
    QString nameOf(const IniLine &line) const
    {
        return decode(arena.constData() + line.at, line.nameSize, utf8).trimmed();
    }
    // A key's value as read: trimmed, one pair of quotes dropped, cut to
    // MaxValueLength characters.
    QString valueOf(const IniLine &line) const;

    // Indexes the lines by their names. A line whose name trims to nothing
    // is left out unless KEEPUNNAMED: a key without a name is no key.
    void makeIndex(bool keepUnnamed)
    {
        index.clear();
        index.reserve(lines.size());
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            fold(lines[static_cast<size_t>(i)], scratch_);
            if (keepUnnamed || !scratch_.empty())
                index.push_back({hashOf(scratch_), i});
        }
        std::sort(index.begin(), index.end());
    }
    bool named(int line) const
    {
        fold(lines[static_cast<size_t>(line)], scratch_);
        return !scratch_.empty();
    }
    // The first line whose name is NAME, or -1.
    int find(const FoldedName &name) const
    {
        const quint64 hash = hashOf(name);
        for (auto it = std::lower_bound(index.begin(), index.end(), NameEntry {hash, -1});
             it != index.end() && it->hash == hash; ++it) {
            fold(lines[static_cast<size_t>(it->line)], scratch_);
            if (scratch_ == name)
                return it->line;
        }
        return -1;
    }

private:
    mutable FoldedName scratch_;
};

QString unquoted(QString value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

QString LineList::valueOf(const IniLine &line) const
{
    QString value = decode(arena.constData() + line.at + line.valueOffset, line.valueSize, utf8);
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

using Feed = std::function<void(const char *, qint64)>;

// Where a reading's bytes come from when a section is first asked for: the
// bytes of a change, or the file it was read from, kept open (a copy that
// replaces the file meanwhile puts another file in its place).
class Source
{
public:
    Source() = default;
    // Bytes that stay where they are while the reading is used.
    explicit Source(const QByteArray *bytes)
        : view_(bytes)
    { }
    explicit Source(std::unique_ptr<QFile> file)
        : file_(std::move(file))
    { }

    // Takes over the bytes it has been reading from.
    void own(QByteArray bytes)
    {
        owned_ = std::move(bytes);
        view_ = nullptr;
    }

    // Calls FEED with the bytes from FROM up to TO, piece by piece.
    void read(qint64 from, qint64 to, const Feed &feed) const
    {
        if (!file_) {
            const QByteArray &bytes = view_ ? *view_ : owned_;
            to = std::min<qint64>(to, bytes.size());
            if (from < to)
                feed(bytes.constData() + from, to - from);
            return;
        }
        if (!file_->seek(from))
            return;
        QByteArray buffer(static_cast<int>(kChunkBytes), Qt::Uninitialized);
        while (from < to) {
            const qint64 n = file_->read(buffer.data(), std::min(kChunkBytes, to - from));
            if (n <= 0)
                return;
            feed(buffer.constData(), n);
            from += n;
        }
    }

private:
    const QByteArray *view_ = nullptr;
    QByteArray owned_;
    std::unique_ptr<QFile> file_;
};

} // namespace

// One reading of a file: its section headers, and the keys of a section
// from the first time it is asked for, so a file holding a great many
// lines costs an operation only the sections it reads. A reading is used
// by one thread only.
struct IniFile::Reading
{
    bool utf8 = true;
    QByteArray lineBreak = "\n";
    LineList headers;
    std::vector<qint64> sectionEnds; // per header: where its section ends
    Source source;

    // The index of the header of SECTION's first occurrence, or -1.
    int findSection(const QString &section) const { return headers.find(foldQuery(section)); }
    // The keys of the section whose header is HEADER.
    const LineList &keysOf(int header) const;
    const IniLine *findKey(int header, const QString &ident) const
    {
        if (header < 0)
            return nullptr;
        const LineList &keys = keysOf(header);
        const int line = keys.find(foldQuery(ident));
        return line < 0 ? nullptr : &keys.lines[static_cast<size_t>(line)];
    }
    QString valueOf(int header, const IniLine &key) const { return keysOf(header).valueOf(key); }

private:
    mutable std::unordered_map<int, LineList> keys_;
};

namespace {

using Reading = IniFile::Reading;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The last byte of N at DATA that is no blank, or 0.
char lastNonSpace(const char *data, qint64 n)
{
    for (qint64 k = n - 1; k >= 0; --k) {
        if (!isAsciiSpace(data[k]))
            return data[k];
    }
    return 0;
}

// Whether one of the eight bytes of WORD is a CR or an LF.
bool holdsBreak(quint64 word)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    const quint64 lf = word ^ (ones * '\n');
    const quint64 cr = word ^ (ones * '\r');
    return (((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & highs;
}

// The first CR or LF from P on, or END. Most lines are short: their first
// bytes are looked at eight at a time, the rest of a long line by memchr.
const char *findBreak(const char *p, const char *end)
{
    const char *const shortEnd = end - p > 256 ? p + 256 : end;
    while (shortEnd - p >= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (holdsBreak(word))
            break;
        p += 8;
    }
    for (const char *const last = std::min(p + 8, shortEnd); p < last; ++p) {
        if (*p == '\n' || *p == '\r')
            return p;
    }
    const auto *lf = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char *limit = lf ? lf : end;
    const auto *cr
        = static_cast<const char *>(std::memchr(p, '\r', static_cast<size_t>(limit - p)));
    return cr ? cr : limit;
}

qint64 indexOf(const char *data, qint64 size, qint64 from, char c)
{
    if (from >= size)
        return -1;
    const auto *hit
        = static_cast<const char *>(std::memchr(data + from, c, static_cast<size_t>(size - from)));
    return hit ? hit - data : -1;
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

// Splits bytes that arrive piece by piece into lines, holding at most
// kHeldLineBytes of any one line, and keeps the lines its mode asks for:
// the section headers of a whole file (which also gives the file's
// encoding and line break), or the keys among one section's lines. A line
// that lies within one piece is read where it lies; only a line that
// crosses pieces is gathered.
class Scanner
{
public:
    enum Mode { Headers, Keys };

    Scanner(Mode mode, qint64 start, LineList &out)
        : mode_(mode)
        , out_(out)
        , pos_(start)
        , lineStart_(start)
    { }

    void feed(const char *data, qint64 n)
    {
        if (mode_ == Headers)
            utf8_.feed(data, n);
        qint64 i = 0;
        if (pendingCr_) {
            pendingCr_ = false;
            if (n > 0 && data[0] == '\n') {
                if (pendingLine_ >= 0)
                    ++out_.lines[static_cast<size_t>(pendingLine_)].next;
                if (firstBreakPending_)
                    lineBreak_ = "\r\n";
                i = 1;
                lineStart_ = pos_ + 1;
            }
            firstBreakPending_ = false;
        }
        while (i < n) {
            const qint64 j = findBreak(data + i, data + n) - data;
            if (j == n) {
                take(data + i, j - i);
                break;
            }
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
                lineBreak_ = next - end == 2 ? QByteArray("\r\n") : QByteArray(1, data[j]);
            firstBreakPending_ = firstBreak && pendingCr_;
            if (held_.isEmpty()) {
                const qint64 length = j - i;
                pendingLine_
                    = endLine(data + i, std::min(length, kHeldLineBytes), length > kHeldLineBytes,
                        mode_ == Keys ? lastNonSpace(data + i, length) : 0, end, next);
            } else {
                take(data + i, j - i);
                pendingLine_ = endHeldLine(end, next);
            }
            i = next - pos_;
            lineStart_ = next;
        }
        pos_ += n;
    }

    // Ends the last line; a file's last section ends with the file.
    void finish()
    {
        if (pos_ > lineStart_ || !held_.isEmpty())
            endHeldLine(pos_, pos_);
        if (!sectionEnds_.empty())
            sectionEnds_.back() = pos_;
    }

    bool utf8() const { return utf8_.valid(); }
    const QByteArray &lineBreak() const { return lineBreak_; }
    // Per header: the first byte after its section.
    std::vector<qint64> takeSectionEnds() { return std::move(sectionEnds_); }

private:
    // Gathers a part of a line that goes on in the next piece.
    void take(const char *data, qint64 n)
    {
        if (n <= 0)
            return;
        const qint64 room = kHeldLineBytes - held_.size();
        if (room > 0)
            held_.append(data, static_cast<int>(std::min(room, n)));
        if (n > room)
            cut_ = true;
        if (mode_ == Keys) {
            if (const char last = lastNonSpace(data, n))
                last_ = last;
        }
    }

    int endHeldLine(qint64 end, qint64 next)
    {
        const int result = endLine(held_.constData(), held_.size(), cut_, last_, end, next);
        held_.truncate(0); // keeps its room for the next line
        cut_ = false;
        last_ = 0;
        return result;
    }

    // Records the line whose held bytes are B (SIZE of them) and that ends
    // at END; returns its index among the lines, or -1 when it is not kept.
    int endLine(const char *b, qint64 size, bool cut, char last, qint64 end, qint64 next)
    {
        qint64 first = 0;
        while (first < size && isBlank(b[first]))
            ++first;
        if (first >= size)
            return -1;
        const bool header = b[first] == '[';
        if (header != (mode_ == Headers) || b[first] == ';')
            return -1;
        IniLine line;
        line.start = lineStart_;
        line.end = end;
        line.next = next;
        line.cut = cut;
        line.last = last;
        line.at = out_.arena.size();
        if (header) {
            qint64 close = indexOf(b, size, first + 1, ']');
            if (close < 0)
                close = size;
            line.nameSize = static_cast<qint32>(close - first - 1);
            out_.arena.append(b + first + 1, line.nameSize);
            if (!sectionEnds_.empty())
                sectionEnds_.back() = lineStart_;
            sectionEnds_.push_back(0);
        } else {
            const qint64 eq = indexOf(b, size, first, '=');
            if (eq < 0)
                return -1;
            qint64 valueStart = eq + 1;
            while (valueStart < size && isBlank(b[valueStart]))
                ++valueStart;
            line.valueStart = lineStart_ + valueStart;
            line.nameSize = static_cast<qint32>(eq - first);
            line.valueOffset = static_cast<qint32>(valueStart - first);
            line.valueSize = static_cast<qint32>(size - valueStart);
            out_.arena.append(b + first, size - first);
        }
        out_.lines.push_back(line);
        return static_cast<int>(out_.lines.size()) - 1;
    }

    const Mode mode_;
    LineList &out_;
    Utf8Check utf8_;
    std::vector<qint64> sectionEnds_;
    QByteArray lineBreak_ = "\n";
    qint64 pos_;
    qint64 lineStart_;
    QByteArray held_; // the start of a line that crosses pieces
    bool cut_ = false;
    char last_ = 0;
    bool pendingCr_ = false;
    bool breakSeen_ = false;
    bool firstBreakPending_ = false;
    int pendingLine_ = -1;
};

// Reads the section headers of bytes that FEEDER hands over piece by piece
// from byte BODYSTART on; SOURCE gives the sections' lines later.
template<typename Feeder> Reading readHeaders(qint64 bodyStart, Feeder feeder, Source source)
{
    Reading reading;
    Scanner scanner(Scanner::Headers, bodyStart, reading.headers);
    feeder([&](const char *data, qint64 n) { scanner.feed(data, n); });
    scanner.finish();
    reading.utf8 = scanner.utf8();
    reading.headers.utf8 = reading.utf8;
    reading.lineBreak = scanner.lineBreak();
    reading.sectionEnds = scanner.takeSectionEnds();
    reading.headers.makeIndex(true);
    reading.source = std::move(source);
    return reading;
}

} // namespace

const LineList &IniFile::Reading::keysOf(int header) const
{
    const auto known = keys_.find(header);
    if (known != keys_.end())
        return known->second;
    LineList &keys = keys_[header];
    keys.utf8 = utf8;
    const qint64 from = headers.lines[static_cast<size_t>(header)].next;
    Scanner scanner(Scanner::Keys, from, keys);
    source.read(from, sectionEnds[static_cast<size_t>(header)],
        [&](const char *data, qint64 n) { scanner.feed(data, n); });
    scanner.finish();
    keys.makeIndex(false);
    return keys;
}

namespace {

const char kBom[] = "\xEF\xBB\xBF";

// Reads BYTES, which stay where they are while the reading is used.
Reading scanBytes(const QByteArray &bytes)
{
    const qint64 bodyStart = HasUtf8Bom(bytes) ? 3 : 0;
    return readHeaders(
        bodyStart,
        [&](const Feed &feed) { feed(bytes.constData() + bodyStart, bytes.size() - bodyStart); },
        Source(&bytes));
}

// Opens FILENAME for reading when it is an ordinary file (or a link to
// one): a FIFO would block the reading for ever, a device never end it.
// Nullptr otherwise, and when it cannot be opened.
std::unique_ptr<QFile> openOrdinaryFile(const QString &fileName)
{
    const int fd
        = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    if (!file->open(
            fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

// A file that starts with a UTF-16 byte-order mark is read and written in
// UTF-16; in between its lines are handled as UTF-8.
enum class Utf16 { None, LittleEndian, BigEndian };

Utf16 utf16Of(const char *data, qint64 n)
{
    if (n >= 2 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xFE)
        return Utf16::LittleEndian;
    if (n >= 2 && uchar(data[0]) == 0xFE && uchar(data[1]) == 0xFF)
        return Utf16::BigEndian;
    return Utf16::None;
}

QByteArray utf8FromUtf16(const QByteArray &bytes, Utf16 order)
{
    QStringDecoder decoder(
        order == Utf16::BigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
        QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
    return text.toUtf8();
}

QByteArray utf16FromUtf8(const QByteArray &bytes, Utf16 order)
{
    QStringEncoder encoder(
        order == Utf16::BigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
        QStringEncoder::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(bytes));
}

std::shared_ptr<const Reading> readFile(const QString &fileName)
{
    // A missing, unreadable or unordinary file: every key gives its default.
    std::unique_ptr<QFile> file = openOrdinaryFile(fileName);
    if (!file)
        return std::make_shared<const Reading>();
    QFile &in = *file;
    QByteArray buffer(static_cast<int>(kChunkBytes), Qt::Uninitialized);
    qint64 n = in.read(buffer.data(), kChunkBytes);
    if (const Utf16 order = utf16Of(buffer.constData(), n); order != Utf16::None) {
        buffer.truncate(n < 0 ? 0 : n);
        buffer += in.readAll();
        QByteArray utf8 = utf8FromUtf16(buffer, order);
        Reading reading = scanBytes(utf8);
        reading.source.own(std::move(utf8));
        return std::make_shared<const Reading>(std::move(reading));
    }
    const qint64 bodyStart = n >= 3 && std::memcmp(buffer.constData(), kBom, 3) == 0 ? 3 : 0;
    Source source(std::move(file)); // keeps the file open for the sections' keys
    auto feeder = [&](const Feed &feed) {
        if (n > bodyStart)
            feed(buffer.constData() + bodyStart, n - bodyStart);
        while (n > 0) {
            n = in.read(buffer.data(), kChunkBytes);
            if (n > 0)
                feed(buffer.constData(), n);
        }
    };
    return std::make_shared<const Reading>(readHeaders(bodyStart, feeder, std::move(source)));
}

// The file's bytes and their reading, for a change under the lock.
struct Document
{
    Document() = default;
    Document(const Document &) = delete; // the reading refers to the bytes
    Document &operator=(const Document &) = delete;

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
    if (const IniLine *key = r.findKey(header, ident)) {
        const IniLine &line = *key;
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
        // After the section's last key, or after its header.
        const LineList &keys = r.keysOf(header);
        qint64 at = r.headers.lines[static_cast<size_t>(header)].next;
        for (int i = static_cast<int>(keys.lines.size()) - 1; i >= 0; --i) {
            if (keys.named(i)) {
                at = keys.lines[static_cast<size_t>(i)].next;
                break;
            }
        }
        insertLine(doc, at, newLine);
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
qint64 &lockWaitGivenUpMs()
{
    static qint64 total = 0;
    return total;
}

bool takeLock(QLockFile &lock, qint64 ms)
{
    const QDeadlineTimer deadline(std::max<qint64>(ms, 0));
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        if (deadline.hasExpired()) {
            lockWaitGivenUpMs() += std::max<qint64>(ms, 0);
            return false;
        }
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
    Utf16 utf16 = Utf16::None;
    if (QFileInfo::exists(fileName)) {
        const std::unique_ptr<QFile> current = openOrdinaryFile(fileName);
        if (!current) {
            if (!QFileInfo(fileName).isFile())
                throw IniError(QStringLiteral("\"%1\" is not an ordinary file.").arg(fileName));
            QFile probe(fileName);
            probe.open(QIODevice::ReadOnly);
            throw IniError(
                QStringLiteral("\"%1\" cannot be read: %2").arg(fileName, probe.errorString()));
        }
        doc.bytes = current->readAll();
        utf16 = utf16Of(doc.bytes.constData(), doc.bytes.size());
        if (utf16 != Utf16::None)
            doc.bytes = utf8FromUtf16(doc.bytes, utf16);
    }
    doc.rescan();
    if (edit(doc)) {
        const QByteArray stored
            = utf16 == Utf16::None ? doc.bytes : utf16FromUtf8(doc.bytes, utf16);
        QString reason;
        if (!WriteFileAtomically(fileName, stored, &reason))
            throw IniError(QStringLiteral("\"%1\" cannot be written: %2").arg(fileName, reason));
        doc.rescan();
    }
    doc.reading.source.own(std::move(doc.bytes));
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
    const int header = r->findSection(Section);
    const IniLine *key = r->findKey(header, Ident);
    return key ? r->valueOf(header, *key) : Default;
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
    const std::shared_ptr<const Reading> r = reading();
    return r->findKey(r->findSection(Section), Ident) != nullptr;
}

QStringList IniFile::ReadSection(const QString &Section) const
{
    QStringList names;
    const std::shared_ptr<const Reading> r = reading();
    const int header = r->findSection(Section);
    if (header < 0)
        return names;
    // A name is listed at its first occurrence.
    const LineList &keys = r->keysOf(header);
    FoldedName name;
    for (int i = 0; i < static_cast<int>(keys.lines.size()); ++i) {
        const IniLine &line = keys.lines[static_cast<size_t>(i)];
        keys.fold(line, name);
        if (!name.empty() && keys.find(name) == i)
            names.append(keys.nameOf(line));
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
        const qint64 from = r.headers.lines[static_cast<size_t>(header)].start;
        doc.bytes.remove(from, r.sectionEnds[static_cast<size_t>(header)] - from);
        return true;
    }));
}

void IniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    if (!QFileInfo::exists(fileName_))
        return;
    adopt(modify(fileName_, [&](Document &doc) {
        const Reading &r = doc.reading;
        const IniLine *key = r.findKey(r.findSection(Section), Ident);
        if (!key)
            return false;
        doc.bytes.remove(key->start, key->next - key->start);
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

qint64 IniLockWaitGivenUpMs()
{
    return lockWaitGivenUpMs();
}
