/*
 * Tests how files are classed and shown. SampleMarksBinary and IsBinaryFile give the zero-byte
 * test on a sample and on a file's start. BuildHexDump and HexDumpText give the exact hex view
 * layout, and FileKindFor chooses the type from the extension and that test. The DocumentTest
 * cases then load real files through LoadDocument and DetectFileKind, and check the type,
 * plain-text mode, the read-only hex view, the panels and the save dialog that follow from each
 * kind.
 */
#include "DocumentFixture.h"

namespace {

// SIZE bytes of 'a' with one zero byte at POSITION; a negative position leaves no zero byte.
QByteArray zeroAt(int size, int position)
{
    QByteArray bytes(size, 'a');
    if (position >= 0)
        bytes[position] = '\0';
    return bytes;
}

TEST(SampleMarksBinary, OnlyTheFirstBytesOfTheSampleCount)
{
    // The cases bound which zero bytes count. Of ten bytes only position 0 counts, of 2000 bytes
    // positions 0 to 990 count but 991 does not, and nine bytes count none at all.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool binary;
    } cases[] = {
        {"nine zero bytes", QByteArray(9, '\0'), false},
        {"ten bytes, zero at 0", zeroAt(10, 0), true},
        {"ten bytes, zero at 1", zeroAt(10, 1), false},
        {"2000 bytes, zero at 0", zeroAt(2000, 0), true},
        {"2000 bytes, zero at 1", zeroAt(2000, 1), true},
        {"2000 bytes, zero at 990", zeroAt(2000, 990), true},
        {"2000 bytes, zero at 991", zeroAt(2000, 991), false},
        {"2000 bytes, zero at 995", zeroAt(2000, 995), false},
        {"2000 bytes without zero", zeroAt(2000, -1), false},
        {"empty", QByteArray(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SampleMarksBinary(c.bytes), c.binary);
    }
}

TEST_F(DocumentTest, IsBinaryFileReadsTheFileStart)
{
    // The same limits hold when the bytes come from a file: a zero at 990 marks it binary and a
    // zero at 995 does not.
    EXPECT_TRUE(IsBinaryFile(writeFile("a.dat", zeroAt(2000, 990))));
    EXPECT_FALSE(IsBinaryFile(writeFile("b.dat", zeroAt(2000, 995))));
    EXPECT_FALSE(IsBinaryFile(writeFile("c.dat", QByteArray(9, '\0'))));
}

TEST(BuildHexDump, SeventeenBytesGiveTwoExactLines)
{
    // The bytes mix control bytes, the space, printable ASCII and bytes of 0x7F and above, so each
    // way of showing a byte appears on one line.
    QByteArray data;
    for (int b : {0x00, 0x1F, 0x20, 0x41, 0x7F, 0xFF, 0x80, 0xE9, 0x09, 0x0D, 0x0A, 0x7E, 0x30,
             0x39, 0x61, 0x7A, 0x5A})
        data.append(static_cast<char>(b));
    QStringList lines;
    BuildHexDump(data.constData(), data.size(), lines);
    ASSERT_EQ(lines.size(), 2);
    // A line has an 8-digit offset and a colon (9 characters), " XX" for each of 16 bytes (48),
    // three spaces, 16 shown characters and four spaces, 80 in all. Control bytes show as '.',
    // 0x7F, 0xFF and 0xE9 show as themselves, and 0x80 shows as a different character.
    const QString first
        = QStringLiteral("00000000: 00 1F 20 41 7F FF 80 E9 09 0D 0A 7E 30 39 61 7A")
        + QStringLiteral("   ") + QStringLiteral(".. A") + QChar(0x7F) + QChar(0xFF) + QChar(0x20AC)
        + QChar(0xE9) + QStringLiteral("...~09az") + QStringLiteral("    ");
    EXPECT_EQ(lines[0], first);
    // The 17th byte starts a second line; its hex column is padded, so its character still sits at
    // column 60, as on a full line.
    QString second(80, QLatin1Char(' '));
    second.replace(0, 12, QStringLiteral("00000010: 5A"));
    second[60] = QLatin1Char('Z');
    EXPECT_EQ(lines[1], second);
    for (const QString &line : lines)
        EXPECT_EQ(line.size(), 80);
}

TEST(BuildHexDump, SixteenBytesGiveOneLineAndOffsetsAreHexadecimal)
{
    const QByteArray data(16 * 300, 'x');
    QStringList lines;
    BuildHexDump(data.constData(), data.size(), lines);
    ASSERT_EQ(lines.size(), 300);
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("00000000: 78")));
    EXPECT_TRUE(lines[299].startsWith(QLatin1String("000012B0: 78")));
}

// Bytes 0, 1, 2, ... up to SIZE, wrapping at 256.
QByteArray countingBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

TEST(HexDumpText, IsTheLinesOfBuildHexDumpEachEndedByCrLf)
{
    // The sizes cover empty input, partial, exact and one-over lines, and data long enough for
    // offsets above 0xFFFF.
    for (const int size : {0, 1, 15, 16, 17, 31, 32, 33, 255, 256, 4097, 70000}) {
        SCOPED_TRACE(size);
        const QByteArray data = countingBytes(size);
        QStringList lines;
        BuildHexDump(data.constData(), data.size(), lines);
        QString expected;
        for (const QString &line : lines)
            expected += line + QStringLiteral("\r\n");
        const QString text = HexDumpText(data);
        // Each 16 bytes, or a final part of them, give one 80-character line plus CR LF, so 17
        // bytes give 2 × 82 = 164 characters and empty data gives none.
        ASSERT_EQ(text.size(), (size + 15) / 16 * 82);
        EXPECT_EQ(text, expected);
    }
}

TEST(HexDumpText, LastPartialLineIsPaddedAndOffsetsPassFourDigits)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        int line; // which line to look at
        QString expected;
    } cases[] = {
        {"one byte", QByteArray(1, 'A'), 0,
            QStringLiteral("00000000: 41") + QString(48, QLatin1Char(' ')) + QStringLiteral("A")
                + QString(19, QLatin1Char(' '))},
        {"a full line of control bytes", QByteArray(16, '\x01'), 0,
            QStringLiteral("00000000:") + QStringLiteral(" 01").repeated(16)
                + QString(3, QLatin1Char(' ')) + QString(16, QLatin1Char('.'))
                + QString(4, QLatin1Char(' '))},
        {"the line after 64 KB", countingBytes(65536 + 3), 4096,
            QStringLiteral("00010000: 00 01 02") + QString(42, QLatin1Char(' '))
                + QStringLiteral("...") + QString(17, QLatin1Char(' '))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = HexDumpText(c.bytes).split(QStringLiteral("\r\n"));
        ASSERT_GT(lines.size(), c.line);
        EXPECT_EQ(lines[c.line], c.expected);
        // Because the text ends with CR LF, the split leaves an empty last element.
        EXPECT_EQ(lines.last(), QString()); // the last line ends with its break too
    }
}

TEST(FileKindFor, ExtensionDecidesBeforeTheBinaryTest)
{
    // The extension is compared without regard to case, and only the last one counts. .rtf and
    // .txt win even for binary content, and .doc is RTF but marked for import only when binary.
    // Any other file is TXT or BIN by content, and a dot in a folder name gives no extension.
    const struct
    {
        const char *name;
        bool binary;
        const char *type;
        bool plain;
        int filter;
        bool import;
    } cases[] = {
        {"a.rtf", false, "RTF", false, 1, false},
        {"a.RTF", true, "RTF", false, 1, false},
        {"a.txt", true, "TXT", true, 2, false},
        {"a.doc", false, "RTF", false, 1, false},
        {"a.Doc", true, "RTF", false, 1, true},
        {"a.dat", false, "TXT", true, 2, false},
        {"a.dat", true, "BIN", true, 2, false},
        {"noextension", true, "BIN", true, 2, false},
        {"v1.2/noextension", false, "TXT", true, 2, false},
        {"archive.txt.gz", true, "BIN", true, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FileKind k = FileKindFor(QString::fromLatin1(c.name), c.binary);
        EXPECT_EQ(k.FileType, QLatin1String(c.type));
        EXPECT_EQ(k.PlainText, c.plain);
        EXPECT_EQ(k.FilterIndex, c.filter);
        EXPECT_EQ(k.Import, c.import);
    }
}

TEST_F(DocumentTest, FilesOpenByExtensionAndContent)
{
    const QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain \\b bold\\b0\\par}");
    QByteArray textWithZero("hello world, a zero here");
    // The zero byte sits between "hello" and " world", so the loaded text loses it and reads
    // "helloworld", followed by one notice about NUL characters.
    textWithZero[5] = '\0';
    QByteArray binary = zeroAt(40, 0);
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *type;
        bool plain;
        bool hexView;
        const char *text; // start of the editing area's text
        bool nulNotice; // told that saving removes the NUL characters
    } cases[] = {
        {"letter.rtf", rtf, "RTF", false, false, "plain bold", false},
        {"zero.txt", textWithZero, "TXT", true, false, "helloworld", true},
        {"rich.doc", rtf, "RTF", false, false, "plain bold", false},
        {"plain.doc", "just some words", "RTF", false, false, "just some words", false},
        {"README", "no extension at all", "TXT", true, false, "no extension at all", false},
        {"image.bin", binary, "BIN", true, true, "00000000: 00 61", false},
        {"binary.rtf", binary, "RTF", false, false, "aaaa", true},
    };
    // A binary .rtf stays RTF by its extension, loses its zero byte and gets the notice. A binary
    // .bin becomes the hex view instead: read-only, with the edit menus locked.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        asked_.clear();
        LoadDocument(writeFile(QString::fromLatin1(c.name), c.bytes));
        ASSERT_EQ(asked_.size(), c.nulNotice ? 1u : 0u);
        if (c.nulNotice) {
            EXPECT_TRUE(asked_[0].text.contains(QLatin1String("NUL characters")));
        }
        EXPECT_EQ(FileType, QLatin1String(c.type));
        EXPECT_EQ(edit_->plainTextMode(), c.plain);
        EXPECT_EQ(edit_->isReadOnly(), c.hexView);
        EXPECT_EQ(editMenusLocked(), c.hexView);
        EXPECT_TRUE(edit_->text().startsWith(QLatin1String(c.text)))
            << edit_->text().left(40).toStdString();
        EXPECT_EQ(panel(PanelFileType), QLatin1String(c.type));
        // Whatever the kind, a load leaves the save dialog's default extension at .txt, while its
        // filter follows the type: 1 for RTF, 2 otherwise.
        EXPECT_EQ(SaveDialog1.DefaultExt, ".txt");
        EXPECT_EQ(SaveDialog1.FilterIndex, QLatin1String(c.type) == QLatin1String("RTF") ? 1 : 2);
    }
}

TEST_F(DocumentTest, BoldSurvivesAnRtfLoad)
{
    LoadDocument(writeFile("b.rtf", "{\\rtf1\\ansi plain \\b bold\\b0\\par}"));
    // In "plain bold" the word "bold" starts at position 6 and is 4 characters long.
    edit_->setSelection(6, 4);
    EXPECT_EQ(edit_->selText(), "bold");
    EXPECT_TRUE(edit_->selAttributes().bold);
}

TEST_F(DocumentTest, HexViewIsReadOnlyInCourierNineAndEndsWithNew)
{
    const QByteArray data = zeroAt(17, 0);
    LoadDocument(writeFile("data.bin", data));
    // The view cannot change: the ring holds no copy of it.
    EXPECT_EQ(UndoLevelsStored(), 0);
    // A read-only view stores no undo level, and trying to save one fails.
    EXPECT_FALSE(SaveUndoLevel(edit_, true));
    const QStringList lines = edit_->text().split(QStringLiteral("\r\n"));
    // 17 bytes give two dump lines, and the final CR LF adds an empty third element.
    ASSERT_EQ(lines.size(), 3); // a break after the last line too
    EXPECT_EQ(lines[0].size(), 80);
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(edit_->text(), HexDumpText(data));
    EXPECT_EQ(edit_->selAttributes().fontName, "Courier New");
    EXPECT_EQ(edit_->selAttributes().size, 9);
    // Typing into the read-only view changes neither the text nor the saved state.
    edit_->replaceSelection(QStringLiteral("typed"));
    EXPECT_FALSE(edit_->text().contains(QLatin1String("typed")));
    EXPECT_EQ(DocumentState, StateSaved);

    // A new document leaves the hex view: the area is editable again and empty.
    NewDocument();
    EXPECT_FALSE(edit_->isReadOnly());
    EXPECT_EQ(edit_->text(), QString());
}

TEST_F(DocumentTest, DetectFileKindSetsTheTypeAndPanel)
{
    // Twelve bytes with a zero at position 2 count as binary, and with no known extension that
    // makes the kind BIN.
    DetectFileKind(writeFile("x.bin", zeroAt(12, 2)));
    EXPECT_EQ(FileType, "BIN");
    EXPECT_TRUE(edit_->plainTextMode());
    EXPECT_EQ(panel(PanelFileType), "BIN");
    // The same content under .rtf is RTF by its extension, so plain-text mode is turned off and
    // the save filter goes back to 1.
    DetectFileKind(writeFile("x.rtf", zeroAt(12, 2)));
    EXPECT_EQ(FileType, "RTF");
    EXPECT_FALSE(edit_->plainTextMode());
    EXPECT_EQ(SaveDialog1.FilterIndex, 1);
}

} // namespace

// This test lies outside the anonymous namespace; an empty drop list gives an empty name.
TEST(LastDroppedFile, IsTheLastOfSeveral)
{
    EXPECT_EQ(LastDroppedFile({"/a", "/b", "/c"}), QStringLiteral("/c"));
    EXPECT_EQ(LastDroppedFile({}), QString());
}
