#include "utilities/frame/TextFiles.h"

#include "platform/core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <array>

namespace {
// Windows-1252 characters of the bytes 0x80..0x9F; the five unused codes keep
// their C1 value so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kCp1252High {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026,
    0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018,
    0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D,
    0x017E, 0x0178};

int lastPartStart(const QString &fileName)
{
    return static_cast<int>(fileName.lastIndexOf(QLatin1Char('/'))) + 1;
}

// Index of the dot that starts the extension of the last part, or -1. A dot
// that opens the name (".profile") is no extension.
int extensionDot(const QString &fileName)
{
    const int start = lastPartStart(fileName);
    const int dot = static_cast<int>(fileName.lastIndexOf(QLatin1Char('.')));
    return dot > start ? dot : -1;
}
// Whether the character at I must change in the CR LF form of S: a CR
// without LF after it, an LF without CR before it, and for an editing area
// also a NUL (left out) and a paragraph separator (a break).
bool changesAt(const char16_t *s, qsizetype i, qsizetype n, bool area)
{
    switch (s[i]) {
    case u'\r':
        return i + 1 >= n || s[i + 1] != u'\n';
    case u'\n':
        return i == 0 || s[i - 1] != u'\r';
    case 0:
    case 0x2029:
        return area;
    default:
        return false;
    }
}

// TEXT with every CR LF, lone CR and lone LF as CR LF; with AREA also every
// paragraph separator a CR LF and every NUL left out. A text already in that
// form comes back as it is, without a copy.
QString crLfForm(const QString &text, bool area)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype first = 0;
    while (first < n && !changesAt(s, first, n, area))
        ++first;
    if (first == n)
        return text;
    QString out;
    out.reserve(n + n / 16 + 2);
    qsizetype from = 0; // the characters from here on that go over as they are
    for (qsizetype i = first; i < n; ++i) {
        const char16_t c = s[i];
        const bool cr = c == u'\r';
        if (!cr && c != u'\n' && (!area || (c != 0 && c != 0x2029)))
            continue;
        if (cr && i + 1 < n && s[i + 1] == u'\n') {
            ++i; // a CR LF pair stays
            continue;
        }
        out.append(QStringView(s + from, i - from));
        if (c != 0)
            out.append(u"\r\n");
        from = i + 1;
    }
    out.append(QStringView(s + from, n - from));
    return out;
}
} // namespace

QString DecodeText(const QByteArray &bytes)
{
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(data);
    if (!utf8.hasError())
        return text;

    text.clear();
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

bool ReadTextFile(const QString &fileName, QString &text, QString &error)
{
    text.clear();
    QFile file(fileName);
    const QFileInfo info(fileName);
    if (info.isDir()) {
        error = QStringLiteral("Cannot open file \"%1\". It is a folder.").arg(fileName);
        return false;
    }
    // Reading a FIFO or a device would wait or never end.
    if (info.exists() && !info.isFile()) {
        error = QStringLiteral("Cannot open file \"%1\". It is no ordinary file.").arg(fileName);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString());
        return false;
    }
    text = DecodeText(bytes);
    return true;
}

bool WriteTextFile(const QString &fileName, const QString &text, QString &error)
{
    QString reason;
    if (!WriteFileAtomically(fileName, text.toUtf8(), &reason)) {
        error = QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason);
        return false;
    }
    return true;
}

QString WithCrLf(const QString &text)
{
    return crLfForm(text, false);
}

QString AreaText(const QString &text)
{
    return crLfForm(text, true);
}

QString WithLf(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString WithoutExtension(const QString &fileName)
{
    const int dot = extensionDot(fileName);
    return dot < 0 ? fileName : fileName.left(dot);
}

QString WithExtension(const QString &fileName, const QString &suffix)
{
    return WithoutExtension(fileName) + QLatin1Char('.') + suffix;
}

QString WithDefaultSuffix(const QString &fileName, const QString &suffix)
{
    if (fileName.isEmpty() || suffix.isEmpty() || extensionDot(fileName) >= 0)
        return fileName;
    return fileName + QLatin1Char('.') + suffix;
}
