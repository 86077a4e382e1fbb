#include "platform/ini/IniFile.h"

#include "platform/formats/Integers.h"
#include "platform/formats/TextEncoding.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

IniError::IniError(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

namespace {

constexpr int kLockTimeoutMs = 10000;

struct Line
{
    enum Kind { Other, Section, Key };
    int start = 0; // first byte of the line
    int end = 0; // byte after its content, before its line break
    int next = 0; // first byte of the following line
    Kind kind = Other;
    QString name; // section or key name, trimmed
    QString value; // key value as read
    int valueStart = 0; // byte where a key's value begins (after "=" and blanks)
};

struct Document
{
    QByteArray bytes;
    bool utf8 = true;
    QByteArray lineBreak = "\n";
    std::vector<Line> lines;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QString decode(const Document &doc, int from, int to)
{
    const QByteArray part = doc.bytes.mid(from, to - from);
    return doc.utf8 ? QString::fromUtf8(part) : DecodeWindows1252(part);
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

Document parse(QByteArray bytes)
{
    Document doc;
    doc.bytes = std::move(bytes);
    const QByteArray &b = doc.bytes;
    const int bodyStart = HasUtf8Bom(b) ? 3 : 0;
    doc.utf8 = IsValidUtf8(b.mid(bodyStart));

    bool breakSeen = false;
    int pos = bodyStart;
    const int n = b.size();
    while (pos < n) {
        Line line;
        line.start = pos;
        int end = pos;
        while (end < n && b[end] != '\n' && b[end] != '\r')
            ++end;
        line.end = end;
        int next = end;
        if (next < n && b[next] == '\r')
            ++next;
        if (next < n && b[next] == '\n' && (next == end || b[end] == '\r'))
            ++next;
        line.next = next;
        if (!breakSeen && next > end) {
            doc.lineBreak = b.mid(end, next - end);
            breakSeen = true;
        }

        int first = line.start;
        while (first < end && isBlank(b[first]))
            ++first;
        if (first < end && b[first] == '[') {
            int close = b.indexOf(']', first + 1);
            if (close < 0 || close > end)
                close = end;
            line.kind = Line::Section;
            line.name = decode(doc, first + 1, close).trimmed();
        } else if (first < end && b[first] != ';') {
            const int eq = b.indexOf('=', first);
            if (eq >= 0 && eq < end) {
                const QString name = decode(doc, first, eq).trimmed();
                if (!name.isEmpty()) {
                    line.kind = Line::Key;
                    line.name = name;
                    int valueStart = eq + 1;
                    while (valueStart < end && isBlank(b[valueStart]))
                        ++valueStart;
                    line.valueStart = valueStart;
                    line.value = unquoted(decode(doc, valueStart, end).trimmed());
                }
            }
        }
        doc.lines.push_back(line);
        pos = next;
    }
    return doc;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int findSection(const Document &doc, const QString &section)
{
    const QString wanted = section.trimmed();
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        if (doc.lines[i].kind == Line::Section && sameName(doc.lines[i].name, wanted))
            return static_cast<int>(i);
    }
    return -1;
}

// Index of the line after the last line of the section whose header is HEADER.
int sectionEnd(const Document &doc, int header)
{
    int i = header + 1;
    while (i < static_cast<int>(doc.lines.size()) && doc.lines[i].kind != Line::Section)
        ++i;
    return i;
}

int findKey(const Document &doc, int header, const QString &ident)
{
    if (header < 0)
        return -1;
    const QString wanted = ident.trimmed();
    const int end = sectionEnd(doc, header);
    for (int i = header + 1; i < end; ++i) {
        if (doc.lines[i].kind == Line::Key && sameName(doc.lines[i].name, wanted))
            return i;
    }
    return -1;
}

QByteArray readBytes(const QString &fileName, bool *exists)
{
    QFile file(fileName);
    *exists = file.exists();
    if (!*exists || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::optional<Document> load(const QString &fileName)
{
    bool exists = false;
    QByteArray bytes = readBytes(fileName, &exists);
    if (!exists)
        return std::nullopt;
    return parse(std::move(bytes));
}

const Line *findValue(const Document &doc, const QString &section, const QString &ident)
{
    const int key = findKey(doc, findSection(doc, section), ident);
    return key < 0 ? nullptr : &doc.lines[key];
}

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
    if (!doc.utf8) {
        if (std::optional<QByteArray> bytes = EncodeWindows1252(text))
            return *bytes;
        const bool bom = HasUtf8Bom(doc.bytes);
        const QByteArray body = bom ? doc.bytes.mid(3) : doc.bytes;
        doc = parse(
            (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + DecodeWindows1252(body).toUtf8());
    }
    return text.toUtf8();
}

// Takes LOCK within the timeout. It polls often and at random intervals:
// the lock file's own wait backs off to seconds, which lets a copy that
// writes key after key hold the file for as long as it goes on.
bool takeLock(QLockFile &lock)
{
    const QDeadlineTimer deadline(kLockTimeoutMs);
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::usleep(200 + QRandomGenerator::global()->bounded(1800));
    }
}

// Runs EDIT on the file's current content under the lock and stores the
// result atomically. EDIT returns false when nothing changes.
void modify(const QString &fileName, const std::function<bool(Document &)> &edit)
{
    QLockFile lock(fileName + QStringLiteral(".lock"));
    if (!takeLock(lock))
        throw IniError(QStringLiteral("\"%1\" cannot be changed: its lock file cannot be taken.")
                           .arg(fileName));

    QFile current(fileName);
    QByteArray bytes;
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly))
            throw IniError(
                QStringLiteral("\"%1\" cannot be read: %2").arg(fileName, current.errorString()));
        bytes = current.readAll();
        current.close();
    }
    Document doc = parse(std::move(bytes));
    if (!edit(doc))
        return;

    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        throw IniError(
            QStringLiteral("\"%1\" cannot be written: %2").arg(fileName, out.errorString()));
    if (out.write(doc.bytes) != doc.bytes.size() || !out.commit())
        throw IniError(
            QStringLiteral("\"%1\" cannot be written: %2").arg(fileName, out.errorString()));
}

// Inserts CONTENT as a line of its own in front of byte POS, which is the
// start of a line or the end of the file.
void insertLine(Document &doc, int pos, const QByteArray &content)
{
    QByteArray piece;
    if (pos > 0 && doc.bytes[pos - 1] != '\n' && doc.bytes[pos - 1] != '\r'
        && !(pos == 3 && HasUtf8Bom(doc.bytes)))
        piece += doc.lineBreak;
    piece += content;
    piece += doc.lineBreak;
    doc.bytes.insert(pos, piece);
}

} // namespace

IniFile::IniFile(const QString &fileName)
    : fileName_(fileName)
{ }

QString IniFile::ReadString(
    const QString &Section, const QString &Ident, const QString &Default) const
{
    const std::optional<Document> doc = load(fileName_);
    if (!doc)
        return Default;
    const Line *line = findValue(*doc, Section, Ident);
    if (!line)
        return Default;
    return line->value.left(MaxValueLength);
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
    checkSection(Section);
    checkIdent(Ident);
    checkText(Value, "value");
    modify(fileName_, [&](Document &doc) {
        encodeFor(doc, Section + Ident + Value); // settles the encoding first
        const QByteArray valueBytes = encodeFor(doc, Value);
        const QByteArray newLine = encodeFor(doc, Ident.trimmed() + QLatin1Char('=') + Value);
        const QByteArray newHeader
            = encodeFor(doc, QLatin1Char('[') + Section.trimmed() + QLatin1Char(']'));
        const int header = findSection(doc, Section);
        const int key = findKey(doc, header, Ident);
        if (key >= 0) {
            const Line &line = doc.lines[key];
            const QByteArray old = doc.bytes.mid(line.valueStart, line.end - line.valueStart);
            if (old == valueBytes)
                return false;
            doc.bytes.replace(line.valueStart, line.end - line.valueStart, valueBytes);
            return true;
        }
        if (header >= 0) {
            int after = header;
            const int end = sectionEnd(doc, header);
            for (int i = header + 1; i < end; ++i) {
                if (doc.lines[i].kind == Line::Key)
                    after = i;
            }
            insertLine(doc, doc.lines[after].next, newLine);
            return true;
        }
        const int pos = doc.bytes.size();
        insertLine(doc, pos, newHeader);
        doc.bytes += newLine + doc.lineBreak;
        return true;
    });
}

void IniFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void IniFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::SectionExists(const QString &Section) const
{
    const std::optional<Document> doc = load(fileName_);
    return doc && findSection(*doc, Section) >= 0;
}

bool IniFile::ValueExists(const QString &Section, const QString &Ident) const
{
    const std::optional<Document> doc = load(fileName_);
    return doc && findValue(*doc, Section, Ident) != nullptr;
}

QStringList IniFile::ReadSection(const QString &Section) const
{
    QStringList names;
    const std::optional<Document> doc = load(fileName_);
    if (!doc)
        return names;
    const int header = findSection(*doc, Section);
    if (header < 0)
        return names;
    const int end = sectionEnd(*doc, header);
    for (int i = header + 1; i < end; ++i) {
        const Line &line = doc->lines[i];
        if (line.kind == Line::Key
            && std::none_of(names.cbegin(), names.cend(),
                [&](const QString &seen) { return sameName(seen, line.name); }))
            names.append(line.name);
    }
    return names;
}

void IniFile::EraseSection(const QString &Section)
{
    if (!QFileInfo::exists(fileName_))
        return;
    modify(fileName_, [&](Document &doc) {
        const int header = findSection(doc, Section);
        if (header < 0)
            return false;
        const int end = sectionEnd(doc, header);
        const int from = doc.lines[header].start;
        const int to
            = end < static_cast<int>(doc.lines.size()) ? doc.lines[end].start : doc.bytes.size();
        doc.bytes.remove(from, to - from);
        return true;
    });
}

void IniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    if (!QFileInfo::exists(fileName_))
        return;
    modify(fileName_, [&](Document &doc) {
        const int key = findKey(doc, findSection(doc, Section), Ident);
        if (key < 0)
            return false;
        const Line &line = doc.lines[key];
        doc.bytes.remove(line.start, line.next - line.start);
        return true;
    });
}
