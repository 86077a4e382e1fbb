/*
 * Tests for the shortcuts viewer and the about box. Before each test the fixture writes a small
 * RTF shortcuts page into the test folder and collects reported errors. Each test then starts the
 * editor and drives the windows through commands, keys, clicks and a print-dialog hook. It checks
 * what the windows show, copy, print or report. ShellRecorder replaces the shell backend for one
 * click, so opened links are recorded and nothing is launched.
 */
#include "editor/core/Global.h"
#include "editor/dialogs/Window_About.h"
#include "editor/dialogs/Window_Shortcuts.h"
#include "editor/main/Applic.h"
#include "editor/main/Startup.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/print/Printer.h"
#include "platform/richedit/RichEdit.h"
#include "platform/shell/Shell.h"
#include "tests/editor/main/EditorFixture.h"
#include "tests/support/PdfFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// Two lines, each a key, a tab and a description, in 8 pt Tahoma (\fs16 counts half-points); the
// tests expect these exact words back from the viewer, the clipboard and the PDF.
const QByteArray Page = "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 Ctrl+K\\tab Insert a "
                        "character\\par F2\\tab Find the selection\\par}";

class HelpWindows : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Every test starts from this page; the reload test later overwrites it and then deletes
        // it.
        folder->write(QStringLiteral("Functions.rtf"), Page);
        // Collects reported errors so a test can count them; the missing-page test expects exactly
        // one, the print test none.
        SetErrorReporter([this](const QString &message) { errors << message; });
    }
    void TearDown() override
    {
        // Both hooks can refer to this fixture or to a test's locals (the print hook captures them
        // by reference), so both are cleared before the base teardown and neither outlives what it
        // points at.
        SetPrintDialogAnswerer(nullptr);
        SetErrorReporter(nullptr);
        EditorFixture::TearDown();
    }
    // Shows WINDOW as the active window (modeless, so the test goes on).
    static void showActive(QWidget *window)
    {
        window->show();
        window->activateWindow();
        // ASSERT in a void helper returns only from the helper, so a window that never becomes
        // active fails the test, but the caller's next lines still run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    QStringList errors;
};

// Records each URL it is asked to open and reports success for every call without doing anything
// else.
struct ShellRecorder : ShellBackend
{
    QList<QUrl> opened;
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    bool startDetached(const QString &, const QStringList &) override { return true; }
    bool showItemProperties(const QString &) override { return true; }
};
} // namespace

// The command runs modally, so trigger() does not return until the viewer closes; the checks
// therefore run inside the modal loop.
TEST_F(HelpWindows, FunctionsCommandOpensTheViewerWhenThePageExists)
{
    start();
    QAction *command = App.action(ActionId::Action_Help_Shortcuts);
    EXPECT_TRUE(command->isVisible());
    EXPECT_TRUE(command->isEnabled());
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
    // A zero timer fires once the modal loop spins, with the viewer already shown; clicking OK
    // there ends the loop, so trigger() below returns.
    QTimer::singleShot(0, Form_Shortcuts, [] {
        EXPECT_TRUE(Form_Shortcuts->isModal());
        EXPECT_TRUE(Form_Shortcuts->RichEdit1->text().startsWith(QStringLiteral("Ctrl+K\tInsert")));
        Form_Shortcuts->Button1->click();
    });
    command->trigger();
    EXPECT_FALSE(Form_Shortcuts->isVisible());
}

TEST_F(HelpWindows, ViewerClosesWithF1EscEnterAndOk)
{
    start();
    const struct
    {
        const char *name;
        std::function<void()> press;
    } closers[] = {
        {"F1", [] { QTest::keyClick(Form_Shortcuts->RichEdit1, Qt::Key_F1); }},
        {"Esc", [] { QTest::keyClick(Form_Shortcuts->RichEdit1, Qt::Key_Escape); }},
        {"Enter", [] { QTest::keyClick(Form_Shortcuts->RichEdit1, Qt::Key_Return); }},
        {"OK", [] { Form_Shortcuts->Button1->click(); }},
    };
    // Each closer gets a freshly shown and activated viewer; the name in the failure message tells
    // which key left it open.
    for (const auto &closer : closers) {
        showActive(Form_Shortcuts);
        ASSERT_TRUE(Form_Shortcuts->isVisible());
        closer.press();
        EXPECT_FALSE(Form_Shortcuts->isVisible()) << closer.name;
    }
    // Ctrl+F1 is not F1: the viewer stays.
    showActive(Form_Shortcuts);
    // Only plain F1 closes the viewer, so F1 with Ctrl held must leave it open.
    QTest::keyClick(Form_Shortcuts->RichEdit1, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_TRUE(Form_Shortcuts->isVisible());
    Form_Shortcuts->close();
}

// The viewer is read-only: typing, Delete and Shift+Enter leave the text unchanged, while copying
// works from the popup actions and from Ctrl+C.
TEST_F(HelpWindows, ViewerTextCanBeCopiedNotChanged)
{
    start();
    showActive(Form_Shortcuts);
    RichEdit *view = Form_Shortcuts->RichEdit1;
    const QString text = view->text();
    QTest::keyClicks(view, QStringLiteral("typed"));
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(view->text(), text);

    QApplication::clipboard()->clear();
    Form_Shortcuts->EditSelectAll1->trigger();
    Form_Shortcuts->EditCopy1->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Find the selection")));
    // Offsets 0 to 6 cover exactly "Ctrl+K" (C, t, r, l, +, K), so the clipboard must hold just
    // that key.
    view->setSelection(0, 6);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Ctrl+K"));

    QStringList items;
    // Separators are listed as "-", so the menu must be Copy, one separator, then Select All, in
    // that order.
    for (QAction *a : Form_Shortcuts->PopupMenu1->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList {"&Copy", "-", "Select &All"}));
    Form_Shortcuts->close();
}

// The page is read again at every opening. A deleted page produces one error naming the file and
// leaves the viewer empty.
TEST_F(HelpWindows, AChangedPageShowsAtTheNextOpeningAndAMissingOneIsReported)
{
    start();
    showActive(Form_Shortcuts);
    Form_Shortcuts->close();
    folder->write(QStringLiteral("Functions.rtf"), "{\\rtf1 Changed page\\par}");
    showActive(Form_Shortcuts);
    EXPECT_EQ(Form_Shortcuts->RichEdit1->text(), QStringLiteral("Changed page"));
    Form_Shortcuts->close();

    QFile::remove(folder->file(QStringLiteral("Functions.rtf")));
    showActive(Form_Shortcuts);
    // Exactly one error: the earlier openings of the existing page must have reported nothing.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).contains(QStringLiteral("Functions.rtf")));
    EXPECT_TRUE(Form_Shortcuts->RichEdit1->text().isEmpty());
    Form_Shortcuts->close();
}

// The viewer prints its text on the full printable area with no page header, titles the document
// as the shortcuts page, and ignores the saved print options.
TEST_F(HelpWindows, ViewerPrintsTheWholePageWithoutHeaderUnderItsOwnTitle)
{
    // Print options with wide margins and the header: the viewer ignores them.
    folder->write(
        QStringLiteral("Settings.ini"), "[SETTINGS]\nLeft margin=11\nTop margin=11\nHeader=1\n");
    CreateEditorWindows({});
    const QString pdf = folder->file(QStringLiteral("page.pdf"));
    bool confirm = false;
    int asked = 0;
    // Counts the dialogs, sends the output to a Letter-size PDF and returns confirm. The first
    // click is cancelled, and the second is confirmed after confirm is set.
    SetPrintDialogAnswerer([&](QPrinter &printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        return confirm;
    });
    showActive(Form_Shortcuts);
    Form_Shortcuts->Button2->click(); // cancelled: nothing
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    confirm = true;
    Form_Shortcuts->Button2->click();
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Talvero Shortcuts"));
    const QString text = PdfLayoutText(pdf, 1);
    EXPECT_EQ(text.simplified(), QStringLiteral("Ctrl+K Insert a character F2 Find the selection"));
    // A header would print a page number, so no "Page" in the text means no header.
    EXPECT_FALSE(text.contains(QStringLiteral("Page")));
    // The full printable page: the text starts at its left edge, not at 4 cm.
    const QRectF first = PdfWordBox(pdf, 1, QStringLiteral("Ctrl+K"));
    const PrinterPage page = PageOf(Printer());
    // Converts the printer's left offset from device dots to PDF points (1/72 inch). For example,
    // an offset of 75 dots at 300 dpi gives 18 points; the first word must start within 2 points
    // of that, not at the saved margin.
    EXPECT_NEAR(first.left(), page.offX * 72.0 / page.dpiX, 2.0);
    EXPECT_TRUE(errors.isEmpty());
    Form_Shortcuts->close();
}

// The version label is rewritten at every showing. OK starts with the focus and is the default
// button, and Enter, Esc or Action1 each close the box.
TEST_F(HelpWindows, AboutBoxShowsItsVersionEveryTimeAndClosesWithEnterAndEsc)
{
    start();
    EXPECT_EQ(Form_About->Label2->text(), QStringLiteral("Version"));
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Overwritten before each showing; the check below proves that showing puts the real
        // version back.
        Form_About->Label2->setText(QStringLiteral("Version 9")); // as a language file might
        showActive(Form_About);
        EXPECT_EQ(Form_About->Label2->text(), QStringLiteral("Version 3.03"));
        EXPECT_EQ(QApplication::focusWidget(), Form_About->Button2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        EXPECT_FALSE(Form_About->isVisible()) << key;
    }
    showActive(Form_About);
    Form_About->Action1->trigger();
    EXPECT_FALSE(Form_About->isVisible());

    // Tab order OK, Credits, Details; the row reads OK, Details, Credits.
    EXPECT_EQ(Form_About->Button2->nextInFocusChain(), Form_About->Button1);
    // Button3 follows Button1 in the tab order, while the x checks below place Button3 between
    // Button2 and Button1 on screen.
    EXPECT_EQ(Form_About->Button1->nextInFocusChain(), Form_About->Button3);
    EXPECT_LT(Form_About->Button2->x(), Form_About->Button3->x());
    EXPECT_LT(Form_About->Button3->x(), Form_About->Button1->x());
    EXPECT_TRUE(Form_About->Button2->isDefault());
    EXPECT_EQ(Form_About->Label1->text(), QStringLiteral("Talvero "));
    // Passes unless the application has a window icon and the image is still empty.
    EXPECT_FALSE(Form_About->Image1->pixmap().isNull() && !QApplication::windowIcon().isNull());
}

// The details text holds the program folder, the build time in the system's short date format and
// the rich-edit version, all separated by \r. The credits text is an opening line followed by six
// headed groups, all separated by \r\r and containing no \n.
TEST_F(HelpWindows, AboutMessagesAsBuilt)
{
    const QDateTime built(QDate(2026, 12, 15), QTime(22, 30, 5));
    EXPECT_EQ(AboutDetailsText(QStringLiteral("/opt/Talvero/"), built, QStringLiteral("6.4.2")),
        QStringLiteral("Program location: \t/opt/Talvero/      \rBuild:\t\t\t")
            + QLocale::system().toString(built, QLocale::ShortFormat)
            + QStringLiteral("\rRichEdit DLL version:\t6.4.2"));
    const QString credits = CreditsText();
    EXPECT_TRUE(credits.startsWith(
        QStringLiteral("Without these people Talvero wouldn't be what it is...       \r\r")));
    // The opening line plus six groups gives 7 parts; part i+1 must start with heading i.
    const QStringList groups = credits.split(QStringLiteral("\r\r"));
    ASSERT_EQ(groups.size(), 7);
    const char *const headings[]
        = {"Support and code portions:", "Installer:", "Program compression:",
            "Beta testing and translations:", "Special thanks:", "Web based support:"};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(groups.at(i + 1).startsWith(QLatin1String(headings[i]))) << headings[i];
    EXPECT_FALSE(credits.contains(QLatin1Char('\n')));

    start();
    showActive(Form_About);
    Form_About->Button3->click();
    Form_About->Button1->click();
    // Credits, Details and the image double-click each add one message, three in all.
    QTest::mouseDClick(Form_About->Image1, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 3);
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The details shown describe the running program: its folder with a trailing slash, the
    // executable's modification time and the Qt runtime version.
    EXPECT_EQ(messages.at(0),
        AboutDetailsText(ProgramFolder() + QLatin1Char('/'), program.lastModified(),
            QString::fromLatin1(qVersion())));
    EXPECT_EQ(messages.at(1), credits);
    EXPECT_EQ(messages.at(2), QStringLiteral("No easter eggs here!"));

    ShellRecorder shell;
    // The recorder lives on the stack, so the backend is reset right after the click; the box must
    // stay open after following the link.
    SetShellBackend(&shell);
    QTest::mouseClick(Form_About->Label9, Qt::LeftButton);
    SetShellBackend(nullptr);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened.at(0), QUrl(QStringLiteral("https://talvero.example.org")));
    EXPECT_TRUE(Form_About->isVisible()); // the box stays open
    Form_About->close();
}
