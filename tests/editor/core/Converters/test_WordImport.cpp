/*
 * Tests the import of Word documents as the editor loads, saves, closes and reverts them, with the
 * shipped converter modules copied into the test's program folder. Each test writes a sample from
 * the fixtures folder into the document folder and loads it. It then checks the edit's text and
 * formats, the single notice the load records in asked_, and the document's file name and state.
 * The later tests follow an imported letter through Save, Save As, the close question and Revert,
 * and check that the Word file keeps its bytes unless the user picks its name. The last test puts
 * a script named abiword first on the search path that goes over the child's limits.
 */
#include "DocumentFixture.h"
#include "editor/core/Converters.h"
#include "platform/core/ProgramFolder.h"
#include "platform/rtf/Rtf.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <functional>

namespace {
// The failure box text, with its CR line breaks and spaces exactly as the editor shows it; the
// tests for damaged files and for limits compare against it.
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

    static QByteArray fixture(const char *name)
    {
        QFile file(QStringLiteral(WORD_FIXTURES "/") + QLatin1String(name));
        // A missing fixture gives empty bytes rather than failing here; the test then fails on
        // what it loads.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray letter() { return fixture("letter.doc"); }
    // Selects the first place WORD appears and returns the selection's character attributes, so
    // the whole word must carry the expected format.
    RichEdit::CharAttributes formatOf(const QString &word) const
    {
        const int at = static_cast<int>(edit_->text().indexOf(word));
        EXPECT_GE(at, 0) << word.toStdString();
        edit_->setSelection(at, static_cast<int>(word.size()));
        return edit_->selAttributes();
    }
    // Puts the cursor at the start of LINE and keeps only the horizontal bits of its paragraph
    // alignment, so vertical flags do not affect the comparison.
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
    // The converter leaves the indent of "An indented paragraph." out.
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].text,
        QStringLiteral("This document holds paragraph indents that Talvero cannot keep; saving "
                       "it will not keep them."));
    // The converter ends every document with an empty paragraph of its own.
    EXPECT_EQ(edit_->text().toStdString(),
        (kLetter.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString());

    const struct
    {
        const char *word;
        const char *face;
        double size;
        bool bold, italic, underline, red;
    } runs[] {
        {"Letter to the Editor", "Arial", 16, true, false, false, false},
        {"bold", "Times New Roman", 12, true, false, false, false},
        {"italic", "Times New Roman", 12, false, true, false, false},
        {"underlined", "Times New Roman", 12, false, false, true, false},
        {"red", "Times New Roman", 12, false, false, false, true},
        {"Dear editor", "Times New Roman", 12, false, false, false, false},
        {"Yours faithfully", "Times New Roman", 12, false, false, false, false},
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(r.word);
        const RichEdit::CharAttributes f = formatOf(QString::fromLatin1(r.word));
        EXPECT_EQ(f.fontName, QLatin1String(r.face));
        EXPECT_EQ(f.size, r.size);
        EXPECT_EQ(f.bold, r.bold);
        EXPECT_EQ(f.italic, r.italic);
        EXPECT_EQ(f.underline, r.underline);
        // A word counts as red only when it has a valid colour equal to pure red; an unset colour
        // is not red.
        EXPECT_EQ(f.color.isValid() && f.color == QColor(Qt::red), r.red);
    }
    EXPECT_EQ(alignmentOf(kLetter[0]), Qt::AlignHCenter);
    EXPECT_EQ(alignmentOf(kLetter[1]), Qt::AlignLeft);
    EXPECT_EQ(alignmentOf(kLetter[2]), Qt::AlignRight);
    EXPECT_EQ(alignmentOf(kLetter[3]), Qt::AlignHCenter);

    // The tab stops at 2000 and 4000 twips; no space around paragraphs and
    // no highlight the letter does not hold.
    for (int line = 4; line <= 5; ++line) {
        edit_->setSelection(static_cast<int>(edit_->text().indexOf(kLetter[line])), 0);
        QList<int> twips;
        for (const double tab : edit_->paraAttributes().tabs)
            twips << qRound(tab * 20);
        EXPECT_EQ(twips, (QList<int> {2000, 4000})) << line;
    }
    const QTextDocument *document = edit_->document();
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        SCOPED_TRACE(b.text().toStdString());
        EXPECT_EQ(b.blockFormat().topMargin(), 0);
        EXPECT_EQ(b.blockFormat().bottomMargin(), 0);
        for (auto f = b.begin(); !f.atEnd(); ++f)
            EXPECT_FALSE(f.fragment().charFormat().hasProperty(QTextFormat::BackgroundBrush));
    }
    // The RTF the edit would save holds no space-before, space-after or highlight control words
    // either.
    const QByteArray saved = edit_->rtf();
    for (const char *word : {"\\sb", "\\sa", "\\highlight"})
        EXPECT_FALSE(saved.contains(word)) << word;

    // The document is the file, saved and unchanged.
    EXPECT_EQ(DocumentFileName, path);
    EXPECT_EQ(DocumentState, StateSaved);
    EXPECT_EQ(App.window->windowTitle(), QStringLiteral("letter.doc - Talvero"));
    EXPECT_FALSE(edit_->modified());
}

TEST_F(WordImportTest, WhatTheEditingAreaCannotHoldIsNamedOnceAfterTheLoad)
{
    // The footnote text and the running head are left out of the edit, and the one notice names
    // both.
    LoadDocument(writeFile("footnote.doc", fixture("footnote.doc")));
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].text,
        QStringLiteral("This document holds footnotes and headers and footers that Talvero "
                       "cannot keep; saving it will not keep them."));
    EXPECT_TRUE(edit_->text().startsWith(QStringLiteral("A sentence with a note.")));
    EXPECT_FALSE(edit_->text().contains(QStringLiteral("The note itself")));
    EXPECT_FALSE(edit_->text().contains(QStringLiteral("Running head")));
}

// What the converter leaves out of a Word document is named as the file says
// the document holds it, with what the editing area cannot hold, in one
// notice; the area indeed shows none of it.
TEST_F(WordImportTest, WhatTheConverterLeavesOutIsNamed)
{
    const struct
    {
        const char *file;
        const char *named;
    } cases[] {
        {"shapes.doc",
            "pictures in the text, text boxes with their text, pictures placed on the page, "
            "paragraph indents, small capitals, letter spacing and page margins"},
        {"drawing.doc", "drawings"},
        {"styled.doc", "paragraph indents and small capitals"},
        {"footnote.doc", "footnotes and headers and footers"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // asked_ is cleared for each case, so exactly one notice per load is counted.
        asked_.clear();
        LoadDocument(writeFile(QLatin1String(c.file), fixture(c.file)));
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].text,
            QStringLiteral("This document holds %1 that Talvero cannot keep; saving it will not "
                           "keep them.")
                .arg(QLatin1String(c.named)));
    }

    // shapes.doc is loaded once more, so its content can be checked apart from the notices.
    LoadDocument(writeFile("shapes.doc", fixture("shapes.doc")));
    const QString text = edit_->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Before a text box.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Text inside the box.")));
    for (const char *line :
        {"A paragraph with a first-line indent.", "A paragraph indented on the left."}) {
        edit_->setSelection(static_cast<int>(text.indexOf(QLatin1String(line))), 0);
        // Both indent values are 0: the indents were dropped, as the notice says.
        EXPECT_EQ(edit_->paraAttributes().startIndent, 0) << line;
        EXPECT_EQ(edit_->paraAttributes().offset, 0) << line;
    }
    const QTextCursor capitals = edit_->document()->find(QStringLiteral("small capitals"));
    EXPECT_NE(capitals.charFormat().fontCapitalization(), QFont::SmallCaps);
    // Page margins are named as left out, and the left margin reads 1440 twips, which is one inch.
    EXPECT_EQ(DocumentSettings(*edit_->document()).marginLeft, 1440);
}

// The close question of an imported document names the RTF file its Yes
// proposes in Save As, not the Word file, which is never written over.
TEST_F(WordImportTest, TheCloseQuestionNamesTheFileYesWrites)
{
    // Answers No, asks the close question and returns its text; when not exactly one message came,
    // it returns their count so a failure shows how many.
    const auto question = [this] {
        asked_.clear();
        answerNext(mrNo);
        AskSaveChanges();
        return asked_.size() == 1 ? asked_[0].text
                                  : QStringLiteral("(%1 messages)").arg(asked_.size());
    };
    LoadDocument(writeFile("letter.doc", letter()));
    edit_->setSelection(0, 0);
    edit_->replaceSelection(QStringLiteral("Re: "));
    // For a changed import, the question names letter.rtf in the document folder, not letter.doc.
    EXPECT_EQ(question(), QStringLiteral("Save %1?").arg(documentPath("letter.rtf")));

    // Once saved as RTF the document is that file, and the question names it.
    chooseNext(documentPath("letter.rtf"));
    SaveDocument();
    edit_->replaceSelection(QStringLiteral("Later: "));
    EXPECT_EQ(question(), QStringLiteral("Save %1?").arg(documentPath("letter.rtf")));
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
    // The saved file, read back with InsertRtf, gives the letter's paragraphs joined by LF; the
    // converter's trailing empty paragraph shows as the final LF.
    EXPECT_EQ(saved.toPlainText(), kLetter.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    const auto charFormatAt = [&saved](const QString &word) {
        QTextCursor c = saved.find(word);
        return c.charFormat();
    };
    EXPECT_TRUE(charFormatAt(QStringLiteral("bold")).fontWeight() >= QFont::Bold);
    EXPECT_TRUE(charFormatAt(QStringLiteral("italic")).fontItalic());
    EXPECT_TRUE(charFormatAt(QStringLiteral("underlined")).fontUnderline());
    EXPECT_EQ(charFormatAt(QStringLiteral("red")).foreground().color(), QColor(Qt::red));
    // Block 2 is the right-aligned line of the letter.
    EXPECT_EQ(saved.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignRight);
}

TEST_F(WordImportTest, DamagedFilesGiveTheFailureBoxAndKeepTheDocument)
{
    LoadDocument(writeFile("open.txt", "the open document"));
    QByteArray random(4096, '\0');
    // A fixed seed gives the same bytes on every run.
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
        // The name -d.doc starts with a dash; since the document goes to the child after "--", it
        // is taken as a file, not an option. Each case throws SilentAbort after the one failure
        // box, and the open document and its file name stay as they were.
        EXPECT_THROW(LoadDocument(writeFile(QLatin1String(c.name), c.bytes)), SilentAbort);
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].text, kImportFailed);
        EXPECT_EQ(edit_->text(), QStringLiteral("the open document"));
        EXPECT_EQ(DocumentFileName, documentPath("open.txt"));
    }
}

// Save and the close question's Yes of an imported letter go through Save As
// with the name "letter.rtf": the Word file keeps its bytes, whatever the
// user does there, and the document becomes the RTF file once it is written.
TEST_F(WordImportTest, SavingNeverWritesOverTheWordFile)
{
    const QByteArray word = letter();
    const QString doc = documentPath("letter.doc");
    const QString rtf = documentPath("letter.rtf");
    const auto save = [] { SaveDocument(); };
    const auto closeQuestion = [this] {
        answerNext(mrYes);
        AskSaveChanges();
    };
    const struct
    {
        const char *what;
        std::function<void()> command;
        bool modified;
        bool chosen; // letter.rtf picked in Save As; false: cancelled
    } cases[] {
        {"Save, unchanged, cancelled", save, false, false},
        {"Save, unchanged", save, false, true},
        {"Save, changed", save, true, true},
        {"close question, cancelled", closeQuestion, true, false},
        {"close question", closeQuestion, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the Word bytes and no RTF file, and reloads and clears the recent
        // list, so no case sees another's save.
        writeFile("letter.doc", word);
        QFile::remove(rtf);
        LoadDocument(doc);
        recent_.clear();
        if (c.modified) {
            edit_->setSelection(0, 0);
            edit_->replaceSelection(QStringLiteral("Re: "));
        }
        const size_t dialogs = shownDialogs_.size();
        // An empty name stands for cancelling the dialog; the command then throws SilentAbort.
        chooseNext(c.chosen ? rtf : QString());
        if (c.chosen)
            EXPECT_NO_THROW(c.command());
        else
            EXPECT_THROW(c.command(), SilentAbort);
        // In every case the Word file keeps its bytes, and exactly one Save As dialog was shown,
        // proposing letter.rtf in the RTF format.
        EXPECT_EQ(readFile(doc), word);
        ASSERT_EQ(shownDialogs_.size(), dialogs + 1);
        EXPECT_EQ(shownDialogs_.back().FileName, rtf);
        EXPECT_EQ(shownDialogs_.back().FilterIndex, SaveFormatRtf);
        if (!c.chosen) {
            // When the dialog is cancelled, the document stays the Word file and no RTF file is
            // written.
            EXPECT_EQ(DocumentFileName, doc);
            EXPECT_EQ(App.window->windowTitle(), QStringLiteral("letter.doc - Talvero"));
            EXPECT_FALSE(QFile::exists(rtf));
            continue;
        }
        EXPECT_TRUE(readFile(rtf).startsWith("{\\rtf1"));
        EXPECT_EQ(DocumentFileName, rtf);
        EXPECT_EQ(App.window->windowTitle(), QStringLiteral("letter.rtf - Talvero"));
        // The recent list holds only the RTF file, not the Word file.
        EXPECT_EQ(recent_, QStringList {rtf});
        EXPECT_EQ(DocumentState, StateSaved);

        // From now on the document is the RTF file: Save writes it without
        // a question, and Revert reads it.
        edit_->setSelection(0, 0);
        edit_->replaceSelection(QStringLiteral("Later: "));
        SaveDocument();
        // No new dialog was shown, so the second Save wrote letter.rtf directly.
        EXPECT_EQ(shownDialogs_.size(), dialogs + 1);
        EXPECT_TRUE(readFile(rtf).contains("Later: "));
        edit_->setSelection(0, 0);
        edit_->replaceSelection(QStringLiteral("Unsaved: "));
        answerNext(mrYes);
        // Revert reads the RTF file, so the unsaved change is gone and the saved one is back.
        AskRevert();
        EXPECT_TRUE(edit_->text().startsWith(QStringLiteral("Later: ")));
        EXPECT_EQ(DocumentFileName, rtf);
        EXPECT_EQ(readFile(doc), word);
    }
}

// Save As proposes the RTF name too; the Word file's own name, picked there
// (the dialog asked before overwriting), is the user's choice.
TEST_F(WordImportTest, TheWordFileIsWrittenOnlyWhenTheUserPicksIt)
{
    const QString doc = writeFile("letter.doc", letter());
    LoadDocument(doc);
    // The user picks the Word file's own name in Save As, although the dialog proposed letter.rtf.
    chooseNext(doc);
    SaveDocumentAs();
    EXPECT_EQ(shownDialogs_.back().FileName, documentPath("letter.rtf"));
    // The Word file now holds RTF and stays the document's file.
    EXPECT_TRUE(readFile(doc).startsWith("{\\rtf1"));
    EXPECT_EQ(DocumentFileName, doc);
    // The file is RTF now: the next Save writes it as it is.
    const size_t dialogs = shownDialogs_.size();
    SaveDocument();
    // The next Save shows no dialog, because the file is RTF now.
    EXPECT_EQ(shownDialogs_.size(), dialogs);
}

// A converter program that goes over the address space or the RTF size the
// module allows it does not take the file; the window paints meanwhile.
TEST_F(WordImportTest, AConverterOverItsLimitsDoesNotTakeTheFile)
{
    QTemporaryDir bin;
    // PATH is kept, so each case can put the script's folder first and restore the old value
    // afterwards.
    const QByteArray path = qgetenv("PATH");
    const struct
    {
        const char *what;
        QByteArray script;
    } cases[] {
        // 1 GB of buffer, where a letter is given well under that.
        {"memory",
            "sleep 0.5; dd if=/dev/zero of=/dev/null bs=1G count=1 && echo '{\\rtf1 x}' > "
            "\"$3\""},
        // 17 MB of RTF for a letter of 9 KB.
        {"output",
            "sleep 0.5; { printf '{\\\\rtf1 '; head -c 17000000 /dev/zero | tr '\\0' a; "
            "echo '}'; } > \"$3\""},
    };
    LoadDocument(writeFile("open.txt", "the open document"));
    App.window->show();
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
    App.window->installEventFilter(&counter);
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, App.window, [] { App.window->update(); });
    ticks.start(20);
    // For a letter of about 9 KB the limits are an address space of 640 MB plus 72 KB and RTF of 4
    // MB, so both the 1 GB block of dd and the 17 MB of RTF go over them.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Named abiword, so a lookup of abiword on the changed PATH finds the script first; "$3"
        // is the output path, the third argument after --to=rtf and -o.
        QFile script(bin.filePath(QStringLiteral("abiword")));
        QFile::remove(script.fileName());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + c.script + "\n");
        script.close();
        // Owner read, write and execute are enough for the script to run.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin.path()) + ":" + path);
        asked_.clear();
        counter.paints = 0;
        EXPECT_THROW(LoadDocument(writeFile("letter.doc", letter())), SilentAbort);
        // PATH is restored before the assertions, so a failing ASSERT does not leave the script on
        // the search path.
        qputenv("PATH", path);
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].text, kImportFailed);
        EXPECT_EQ(edit_->text(), QStringLiteral("the open document"));
        // The script sleeps 0.5 s and the timer asks for a repaint every 20 ms, so at least 5
        // paints show the window kept painting while the child ran.
        EXPECT_GE(counter.paints, 5);
    }
}
