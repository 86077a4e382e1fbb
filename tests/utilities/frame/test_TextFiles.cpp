/*
 * Tests the text-file helpers: decoding bytes as UTF-8 with a fallback, the file name and
 * extension rules, conversion between line-break forms, and reading and writing files with error
 * messages. The line-break tests compare WithCrLf and AreaText against a plain
 * one-character-at-a-time conversion, on fixed cases and on 300 random strings drawn from a small
 * alphabet. The write tests make a write fail, either through a folder without write permission or
 * through a replaced write function that reports a full disk, and check that the earlier file
 * content survives.
 */
#include "platform/core/AtomicFile.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/PrintQString.h"
#include "utilities/frame/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(TextFiles, DecodeUtf8OrWindows1252)
{
    struct Case
    {
        QByteArray bytes;
        QString text;
    };
    // A leading UTF-8 byte order mark is dropped. Bytes that are not valid UTF-8 are read as
    // Windows-1252, so 0x80 gives the euro sign and 0x96 the en dash. The five bytes that
    // Windows-1252 leaves undefined become the code points of the same value. Empty input gives a
    // null QString.
    const Case cases[] = {
        {"plain", QStringLiteral("plain")},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
            QStringLiteral("caf\u00E9")},
        {"caf\xE9 \x80 \x96", QStringLiteral("caf\u00E9 \u20AC \u2013")},
        {"\x81\x8D\x8F\x90\x9D", QStringLiteral("\u0081\u008D\u008F\u0090\u009D")},
        {"", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.text) << c.bytes.toStdString();
}

TEST(TextFiles, FileNameRules)
{
    struct Case
    {
        const char *name, *without, *html, *withTxt;
    };
    // Only the file part's last suffix counts: a dot in a folder name is ignored, and a name that
    // begins with a dot has no extension. WithDefaultSuffix adds txt only when there is no
    // extension.
    const Case cases[] = {
        {"/a/b.txt", "/a/b", "/a/b.html", "/a/b.txt"},
        {"/a/b.tar.gz", "/a/b.tar", "/a/b.tar.html", "/a/b.tar.gz"},
        {"/a.d/b", "/a.d/b", "/a.d/b.html", "/a.d/b.txt"},
        {"/a/.profile", "/a/.profile", "/a/.profile.html", "/a/.profile.txt"},
        {"", "", ".html", ""},
    };
    for (const Case &c : cases) {
        const QString name = QLatin1String(c.name);
        EXPECT_EQ(WithoutExtension(name), QLatin1String(c.without)) << c.name;
        EXPECT_EQ(WithExtension(name, QStringLiteral("html")), QLatin1String(c.html)) << c.name;
        EXPECT_EQ(WithDefaultSuffix(name, QStringLiteral("txt")), QLatin1String(c.withTxt))
            << c.name;
    }
}

TEST(TextFiles, LineBreakForms)
{
    // A lone CR, a lone LF and a CR LF each become one CR LF, so the two trailing LFs give two
    // breaks.
    EXPECT_EQ(
        WithCrLf(QStringLiteral("a\nb\rc\r\nd\n\n")), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\n"));
    EXPECT_EQ(WithLf(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\nb\nc\nd"));
}

namespace {
// The CR LF form one character at a time.
QString crLfOneByOne(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out.append(QLatin1String("\r\n"));
            // A CR directly followed by LF is one break, so the LF is skipped. Any other LF starts
            // a break of its own.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out.append(QLatin1String("\r\n"));
        } else {
            out.append(c);
        }
    }
    return out;
}
} // namespace

// The one pass over the text gives what the steps one by one give: the
// editing area's breaks, then CR LF for each.
TEST(TextFiles, CrLfFormsMatchTheStepByStepForms)
{
    // A NUL between CR and LF keeps them two breaks, and "\n\r" is two breaks as well. The U+2029
    // cases separate what NormalizeBreaks does from what WithCrLf does, and U+2028 is left as it
    // is by the reference.
    const QString cases[] = {
        QString(),
        QStringLiteral("no break at all"),
        QStringLiteral("a\r\nb\r\n"),
        QStringLiteral("a\nb\n"),
        QStringLiteral("a\rb\r"),
        QStringLiteral("\r\n\r\n\n\r\r\n"),
        QStringLiteral("last line without break\r\nend"),
        QStringLiteral("\n\r"),
        QStringLiteral("\r"),
        QStringLiteral("\n"),
        QString(QStringLiteral("nul\r") + QChar(0) + QStringLiteral("\nbetween")),
        QString(QChar(0)) + QStringLiteral("a") + QChar(0),
        QStringLiteral("para\u2029graph\u2029"),
        QStringLiteral("\u2029\r\n\u2029\n"),
        QStringLiteral("caf\u00E9 \u0161 \U0001F600\r\n\u00E9\n"),
        QStringLiteral("line\u2028break stays"),
    };
    for (const QString &text : cases) {
        EXPECT_EQ(WithCrLf(text), crLfOneByOne(text)) << text.toStdString();
        EXPECT_EQ(AreaText(text), crLfOneByOne(NormalizeBreaks(text))) << text.toStdString();
    }
    // The fixed seed makes any failing round repeat. Lengths run from 0 to 39 over an alphabet
    // holding CR, LF, NUL, U+2029 and plain characters, and ASSERT stops at the first round that
    // differs.
    QRandomGenerator random(3);
    const char16_t alphabet[] = {u'a', u'\r', u'\n', 0, 0x2029, 0xE9, u' '};
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int length = random.bounded(40);
        for (int i = 0; i < length; ++i)
            text.append(QChar(alphabet[random.bounded(int(std::size(alphabet)))]));
        ASSERT_EQ(WithCrLf(text), crLfOneByOne(text)) << round;
        ASSERT_EQ(AreaText(text), crLfOneByOne(NormalizeBreaks(text))) << round;
    }
}

TEST(TextFiles, ReadFailuresHaveMessages)
{
    QTemporaryDir dir;
    QString text = QStringLiteral("old");
    QString error;
    // A failed read empties text even though it held "old" before.
    EXPECT_FALSE(ReadTextFile(dir.filePath(QStringLiteral("missing.txt")), text, error));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // A folder path fails to read as well, with its own message.
    EXPECT_FALSE(ReadTextFile(dir.path(), text, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextFiles, FailedWriteKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.txt"));
    QString error;
    ASSERT_TRUE(WriteTextFile(name, QStringLiteral("first \u00E9"), error));
    QString text;
    ASSERT_TRUE(ReadTextFile(name, text, error));
    EXPECT_EQ(text, QStringLiteral("first \u00E9"));

    // A folder that cannot be written: the old file stays as it was.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool refused = !WriteTextFile(name, QStringLiteral("second"), error);
    QFile::setPermissions(
        dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // These checks run only when the write was refused, since a process that ignores folder
    // permissions, such as one running as root, may write anyway.
    if (refused) {
        EXPECT_FALSE(error.isEmpty());
        ASSERT_TRUE(ReadTextFile(name, text, error));
        EXPECT_EQ(text, QStringLiteral("first \u00E9"));
    }
}

TEST(TextFiles, AFullDiskIsNamedAndAFifoIsNotWaitedFor)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.txt"));
    QString error;
    ASSERT_TRUE(WriteTextFile(name, QStringLiteral("first"), error));
    // Every call to the replaced write function fails with ENOSPC. It is reset before the checks,
    // and the message must end with the system's text for that error while the file keeps its
    // first content.
    SetFileWriteFunction([](int, const void *, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    EXPECT_FALSE(WriteTextFile(name, QStringLiteral("second"), error));
    SetFileWriteFunction(nullptr);
    EXPECT_TRUE(error.endsWith(QLatin1String("No space left on device"))) << error.toStdString();
    QString text;
    ASSERT_TRUE(ReadTextFile(name, text, error));
    EXPECT_EQ(text, QStringLiteral("first"));

    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Reading a FIFO must fail at once with a message instead of blocking while it waits for a
    // writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ReadTextFile(fifo, text, error));
    EXPECT_TRUE(error.contains(QLatin1String("no ordinary file"))) << error.toStdString();
}
