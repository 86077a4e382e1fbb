// What the editor's windows show at the default window: the program's icon,
// whole texts in English and German, a writers-mode column that never drags
// the window along, counts that follow every change of the layout, and the
// control-character strip.
#include "editor/core/Global.h"
#include "editor/core/Tools_Editor.h"
#include "editor/core/Tools_Mainform.h"
#include "editor/core/Tools_Print.h"
#include "editor/core/Tools_Statusbar.h"
#include "editor/dialogs/Window_About.h"
#include "editor/dialogs/Window_EditorWidth.h"
#include "editor/dialogs/Window_Settings.h"
#include "editor/main/Applic.h"
#include "editor/main/Startup.h"
#include "platform/appicon/AppIcon.h"
#include "platform/dialogs/MessageDialog.h"
#include "platform/ini/IniFile.h"
#include "platform/print/Printer.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/editor/main/EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QUrl>

namespace {

// An unreadable or missing file gives an empty array, so startIn then writes an empty language
// file instead of failing here.
QByteArray Shipped(const char *name)
{
    QFile file(QStringLiteral(SHIPPED_LANGUAGES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The advance of TEXT in LABEL's font with tabs at LABEL's text control's
// stops (every 80 pixels), as the label draws it.
int ShownAdvance(const QLabel &label, const QString &text)
{
    // Laid out as a single line one million pixels wide, so nothing wraps. The width is rounded
    // up, so a line of 99.2 px needs 100.
    QTextLayout layout(text, label.font());
    QTextOption option;
    option.setTabStopDistance(80);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return qCeil(line.naturalTextWidth());
}

// True when LABEL, a status panel, shows its whole text inside BAR.
::testing::AssertionResult PanelShownWhole(const StatusBar &bar, int index)
{
    // Panels are found by object name, so index 3 means the label named Panel3.
    const auto *label = bar.findChild<QLabel *>(QStringLiteral("Panel%1").arg(index));
    if (!label)
        return ::testing::AssertionFailure() << "no panel " << index;
    // A label narrower than PanelWidthForText's answer fails, for example a 90 px label whose text
    // needs 96.
    const int need = PanelWidthForText(label, label->text());
    if (label->width() < need)
        return ::testing::AssertionFailure()
            << qPrintable(label->text()) << ": " << label->width() << " px of " << need;
    // An empty panel passes wherever it sits. Otherwise the needed width, counted from x, must end
    // inside the bar: at x=560 a need of 80 fits a 640 px bar, but a need of 81 does not.
    if (label->text().isEmpty() || label->x() + need <= bar.width())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << qPrintable(label->text()) << " is cut at the bar's edge " << bar.width()
        << ", starting at " << label->x();
}

class WhatTheWindowsShow : public EditorFixture
{
protected:
    // Starts the editor with LANGUAGE's file (English.ini: the built-in
    // texts) and EXTRA lines in SETTINGS.
    void startIn(const char *language, const QByteArray &extra = QByteArray())
    {
        // Both files are written on every start, so the Language file line is the only difference
        // between English and German runs.
        folder->write(QStringLiteral("Languages/English.ini"), Shipped("English.ini"));
        folder->write(QStringLiteral("Languages/German.ini"), Shipped("German.ini"));
        // EXTRA is appended after the Language file line, so it must consist of [SETTINGS] lines
        // that each end in a newline.
        folder->write(QStringLiteral("Settings.ini"),
            QByteArray("[SETTINGS]\nLanguage file=") + language + "\n" + extra);
        CreateEditorWindows({});
        QApplication::processEvents();
    }
    // Several rounds, because handlers run in one round can post events (layouts, resizes) that
    // only a later round delivers.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
};

TEST_F(WhatTheWindowsShow, EveryWindowCarriesTheProgramsIcon)
{
    startIn("English.ini");
    // These sizes are the reference: every window's icon must offer exactly this list.
    const QList<QSize> sizes = AppIcon().availableSizes();
    for (const int size : {16, 32, 48, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    const struct
    {
        const char *name;
        QWidget *window;
    } windows[] = {{"main window", app()}, {"About", Form_About}, {"Settings", Form_Settings},
        {"Editor width", Form_EditorWidth}};
    for (const auto &w : windows) {
        ASSERT_NE(w.window, nullptr) << w.name;
        EXPECT_FALSE(w.window->windowIcon().isNull()) << w.name;
        EXPECT_EQ(w.window->windowIcon().availableSizes(), sizes) << w.name;
    }
    // The About window shows the icon at 32 by 32 pixels.
    const QPixmap shown = Form_About->Image1->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(32, 32));
}

TEST_F(WhatTheWindowsShow, EveryStatusPanelShowsItsWholeTextAtTheDefaultWindow)
{
    for (const char *language : {"English.ini", "German.ini"}) {
        SCOPED_TRACE(language);
        startIn(language);
        // The default window is 640 by 480, measured with its frame.
        ASSERT_EQ(app()->frameGeometry().size(), QSize(640, 480));
        StatusBar *bar = App.StatusBar1;
        // A window manager's frame takes a few pixels of the 640 as well.
        for (const int width : {640, 630}) {
            SCOPED_TRACE(width);
            app()->resize(width, app()->height());
            // A long text, so the counting panels show larger numbers than they would for a short
            // document.
            edit()->setText(QStringLiteral("nothing at all\r\n").repeated(250));
            edit()->setSelStart(2);
            settle();
            UpdateCharCodePanel(); // "#116"
            // Two document states times two Insert presses (the second press returns to the
            // starting mode) measure every combination of the state and mode panels' texts.
            for (const int state : {StateModified, StateSaved}) {
                DocumentState = state;
                UpdateStatePanel();
                for (int insert = 0; insert < 2; ++insert) {
                    press(Qt::Key_Insert);
                    settle();
                    // Panels 0 to PanelCharCode inclusive are checked.
                    for (int i = 0; i <= PanelCharCode; ++i)
                        EXPECT_TRUE(PanelShownWhole(*bar, i))
                            << "panel " << i << ", state " << state << ", press " << insert;
                }
            }
        }
        EXPECT_EQ(bar->panelText(PanelCharCode), "#116");
        // TearDown then SetUp gives the next language a fresh folder and fresh windows.
        TearDown();
        SetUp();
    }
}

TEST_F(WhatTheWindowsShow, AColumnWiderThanTheWindowIsCutAtItsEdgeAndNeverStored)
{
    startIn("English.ini");
    ToggleWritersMode();
    settle();
    const QRect before = app()->frameGeometry();
    // Each count goes through the dialog's own button. The window's frame must stay where and as
    // large as it was.
    for (const char *count : {"100", "200", "99999"}) {
        SCOPED_TRACE(count);
        Form_EditorWidth->show();
        Form_EditorWidth->Edit1->setText(QString::fromLatin1(count));
        Form_EditorWidth->Button1Click();
        settle();
        EXPECT_EQ(app()->frameGeometry(), before);
        // The edit reaches past what is left of the window beside Panel1.
        EXPECT_GT(edit()->width(), app()->width() - App.Panel1->width());
        // The column starts where it did; the window cuts it off.
        EXPECT_EQ(App.Panel1->width(), 30);
    }
    // Writes the placement with offset 0 and the column layout. The stored window width stays 640,
    // while the stored column width is the wider requested one.
    SaveWindowPlacement(0);
    SaveEditorLayout();
    const IniFile settings(folder->file(QStringLiteral("Settings.ini")));
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("SETTINGS"), QStringLiteral("Width"), 0), 640);
    EXPECT_GT(
        settings.ReadInteger(QStringLiteral("SETTINGS"), QStringLiteral("Editor width"), 0), 640);
}

TEST_F(WhatTheWindowsShow, AStoredColumnThatCannotBeShownGivesTheDefaultLayout)
{
    // Each stored width and left maps to a shown width and left. A width of -100 or 0 gives 480. A
    // left of 100000 gives 30, while lefts of 60 and 50 are kept. Widths of 300 and 2000 are kept.
    const struct
    {
        const char *settings;
        int width;
        int left;
    } cases[] = {
        {"Editor width=-100\nEditor left=100000\n", 480, 30},
        {"Editor width=0\nEditor left=60\n", 480, 60},
        {"Editor width=300\nEditor left=100000\n", 300, 30},
        {"Editor width=2000\nEditor left=50\n", 2000, 50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings);
        startIn("English.ini", QByteArray("Writers mode=1\n") + c.settings);
        settle();
        EXPECT_EQ(app()->frameGeometry().size(), QSize(640, 480));
        EXPECT_EQ(edit()->width(), c.width);
        EXPECT_EQ(App.Panel1->width(), c.left);
        TearDown();
        SetUp();
    }
    // With the fourth argument 1024, a left of 1024 falls back to 30, while 1023 is kept. A
    // negative width gives DefaultEditorWidth.
    EXPECT_EQ(EditorColumnToLoad(-1, 40, 30, 1024).Width, DefaultEditorWidth);
    EXPECT_EQ(EditorColumnToLoad(500, 1024, 30, 1024).Left, 30);
    EXPECT_EQ(EditorColumnToLoad(500, 1023, 30, 1024).Left, 1023);
}

TEST_F(WhatTheWindowsShow, TheLineCountFollowsWrapWidthAndFont)
{
    startIn("English.ini", "Wordwrap=1\n");
    // One paragraph of several rows and one short line.
    edit()->setText(QStringLiteral("word ").repeated(60) + QStringLiteral("\r\nshort"));
    edit()->setSelStart(0);
    const auto shown = [] { return App.StatusBar1->panelText(PanelLines); };
    const auto countedAndShown = [&](const QString &what) {
        // Wrapped lines are counted over time. The loop runs up to 2000 event rounds until
        // linesCounted() holds, and only then is the panel compared with lineCount().
        for (int i = 0; i < 2000 && !edit()->linesCounted(); ++i)
            QApplication::processEvents();
        settle();
        SCOPED_TRACE(qPrintable(what));
        EXPECT_EQ(shown(), QStringLiteral("Lines: %1").arg(edit()->lineCount()));
    };
    countedAndShown(QStringLiteral("wrapped"));
    const int wrapped = edit()->lineCount();
    ASSERT_GT(wrapped, 2);

    ToggleWordWrap();
    settle();
    // Without wrapping, the two paragraphs give two lines at once, with no wait for counting.
    EXPECT_EQ(shown(), QStringLiteral("Lines: 2"));
    ToggleWordWrap();
    countedAndShown(QStringLiteral("wrapped again"));
    EXPECT_EQ(edit()->lineCount(), wrapped);

    ToggleWritersMode();
    // A 200 px column wraps the long paragraph into more rows, and a larger font then adds more
    // rows still.
    SetEditorColumnWidth(200);
    countedAndShown(QStringLiteral("a narrow column"));
    EXPECT_GT(edit()->lineCount(), wrapped);
    const int narrow = edit()->lineCount();
    edit()->setDefaultFont(QStringLiteral("Courier New"), 20);
    countedAndShown(QStringLiteral("a bigger font"));
    EXPECT_GT(edit()->lineCount(), narrow);
}

TEST_F(WhatTheWindowsShow, ThereIsNoScrollBarWithNothingToScroll)
{
    startIn("English.ini", "Wordwrap=1\n");
    edit()->setText(QStringLiteral("Chapter one\r\n"));
    settle();
    // The width a line can use is textWidth minus both document margins. A picture exceeding it by
    // 0.4 or 0.9 px must give no bar, 20 px must give one, and an exact fit gives none.
    const double column = edit()->document()->textWidth();
    const double margins = 2 * edit()->document()->documentMargin();
    // A picture as wide as the column and a fraction of a pixel more, as a
    // line laid out at a wider width leaves the text: nothing to scroll. A
    // picture wider by whole pixels is something to scroll.
    const struct
    {
        double beyond;
        bool bar;
    } cases[] = {{0.4, false}, {0.9, false}, {20, true}, {0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.beyond);
        QTextImageFormat picture;
        picture.setName(QStringLiteral("picture"));
        picture.setWidth(column - margins + c.beyond);
        picture.setHeight(20);
        // A 1 by 1 image registered under the picture's name. The format's width and height decide
        // how wide it is laid out.
        QImage image(1, 1, QImage::Format_RGB32);
        edit()->document()->addResource(
            QTextDocument::ImageResource, QUrl(QStringLiteral("picture")), image);
        edit()->setText(QStringLiteral("Chapter one"));
        QTextCursor(edit()->document()).insertImage(picture);
        settle();
        const QScrollBar *bar = edit()->horizontalScrollBar();
        EXPECT_EQ(bar->isVisible(), c.bar) << "range " << bar->maximum();
        // Visibility and range are both checked, so a hidden bar with a range, or a visible one
        // with none, fails.
        EXPECT_EQ(bar->maximum() > 0, c.bar);
    }
}

TEST_F(WhatTheWindowsShow, TheControlCharacterStripShowsItsLineAndCopiesItsSelection)
{
    startIn("English.ini");
    edit()->setText(QStringLiteral("gjpqy gjpqy\r\nsecond"));
    edit()->setSelStart(0);
    // Turning the strip on and then updating it fills it with the caret's line, here the first
    // line only.
    ToggleControlCharacters();
    UpdateControlCharacterView();
    settle();
    RichEdit *strip = App.RichEdit3;
    ASSERT_TRUE(App.Panel2->isVisible());
    EXPECT_EQ(strip->text(), QString::fromUtf8("gjpqy\u00b7gjpqy\u00b6"));
    // A whole line of its font, descenders included, fits the strip.
    const QFontMetrics metrics(strip->document()->defaultFont());
    // The document margin plus the font height must fit the viewport, so the descenders of g, j,
    // p, q and y are not cut.
    const int bottom = qCeil(strip->document()->documentMargin()) + metrics.height();
    EXPECT_GE(strip->viewport()->height(), bottom);
    EXPECT_GE(App.Panel2->height(), strip->height());
    // The button face behind its text.
    EXPECT_EQ(strip->viewport()->backgroundRole(), QPalette::Button);
    EXPECT_EQ(strip->viewport()->palette().color(strip->viewport()->backgroundRole()),
        QApplication::palette().color(QPalette::Button));

    // Cleared first, so stale clipboard text cannot satisfy the check.
    QApplication::clipboard()->clear();
    strip->setFocus();
    // Offset 6 is the start of the second word, just after the first word and its dot.
    strip->setSelection(6, 5);
    settle();
    // Copy follows the strip's selection. It is enabled with a selection, gives the plain letters,
    // and is disabled once the selection is empty.
    QAction *copy = App.action(ActionId::EditCopy1);
    EXPECT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("gjpqy"));
    strip->setSelection(0, 0);
    settle();
    EXPECT_FALSE(copy->isEnabled());
}

TEST_F(WhatTheWindowsShow, ButtonsAndPagesAreAsLargeAsTheirTextsInEveryLanguage)
{
    for (const char *language : {"English.ini", "German.ini"}) {
        SCOPED_TRACE(language);
        startIn(language);
        Form_About->show();
        settle();
        for (QPushButton *button :
            {Form_About->Button1, Form_About->Button2, Form_About->Button3}) {
            SCOPED_TRACE(qPrintable(button->text()));
            EXPECT_GE(button->width(), button->sizeHint().width());
            EXPECT_TRUE(Form_About->rect().contains(button->geometry()));
        }
        // The About window keeps at least 321 by 210 pixels in both languages.
        EXPECT_GE(Form_About->width(), 321);
        EXPECT_GE(Form_About->height(), 210);
        Form_About->close();

        Form_Settings->show();
        settle();
        // Moving through the five pages must not resize the window.
        const QSize size = Form_Settings->size();
        for (int page = 0; page < 5; ++page) {
            SCOPED_TRACE(page);
            Form_Settings->ListBox1->setCurrentRow(page);
            settle();
            EXPECT_EQ(Form_Settings->size(), size);
            for (QPushButton *button : {Form_Settings->Button1, Form_Settings->Button2})
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << qPrintable(button->text());
        }
        Form_Settings->close();
        TearDown();
        SetUp();
    }
}

TEST_F(WhatTheWindowsShow, TheDetailsMessageKeepsEveryLineWhole)
{
    // A long folder path makes the longest of the three lines.
    const QString place = QStringLiteral("/home/a-writer/Documents/Programs/Talvero 3.03/");
    const QString text = AboutDetailsText(
        place, QDateTime(QDate(2026, 12, 16), QTime(8, 30)), QStringLiteral("6.4.2"));
    MessageDialog box(text, mtInformation, mbOK);
    const auto *label = box.findChild<QLabel *>(QStringLiteral("Message"));
    ASSERT_NE(label, nullptr);
    box.show();
    settle();
    QString shown = text;
    // Each CR becomes LF, so the text must split into exactly three parts at its line ends.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = shown.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    for (const QString &line : lines) {
        SCOPED_TRACE(qPrintable(line));
        // Each line, trimmed and with the label's tab stops, must fit the label's contents width.
        EXPECT_GE(label->contentsRect().width(), ShownAdvance(*label, line.trimmed()));
    }
    // Three lines, each of one row.
    EXPECT_LT(label->height(), 4 * label->fontMetrics().lineSpacing() + 12);
    box.close();
}

TEST_F(WhatTheWindowsShow, ThePrintDialogProposesTheJobsName)
{
    startIn("English.ini");
    folder->write(QStringLiteral("note.txt"), "Dear reader");
    DocumentFileName = folder->file(QStringLiteral("note.txt"));
    edit()->setText(QStringLiteral("Dear reader"));
    QString named;
    // The answerer records the printer's document name when the print dialog would appear and
    // returns false as its answer.
    SetPrintDialogAnswerer([&named](QPrinter &printer) {
        named = printer.docName();
        return false;
    });
    app()->Action_File_PrintExecute();
    SetPrintDialogAnswerer(nullptr);
    EXPECT_EQ(named, QStringLiteral("Talvero - note.txt"));
    // The job name's extension is replaced by .pdf and it is joined to the folder. A folder ending
    // in a slash gets no second slash, and a name without an extension simply gains .pdf.
    EXPECT_EQ(ProposedPrintFile(QStringLiteral("/home/w"), named),
        QStringLiteral("/home/w/Talvero - note.pdf"));
    EXPECT_EQ(ProposedPrintFile(QStringLiteral("/home/w/"), QStringLiteral("Talvero Shortcuts")),
        QStringLiteral("/home/w/Talvero Shortcuts.pdf"));
    EXPECT_EQ(ProposedPrintFile(QStringLiteral("/tmp"), QStringLiteral("Specimo")),
        QStringLiteral("/tmp/Specimo.pdf"));
}

} // namespace
