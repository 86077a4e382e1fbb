#include "DocumentFixture.h"
#include "editor/core/Converters.h"
#include "platform/core/ProgramFolder.h"
#include "platform/rtf/Rtf.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
const QString kImportFailed
    = QStringLiteral("This file can not be opened.\rThe required converter can not be found,   "
                     "\ror the file format is not recognized.");

// The paragraphs of the letter, as its source holds them.
const QStringList kLetter {
    QStringLiteral("Letter to the Editor"),
    QStringLiteral("Dear editor, this has a bold word, an italic word and an underlined word, "
                   "and red words."),
    QStringLiteral("Right-aligned: 15 December"),
    QStringLiteral("Centred line"),
    QStringLiteral("Item\tCount\tPrice"),
    QStringLiteral("Tea\t2\t4,50 \u20AC"),
    QStringLiteral("\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC, \u010Ce\u0161tina, "
                   "na\u00EFve caf\u00E9."),
    QStringLiteral("An indented paragraph."),
    QStringLiteral("Yours faithfully"),
};

// The shipped converter modules in the program folder of the test.
class WordImportTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        const QDir program(ProgramFolder());
        program.mkpath(QStringLiteral("Converters"));
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(WORD_832), program.filePath(QStringLiteral("Converters/MSWRD832.CNV"))));
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(WORD_632), program.filePath(QStringLiteral("Converters/MSWRD632.WPC"))));
    }
    void TearDown() override
    {
        FreeConverter();
        DocumentTest::TearDown();
    }

    static QByteArray letter()
    {
        QFile file(QStringLiteral(WORD_FIXTURES "/letter.doc"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    RichEdit::CharAttributes formatOf(const QString &word) const
    {
        const int at = static_cast<int>(edit_->text().indexOf(word));
        EXPECT_GE(at, 0) << word.toStdString();
        edit_->setSelection(at, static_cast<int>(word.size()));
        return edit_->selAttributes();
    }
    Qt::Alignment alignmentOf(const QString &line) const
    {
        edit_->setSelection(static_cast<int>(edit_->text().indexOf(line)), 0);
        return edit_->paraAttributes().alignment & Qt::AlignHorizontal_Mask;
    }
};
} // namespace

TEST_F(WordImportTest, LetterOpensWithItsTextAndFormats)
{
    const QString path = writeFile("letter.doc", letter());
    LoadDocument(path);
    ASSERT_TRUE(asked_.empty()) << asked_.front().text.toStdString();
    EXPECT_EQ(edit_->text(), kLetter.join(QStringLiteral("\r\n")));

    const struct
    {
        const char *word;
        bool bold, italic, underline, red;
    } runs[] {
        {"Letter to the Editor", true, false, false, false},
        {"bold", true, false, false, false},
        {"italic", false, true, false, false},
        {"underlined", false, false, true, false},
        {"red", false, false, false, true},
        {"Dear editor", false, false, false, false},
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(r.word);
        const RichEdit::CharAttributes f = formatOf(QString::fromLatin1(r.word));
        EXPECT_EQ(f.bold, r.bold);
        EXPECT_EQ(f.italic, r.italic);
        EXPECT_EQ(f.underline, r.underline);
        EXPECT_EQ(f.color.isValid() && f.color == QColor(Qt::red), r.red);
    }
    EXPECT_EQ(alignmentOf(kLetter[0]), Qt::AlignHCenter);
    EXPECT_EQ(alignmentOf(kLetter[1]), Qt::AlignLeft);
    EXPECT_EQ(alignmentOf(kLetter[2]), Qt::AlignRight);
    EXPECT_EQ(alignmentOf(kLetter[3]), Qt::AlignHCenter);

    // The document is the file, saved and unchanged.
    EXPECT_EQ(DocumentFileName, path);
    EXPECT_EQ(DocumentState, StateSaved);
    EXPECT_EQ(App.window->windowTitle(), QStringLiteral("letter.doc - Talvero"));
    EXPECT_FALSE(edit_->modified());
}

TEST_F(WordImportTest, SavedAsRtfTheImportKeepsItsFormats)
{
    LoadDocument(writeFile("letter.doc", letter()));
    const QString rtf = documentPath("letter.rtf");
    chooseNext(rtf, SaveFormatRtf);
    SaveDocumentAs();
    QTextDocument saved;
    QTextCursor cursor(&saved);
    InsertRtf(cursor, readFile(rtf));
    EXPECT_EQ(saved.toPlainText(), kLetter.join(QLatin1Char('\n')));
    const auto charFormatAt = [&saved](const QString &word) {
        QTextCursor c = saved.find(word);
        return c.charFormat();
    };
    EXPECT_TRUE(charFormatAt(QStringLiteral("bold")).fontWeight() >= QFont::Bold);
    EXPECT_TRUE(charFormatAt(QStringLiteral("italic")).fontItalic());
    EXPECT_TRUE(charFormatAt(QStringLiteral("underlined")).fontUnderline());
    EXPECT_EQ(charFormatAt(QStringLiteral("red")).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(saved.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignRight);
}

TEST_F(WordImportTest, DamagedFilesGiveTheFailureBoxAndKeepTheDocument)
{
    LoadDocument(writeFile("open.txt", "the open document"));
    QByteArray random(4096, '\0');
    QRandomGenerator generator(28);
    for (char &c : random)
        c = char(generator.bounded(256));
    random[3] = '\0'; // the binary test sends it to the converters
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] {
        {"truncated.doc", letter().left(3000)},
        {"random.doc", random},
        {"-d.doc", letter().left(1500)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        asked_.clear();
        EXPECT_THROW(LoadDocument(writeFile(QLatin1String(c.name), c.bytes)), SilentAbort);
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].text, kImportFailed);
        EXPECT_EQ(edit_->text(), QStringLiteral("the open document"));
        EXPECT_EQ(DocumentFileName, documentPath("open.txt"));
    }
}
