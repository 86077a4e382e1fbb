#include "platform/converters/ConverterMemory.h"
#include "platform/converters/ConverterWorkFolder.h"
#include "platform/wordimport/WordConverter.h"
#include "platform/wordimport/WordToRtf.h"
#include "tests/support/ProcessState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {
// Puts a shell script in abiword's place while it lives. The script gets
// the converter's arguments: $3 is the RTF file to write, $5 the document.
class FakeAbiword
{
public:
    explicit FakeAbiword(const QByteArray &body)
    {
        const QString path = dir_.filePath(QStringLiteral("abiword"));
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n" + body + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetWordToRtfProgram(path);
    }
    ~FakeAbiword() { SetWordToRtfProgram(QString()); }
    FakeAbiword(const FakeAbiword &) = delete;
    FakeAbiword &operator=(const FakeAbiword &) = delete;

private:
    QTemporaryDir dir_;
};

WordChildLimits limits(int timeoutMs, qint64 outputBytes, qint64 memoryBytes = 512 << 20)
{
    WordChildLimits l;
    l.timeoutMs = timeoutMs;
    l.outputBytes = outputBytes;
    l.memoryBytes = memoryBytes;
    return l;
}

QList<qint64> pidsIn(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    QList<qint64> pids;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            pids << line.trimmed().toLongLong();
    return pids;
}

// Converts the Word document at PATH through the module's entry point, as
// the editor imports; its result, and the RTF delivered in RTF.
std::int32_t ImportThroughTheModule(const QString &path, std::string *rtf = nullptr)
{
    static std::string *received = nullptr;
    static ConverterHandle buffer = nullptr;
    std::string ignored;
    received = rtf ? rtf : &ignored;
    received->clear();
    const QByteArray name = QFile::encodeName(path);
    const ConverterMemory file = AllocateConverterBlock(size_t(name.size()) + 1);
    std::memcpy(file->bytes, name.constData(), size_t(name.size()));
    const ConverterMemory block = AllocateConverterBlock(ConverterBufferSize + 1);
    buffer = block.get();
    const auto output = [](std::int32_t n, std::int32_t) -> std::int32_t {
        received->append(reinterpret_cast<const char *>(buffer->bytes), size_t(n));
        return 0;
    };
    return WordForeignToRtf(file.get(), block.get(), output, WordVersion::Word97);
}

class WordToRtfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc_ = docs_.filePath(QStringLiteral("-d.doc"));
        QFile(doc_).open(QIODevice::WriteOnly);
    }
    QTemporaryDir docs_;
    QString doc_;
};
} // namespace

TEST_F(WordToRtfTest, EveryFailureOfTheChildIsNoRtf)
{
    const struct
    {
        const char *what;
        QByteArray script;
        WordChildLimits limits;
        const char *why; // part of the reason given; empty for success
    } cases[] {
        {"fine", "echo '{\\rtf1 x}' > \"$3\"", limits(5000, 1000), ""},
        {"exactly the cap", "head -c 1000 /dev/zero | tr '\\0' x > \"$3\"", limits(5000, 1000), ""},
        {"crash", "echo '{\\rtf1}' > \"$3\"; kill -SEGV $$", limits(5000, 1000), "crashed"},
        {"non-zero exit", "echo '{\\rtf1}' > \"$3\"; exit 3", limits(5000, 1000), "code 3"},
        {"no file", "exit 0", limits(5000, 1000), "no RTF"},
        {"empty file", ": > \"$3\"", limits(5000, 1000), "no RTF"},
        {"too long", "echo '{\\rtf1}' > \"$3\"; exec sleep 30", limits(300, 1000), "longer"},
        {"over the output cap", "head -c 1001 /dev/zero | tr '\\0' x > \"$3\"", limits(5000, 1000),
            "more than 1000 bytes"},
        {"over the output cap, the signal ignored",
            "trap '' XFSZ; head -c 5000 /dev/zero | tr '\\0' x > \"$3\"; exit 0",
            limits(5000, 1000), "more than 1000 bytes"},
        // Stopped at the cap, long before the time limit.
        {"writing on and on", "exec yes > \"$3\"", limits(60000, 1000), "over its limits"},
        // A buffer of 100 MB does not fit into 48 MB of address space.
        {"over the memory limit",
            "dd if=/dev/zero of=/dev/null bs=100M count=1 && echo '{\\rtf1}' > \"$3\"",
            limits(20000, 1000, 48 << 20), "code 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeAbiword fake(c.script);
        QByteArray rtf;
        QString why;
        const bool ok = !*c.why;
        EXPECT_EQ(RunWordToRtf(doc_, rtf, why, c.limits), ok) << why.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
        EXPECT_EQ(why.isEmpty(), ok);
        EXPECT_EQ(rtf.isEmpty(), !ok);
    }
}

TEST_F(WordToRtfTest, ArgumentsPrivateFoldersAndNoDisplay)
{
    // The script writes its arguments one a line, then where it ran and the
    // variables it got, and leaves a file in its home.
    FakeAbiword fake("out=\"$3\"; for a in \"$@\"; do echo \"$a\"; done > \"$out\"; "
                     "pwd >> \"$out\"; for v in HOME XDG_CONFIG_HOME XDG_CACHE_HOME "
                     "XDG_DATA_HOME XDG_STATE_HOME XDG_RUNTIME_DIR TMPDIR; do "
                     "eval \"echo \\$$v\" >> \"$out\"; done; echo \"[$DISPLAY]\" >> \"$out\"; "
                     "touch \"$HOME/.abiword\"");
    qputenv("DISPLAY", ":99");
    QByteArray rtf;
    QString why;
    const QString relative = docs_.path() + QStringLiteral("/./-d.doc");
    ASSERT_TRUE(RunWordToRtf(relative, rtf, why, limits(5000, 100000))) << why.toStdString();
    qunsetenv("DISPLAY");
    const QStringList lines = QString::fromUtf8(rtf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 14);
    const QString work = lines[5];
    EXPECT_EQ(lines.mid(0, 5), (QStringList {"--to=rtf", "-o", work + "/out.rtf", "--", doc_}));
    for (int i = 6; i < 13; ++i) {
        EXPECT_TRUE(lines[i].startsWith(work + "/")) << lines[i].toStdString();
    }
    EXPECT_EQ(lines[13], QStringLiteral("[]"));
    EXPECT_FALSE(QDir(work).exists()); // removed with the file in it
    // Named after this process, so that the next start of the editor can
    // tell it from the folders of copies still running.
    EXPECT_EQ(
        ConverterWorkFolderOwner(QFileInfo(work).fileName()), QCoreApplication::applicationPid());
}

TEST_F(WordToRtfTest, TheChildAndItsChildrenEndWithTheRun)
{
    const QString pids = docs_.filePath(QStringLiteral("pids"));
    qputenv("FAKE_PIDS", QFile::encodeName(pids));
    const struct
    {
        const char *what;
        QByteArray script;
        bool ok;
    } cases[] {
        // Hangs with a child of its own, past the time limit.
        {"hanging",
            "sleep 60 & echo $! >> \"$FAKE_PIDS\"; echo $$ >> \"$FAKE_PIDS\"; "
            "exec sleep 60",
            false},
        // Converts, but leaves a child of its own running.
        {"leaving a child", "sleep 60 & echo $! >> \"$FAKE_PIDS\"; echo '{\\rtf1}' > \"$3\"", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(pids);
        FakeAbiword fake(c.script);
        QByteArray rtf;
        QString why;
        EXPECT_EQ(RunWordToRtf(doc_, rtf, why, limits(1000, 1000)), c.ok) << why.toStdString();
        const QList<qint64> started = pidsIn(pids);
        ASSERT_FALSE(started.isEmpty());
        for (const qint64 pid : started)
            EXPECT_TRUE(ProcessEndsWithin(pid, 5000)) << pid;
    }
    qunsetenv("FAKE_PIDS");
}

TEST(WordToRtf, LetterThroughTheRealProgram)
{
    ASSERT_FALSE(WordToRtfProgram().isEmpty()) << "abiword is not installed (tools/install-deps)";
    QByteArray rtf;
    QString why;
    ASSERT_TRUE(RunWordToRtf(QStringLiteral(WORD_FIXTURES "/letter.doc"), rtf, why))
        << why.toStdString();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("Letter to the Editor"));
}

TEST(WordChildLimits, GrowWithTheDocumentFromAFloor)
{
    const WordChildLimits small = WordChildLimitsFor(9216);
    const WordChildLimits large = WordChildLimitsFor(qint64(100) << 20);
    // A letter of 9 KB gets a few megabytes of RTF, not the 15 MB of empty
    // paragraphs that cost gigabytes to show.
    EXPECT_EQ(small.outputBytes, qint64(4) << 20);
    EXPECT_EQ(large.outputBytes, qint64(800) << 20);
    EXPECT_GT(large.memoryBytes, small.memoryBytes);
    EXPECT_GE(small.memoryBytes, qint64(512) << 20); // a novel needs about 200 MB
    EXPECT_EQ(WordChildLimitsFor(-1).outputBytes, small.outputBytes);
}

TEST(WordConverter, RtfArrivesInPiecesOfTheBuffer)
{
    static std::string received;
    static int pieces = 0;
    static int stopAt = 0;
    static ConverterHandle buffer = nullptr;
    const ConverterMemory block = AllocateConverterBlock(ConverterBufferSize + 1);
    buffer = block.get();
    const auto output = [](std::int32_t n, std::int32_t) -> std::int32_t {
        received.append(reinterpret_cast<const char *>(buffer->bytes), size_t(n));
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
    EXPECT_EQ(DeliverRtf(rtf, small.get(), output), WordConverterNoBuffer);

    // A module does not take what it cannot read, nor another version.
    const ConverterMemory letter = AllocateConverterBlock(sizeof(WORD_FIXTURES "/letter.doc"));
    std::memcpy(letter->bytes, WORD_FIXTURES "/letter.doc", letter->size);
    EXPECT_EQ(WordIsFormatCorrect(letter.get(), WordVersion::Word97), 1);
    EXPECT_EQ(WordIsFormatCorrect(letter.get(), WordVersion::Word6or95), 0);
    EXPECT_EQ(WordIsFormatCorrect(nullptr, WordVersion::Word97), 0);
    EXPECT_EQ(WordForeignToRtf(letter.get(), block.get(), output, WordVersion::Word6or95),
        WordConverterNotTaken);
}

TEST(WordConverter, TheSignatureTestComesBeforeTheChild)
{
    // The converter would take any file; a text file never reaches it.
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("ran"));
    FakeAbiword fake("touch '" + QFile::encodeName(marker) + "'; echo '{\\rtf1}' > \"$3\"");
    const QString text = dir.filePath(QStringLiteral("text.doc"));
    QFile file(text);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(2000, 'a').replace(5, 1, QByteArray(1, '\0')));
    file.close();
    const QByteArray name = QFile::encodeName(text);
    const ConverterMemory handle = AllocateConverterBlock(size_t(name.size()) + 1);
    std::memcpy(handle->bytes, name.constData(), size_t(name.size()));
    const ConverterMemory block = AllocateConverterBlock(ConverterBufferSize + 1);
    const auto output = [](std::int32_t, std::int32_t) -> std::int32_t { return 0; };
    EXPECT_EQ(WordIsFormatCorrect(handle.get(), WordVersion::Word97), 0);
    EXPECT_EQ(WordForeignToRtf(handle.get(), block.get(), output, WordVersion::Word97),
        WordConverterNotTaken);
    EXPECT_FALSE(QFile::exists(marker));
}

// The time limit is the import's, from its start to the failure: the waits
// for the child's start and run, for its end and the program's own steps
// add up to it (a run once waited the whole limit for the child, then up to
// 5 s for its end: 61.4 s to the failure message of a 60 s limit).
TEST(WordRunTimes, TheWaitsAddUpToTheLimit)
{
    for (const int limit : {60000, 10000, 1000, 100, 7, 0}) {
        SCOPED_TRACE(limit);
        const WordRunTimes t = WordRunTimesFor(limit);
        EXPECT_EQ(qint64(t.runMs) + t.endMs + t.editorMs, limit);
        EXPECT_GE(t.endMs, 0);
        EXPECT_GE(t.editorMs, 0);
        EXPECT_GE(t.runMs, limit * 8 / 10); // the child gets nearly all of it
    }
    // A real conversion has half a second to end the child and a second for
    // the editor's own steps around it.
    const WordRunTimes real = WordRunTimesFor(WordChildLimitsFor(9216).timeoutMs);
    EXPECT_EQ(real.runMs, 58500);
    EXPECT_EQ(real.endMs, 500);
    EXPECT_EQ(real.editorMs, 1000);
}

// Through the module's entry point, as the editor imports: a converter that
// hangs is given up within the import's limit (a short one here), and
// neither it nor its private folder is left.
TEST(WordConverter, AHangingConverterIsGivenUpWithItsFolder)
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("record"));
    FakeAbiword fake("echo \"$$ $PWD\" > '" + QFile::encodeName(record) + "'; exec sleep 60");
    SetWordImportTimeLimit(1000);
    EXPECT_EQ(
        ImportThroughTheModule(QStringLiteral(WORD_FIXTURES "/letter.doc")), WordConverterNotTaken);
    SetWordImportTimeLimit(0);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> fields = f.readAll().trimmed().split(' ');
    ASSERT_EQ(fields.size(), 2);
    EXPECT_TRUE(ProcessEndsWithin(fields[0].toLongLong(), 5000));
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(fields[1])));
}

// The RTF of a letter of 9 KB is bounded by what such a file can hold, with
// a floor of a few megabytes: 15 MB of empty paragraphs once took 2.4 GB and
// two minutes to show.
TEST(WordConverter, TheRtfOfALetterIsBoundedByItsSize)
{
    const struct
    {
        const char *what;
        int paragraphs;
        bool taken;
    } cases[] {
        {"3 MB", 600000, true},
        {"5 MB", 1000000, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeAbiword fake("{ printf '{\\\\rtf1 '; yes '\\par' | head -n "
            + QByteArray::number(c.paragraphs) + "; echo '}'; } > \"$3\"");
        std::string rtf;
        EXPECT_EQ(ImportThroughTheModule(QStringLiteral(WORD_FIXTURES "/letter.doc"), &rtf),
            c.taken ? 0 : WordConverterNotTaken);
        EXPECT_EQ(rtf.size(), c.taken ? size_t(c.paragraphs) * 5 + 9 : 0u);
    }
}
