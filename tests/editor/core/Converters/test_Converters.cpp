/*
 * Tests the bridge that loads converter modules from the Converters folder of the program folder
 * and imports a document through them into a RichEdit. The fixture copies two test modules in
 * under the names MSWRD832.CNV and MSWRD632.WPC. It points FAKE_CONVERTER_LOG at a file in the
 * folder so each module call is recorded, and replaces the message boxes with a recorder that
 * answers 1. Each test picks a module's behaviour through its FAKE_CONVERTER_ variable, runs an
 * import and compares the edit's text, the recorded messages and the logged calls. TearDown
 * unloads the module and clears the variables, so no test sees another's choices.
 */
#include "editor/core/Converters.h"
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/Tools_File.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// A program folder with the test modules under the converters' names, a
// log of their calls, and the message boxes recorded.
class BridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(folder.path()).mkpath(QStringLiteral("Converters"));
        // ASSERT in SetUp stops the test when a module cannot be copied, rather than running it
        // with no converter.
        ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_832), folder.file("Converters/MSWRD832.CNV")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_632), folder.file("Converters/MSWRD632.WPC")));
        qputenv("FAKE_CONVERTER_LOG", QFile::encodeName(folder.file("calls.log")));
        SetMessageDialogAnswerer([this](const QString &, const QString &msg, MsgDlgType,
                                     MsgDlgButtons, const QStringList &) {
            messages << msg;
            return 1;
        });
        // Only the document's path reaches the test modules; they never read its content.
        document = folder.file(QStringLiteral("Some letter.doc"));
        folder.write(QStringLiteral("Some letter.doc"), "not read by the test modules");
        edit.setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        FreeConverter();
        SetMessageDialogAnswerer({});
        qunsetenv("FAKE_CONVERTER_LOG");
        // With its variable unset, a test module rejects every file.
        qunsetenv("FAKE_CONVERTER_832");
        qunsetenv("FAKE_CONVERTER_632");
    }

    static void behave(const char *name, const char *behaviour)
    {
        qputenv((QByteArray("FAKE_CONVERTER_") + name).constData(), behaviour);
    }
    QStringList calls() const
    {
        return QString::fromUtf8(folder.read(QStringLiteral("calls.log")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool import(const char *converter)
    {
        return ImportWithConverter(document, QLatin1String(converter), &edit);
    }
    static QString init()
    {
        // The Init line the modules log, carrying the module argument the bridge passes them: the
        // program's own path in upper case, as these tests expect.
        return QStringLiteral(" Init ") + QCoreApplication::applicationFilePath().toUpper();
    }

    TempProgramFolder folder;
    QString document;
    QStringList messages;
    RichEdit edit;
};
} // namespace

TEST_F(BridgeTest, FirstRejectsSecondConvertsAndStaysLoaded)
{
    behave("832", "reject");
    behave("632", "accept");
    EXPECT_FALSE(import("MSWRD832.CNV"));
    EXPECT_EQ(edit.text(), QStringLiteral("before"));
    EXPECT_TRUE(import("MSWRD632.WPC"));
    EXPECT_EQ(edit.text(), QStringLiteral("converted by 632"));
    EXPECT_TRUE(messages.isEmpty());
    // A rejection ends at the format test, so 832 never gets ForeignToRtf. The empty brackets show
    // an empty class name, and the buffer block the module saw is 4097 bytes.
    EXPECT_EQ(calls(),
        (QStringList {"832" + init(), "832 IsFormatCorrect " + document + " []", "632" + init(),
            "632 IsFormatCorrect " + document + " []",
            "632 ForeignToRtf " + document + " buffer 4097"}));

    // The module stays loaded, and is started again before every format test.
    EXPECT_NE(ConverterModule(), nullptr);
    EXPECT_TRUE(import("MSWRD632.WPC"));
    EXPECT_EQ(calls().filter(QStringLiteral("632 Init")).size(), 2);
    FreeConverter();
    EXPECT_EQ(ConverterModule(), nullptr);
}

TEST_F(BridgeTest, InitFailingInBothIsReportedForEach)
{
    behave("832", "initfail");
    behave("632", "initfail");
    EXPECT_FALSE(import("MSWRD832.CNV"));
    EXPECT_FALSE(import("MSWRD632.WPC"));
    // An Init failure gives a message box each time and ends the import before any format test.
    EXPECT_EQ(messages, QStringList(2, QStringLiteral("Please report: InitConverter failed")));
    EXPECT_EQ(calls(), (QStringList {"832" + init(), "632" + init()}));
    EXPECT_EQ(edit.text(), QStringLiteral("before"));
}

TEST_F(BridgeTest, OutcomesOfTheConversion)
{
    const struct
    {
        const char *behaviour;
        bool imported;
        qsizetype delivered;
        qsizetype streamSize;
        QString text;
    } cases[] {
        // Success without a piece loads an empty document.
        {"empty", true, 0, 524288, QString()},
        // 160 full pieces: the stream grows by a quarter when a piece reaches
        // its end (at 128 and at 160 pieces); the loaded RTF is every byte.
        {"pieces:160", true, 655360, 819200, QString(655360 - 8, QLatin1Char('a'))},
        {"pieces:127", true, 520192, 524288, QString(520192 - 8, QLatin1Char('a'))},
        // A failure after some pieces, a converter that throws, a piece
        // larger than the buffer: nothing is loaded.
        {"failafter:3", false, 3 * 4096, 524288, QStringLiteral("before")},
        {"throw", false, 0, 0, QStringLiteral("before")},
        {"oversize", false, 0, 524288, QStringLiteral("before")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.behaviour);
        edit.setText(QStringLiteral("before"));
        behave("832", c.behaviour);
        EXPECT_EQ(import("MSWRD832.CNV"), c.imported);
        EXPECT_EQ(edit.text(), c.text);
        // The throw case has streamSize 0 in the table, so its stream figures are not checked.
        if (c.streamSize > 0) {
            EXPECT_EQ(LastConverterOutput().delivered, c.delivered);
            EXPECT_EQ(LastConverterOutput().streamSize, c.streamSize);
        }
    }
    // The oversized piece got the answer -1 from the output function, which the module logged and
    // returned.
    EXPECT_TRUE(calls().contains(QStringLiteral("832 oversize answer -1")));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BridgeTest, OutputStreamGrowsByAQuarterAtItsEnd)
{
    const struct
    {
        qsizetype size, position, piece, grown;
    } cases[] {
        {524288, 516096, 4096, 524288},
        {524288, 520192, 4096, 655360},
        {524288, 520193, 4095, 655360},
        {655360, 651264, 4096, 819200},
        {524288, 0, 0, 524288},
    };
    // The stream grows only when position plus piece reaches its size. 516096 + 4096 = 520192
    // keeps 524288, while 520192 + 4096 = 524288 grows it by a quarter to 655360, and 655360 grows
    // to 819200.
    for (const auto &c : cases)
        EXPECT_EQ(GrownOutputSize(c.size, c.position, c.piece), c.grown) << c.position;
    // Outside an import the output function takes nothing.
    EXPECT_NE(ConverterOutputCallback(10, 0), 0);
}

TEST_F(BridgeTest, StringsAreSizedFromTheirEncodedBytes)
{
    // Each of the 300 euro signs takes 3 bytes in UTF-8, so a size taken from the character count
    // would be far too small.
    const QString name = QStringLiteral("/tmp/") + QString(300, QChar(0x20AC)) + ".doc";
    const ConverterMemory block = StringToGlobal(name);
    const QByteArray bytes = name.toUtf8();
    // The block holds the UTF-8 bytes and a terminating zero.
    ASSERT_EQ(block->size, size_t(bytes.size()) + 1);
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char *>(block->bytes), int(block->size) - 1), bytes);
    EXPECT_EQ(block->bytes[block->size - 1], 0);
    // An empty string still gives a block with its zero, which reads back as an empty C string.
    EXPECT_STREQ(ConverterString(StringToGlobal(QString()).get()), "");
}

TEST_F(BridgeTest, WithoutFolderOrModuleNothingIsLoaded)
{
    behave("832", "accept");
    EXPECT_EQ(LoadConverter(QStringLiteral("missing.cnv")), nullptr);
    EXPECT_FALSE(ImportWithConverter(document, QStringLiteral("missing.cnv"), &edit));
    // A name with a path in it is refused, even when the path leads back to the same module.
    EXPECT_EQ(LoadConverter(QStringLiteral("../Converters/MSWRD832.CNV")), nullptr);

    LoadFileFilter();
    // With the Converters folder present, the open dialog's filter offers *.doc; once the folder
    // is removed, it no longer does.
    EXPECT_TRUE(OpenDialog1.Filter.contains(QStringLiteral("*.doc")));

    QDir(folder.file(QStringLiteral("Converters"))).removeRecursively();
    EXPECT_TRUE(GetConverterFolder().isEmpty());
    EXPECT_FALSE(import("MSWRD832.CNV"));
    EXPECT_EQ(ConverterModule(), nullptr);
    LoadFileFilter();
    EXPECT_FALSE(OpenDialog1.Filter.contains(QStringLiteral("*.doc")));
    EXPECT_TRUE(messages.isEmpty());
    // No module call was logged, so nothing was loaded at all.
    EXPECT_TRUE(calls().isEmpty());
}

// The conversion runs beside the event loop: the windows paint, the wait
// cursor shows and no user input gets through until the import is over.
TEST_F(BridgeTest, WindowsPaintWhileTheConverterWorksAndTakeNoInput)
{
    // The module takes 800 ms, so the 20 ms timer fires many times during the import.
    behave("832", "sleep:800");
    QLineEdit window;
    window.setObjectName(QStringLiteral("window"));
    window.resize(200, 40);
    window.show();
    QCoreApplication::processEvents();
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    window.installEventFilter(&counter);
    QTimer ticks;
    bool waitCursor = false;
    // Each tick asks for a repaint, notes whether the wait cursor is set and sends a key press
    // straight to the line edit.
    QObject::connect(&ticks, &QTimer::timeout, &window, [&] {
        window.update();
        waitCursor = waitCursor
            || (QApplication::overrideCursor()
                && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&window, &key);
    });
    ticks.start(20);
    EXPECT_TRUE(import("MSWRD832.CNV"));
    ticks.stop();
    EXPECT_EQ(edit.text(), QStringLiteral("converted by 832"));
    // At least 5 paints show the event loop ran during the conversion. The empty line edit shows
    // every key press was held back, and no override cursor is left afterwards.
    EXPECT_GE(counter.paints, 5);
    EXPECT_TRUE(waitCursor);
    EXPECT_TRUE(window.text().isEmpty());
    EXPECT_FALSE(QApplication::overrideCursor());
}
