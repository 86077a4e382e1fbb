/*
 * Tests the Word import path. RunWordToHtml runs wvWare as a child process with time and output
 * limits. WordHtmlToDocument turns wvWare's HTML into a QTextDocument. The converter-module entry
 * points hand RTF to a caller through a shared buffer. FakeWvWare puts a shell script in wvWare's
 * place for its lifetime, so failures of the child can be produced on demand.
 */
#include "platform/converters/ConverterMemory.h"
#include "platform/wordimport/WordConverter.h"
#include "platform/wordimport/WordHtml.h"
#include "platform/wordimport/WordToHtml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <string>

namespace {
// Puts a shell script in wvWare's place while it lives.
class FakeWvWare
{
public:
    // The script is made owner-readable, writable and executable, then registered through
    // SetWordToHtmlProgram. The destructor clears the setting with an empty string, and the
    // temporary folder is removed after that.
    explicit FakeWvWare(const QByteArray &body)
    {
        const QString path = dir_.filePath(QStringLiteral("wvWare"));
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n" + body + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetWordToHtmlProgram(path);
    }
    ~FakeWvWare() { SetWordToHtmlProgram(QString()); }
    // Copying is barred because each object owns one temporary folder and one setting of the
    // program.
    FakeWvWare(const FakeWvWare &) = delete;
    FakeWvWare &operator=(const FakeWvWare &) = delete;

private:
    QTemporaryDir dir_;
};

// Collects each block's text in document order, so paragraph splitting can be compared as one
// list.
QStringList paragraphs(const QTextDocument &document)
{
    QStringList out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}
} // namespace

TEST(WordToHtml, EveryFailureOfTheChildIsNoOutput)
{
    QTemporaryDir docs;
    // A name that starts with a dash checks that the document is never read as an option.
    const QString doc = docs.filePath(QStringLiteral("-d.doc"));
    QFile(doc).open(QIODevice::WriteOnly);
    const struct
    {
        const char *what;
        QByteArray script;
        int timeoutMs;
        qint64 cap;
        bool ok;
    } cases[] {
        {"fine", "echo '<html>'", 5000, 1000, true},
        {"crash", "kill -SEGV $$", 5000, 1000, false},
        {"non-zero exit", "echo '<html>'; exit 3", 5000, 1000, false},
        {"no output", "exit 0", 5000, 1000, false},
        {"too long", "echo '<html>'; exec sleep 30", 300, 1000, false},
        {"too much", "head -c 100000 /dev/zero | tr '\\0' x", 5000, 1000, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeWvWare fake(c.script);
        QByteArray html;
        QString why;
        // A failed run must explain itself, and a successful one must give no reason.
        EXPECT_EQ(RunWordToHtml(doc, html, why, c.timeoutMs, c.cap), c.ok) << why.toStdString();
        EXPECT_EQ(why.isEmpty(), c.ok);
    }
}

TEST(WordToHtml, TheDocumentIsAnAbsolutePathAfterTheOptionsAndTheFolderGoes)
{
    QTemporaryDir docs;
    const QString doc = docs.filePath(QStringLiteral("-d.doc"));
    QFile(doc).open(QIODevice::WriteOnly);
    // The script shows its arguments one a line and where it ran.
    FakeWvWare fake("for a in \"$@\"; do echo \"$a\"; done; pwd; touch picture.png");
    QByteArray html;
    QString why;
    ASSERT_TRUE(RunWordToHtml(
        QDir(docs.path()).relativeFilePath(doc).prepend(docs.path() + "/./"), html, why));
    const QStringList lines = QString::fromUtf8(html).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("--charset=utf-8"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("--dir=")));
    EXPECT_EQ(lines[2], QStringLiteral("--"));
    EXPECT_EQ(lines[3], doc);
    const QString work = lines[4];
    EXPECT_EQ(lines[1], QStringLiteral("--dir=") + work);
    EXPECT_FALSE(QDir(work).exists()); // removed with the picture in it
}

TEST(WordToHtml, LetterThroughTheRealProgram)
{
    if (WordToHtmlProgram().isEmpty())
        GTEST_SKIP() << "wvWare is not installed";
    QByteArray html;
    QString why;
    ASSERT_TRUE(RunWordToHtml(QStringLiteral(WORD_FIXTURES "/letter.doc"), html, why));
    EXPECT_TRUE(html.contains("Letter to the Editor"));
}

// The empty <p></p> stays as an empty paragraph, while the <br> after the section marker adds
// none. Tabs survive, <br> inside a paragraph becomes U+2028 so the block is not split, and the
// double space collapses to one. Alignment is read from the wrapper attributes of the first and
// last paragraphs.
TEST(WordHtml, WrappingAddsNoParagraphAndTabsStay)
{
    const QByteArray html = "<html><head><title>x</title></head>\n<body bgcolor=\"#FFFFFF\">\n"
                            "<!--Section Begins--><br>\n\n\n"
                            "<p><div name=\"Normal\" align=\"center\" style=\"padding: 0\"> \n\n"
                            "<p style=\"text-align: center; \">\n<b>Title</b>\n</p></div>\n\n"
                            "<p><div name=\"Normal\" align=\"left\"> \n\n"
                            "<p style=\"text-align: left; \">\nA\tB\t<i>C</i>\n</p></div>\n\n"
                            "<p><div name=\"Normal\" align=\"left\"> \n\n"
                            "<p style=\"text-align: left; \">\n</p></div>\n\n"
                            "<p><div name=\"Normal\" align=\"right\"> \n\n"
                            "<p style=\"text-align: right; \">\none<br>two  words\n</p></div>\n"
                            "<!--Section Ends-->\n</body></html>\n";
    QTextDocument document;
    WordHtmlToDocument(html, document);
    EXPECT_EQ(paragraphs(document),
        (QStringList {"Title", "A\tB\tC", "", QStringLiteral("one\u2028two words")}));
    EXPECT_EQ(
        document.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(
        document.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(WordConverter, RtfArrivesInPiecesOfTheBuffer)
{
    // The lambda captures nothing, so the state it reads and changes lives in function-level
    // statics.
    static std::string received;
    static int pieces = 0;
    static int stopAt = 0;
    static ConverterHandle buffer = nullptr;
    const ConverterMemory block = AllocateConverterBlock(ConverterBufferSize + 1);
    buffer = block.get();
    const auto output = [](std::int32_t n, std::int32_t) -> std::int32_t {
        received.append(reinterpret_cast<const char *>(buffer->bytes), size_t(n));
        // A non-zero return stops delivery and is passed back by DeliverRtf. Because pieces is
        // incremented before the comparison, a stopAt of 0 never matches.
        return ++pieces == stopAt ? 9 : 0;
    };
    const QByteArray rtf(10000, 'r');
    received.clear();
    EXPECT_EQ(DeliverRtf(rtf, block.get(), output), 0);
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(received, rtf.toStdString());

    pieces = 0;
    stopAt = 2;
    EXPECT_EQ(DeliverRtf(rtf, block.get(), output), 9);
    EXPECT_EQ(pieces, 2);
    const ConverterMemory small = AllocateConverterBlock(100);
    // A 100-byte block is too small to deliver through, so DeliverRtf reports
    // WordConverterNoBuffer.
    EXPECT_EQ(DeliverRtf(rtf, small.get(), output), WordConverterNoBuffer);

    // A module does not take what it cannot read, nor another version.
    const ConverterMemory letter = AllocateConverterBlock(sizeof(WORD_FIXTURES "/letter.doc"));
    // The block is sized with sizeof of the literal, which counts its terminating zero, so the
    // copied path ends in one.
    std::memcpy(letter->bytes, WORD_FIXTURES "/letter.doc", letter->size);
    EXPECT_EQ(WordIsFormatCorrect(letter.get(), WordVersion::Word97), 1);
    EXPECT_EQ(WordIsFormatCorrect(letter.get(), WordVersion::Word6or95), 0);
    EXPECT_EQ(WordIsFormatCorrect(nullptr, WordVersion::Word97), 0);
    // letter.doc is Word 97, so asking for Word 6/95 is refused both by the format check and by
    // the conversion entry point.
    EXPECT_EQ(WordForeignToRtf(letter.get(), block.get(), output, WordVersion::Word6or95),
        WordConverterNotTaken);
}
