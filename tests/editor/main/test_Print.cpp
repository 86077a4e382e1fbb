/*
 * Tests for the Print command. The fixture hooks the print dialog: each answer counts a dialog,
 * sends the output to a Letter-size PDF in the test folder and returns confirm. It also collects
 * reported errors, and tests read the PDF back for text, title, page count and word positions.
 * Printing must leave the caret, scroll position, modified flag and document state as they were.
 * The progress strip StatusBar3 must be shown once and hidden again, and a printer that fails to
 * start must be reported. The last test covers the -p start switch, which prints the start file
 * and ends the editor.
 */
#include "editor/core/Global.h"
#include "editor/core/Tools_File.h"
#include "editor/core/Tools_Print.h"
#include "editor/dialogs/Window_PrintOptions.h"
#include "editor/main/Applic.h"
#include "editor/main/Startup.h"
#include "platform/core/SilentAbort.h"
#include "platform/print/Printer.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/editor/main/EditorFixture.h"
#include "tests/support/PdfFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <QTimer>

namespace {
// The Print command with the print dialog answered: OK prints into a PDF
// file of the program folder.
class PrintCommand : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Each answer counts one dialog and redirects the output to the PDF; returning confirm
        // decides between printing and cancelling.
        SetPrintDialogAnswerer([this](QPrinter &printer) {
            ++dialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf());
            printer.setPageSize(QPageSize(QPageSize::Letter));
            return confirm;
        });
        SetErrorReporter([this](const QString &message) { errors << message; });
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they are cleared before the base teardown.
        SetPrintDialogAnswerer(nullptr);
        SetErrorReporter(nullptr);
        EditorFixture::TearDown();
    }
    QString pdf() const { return folder->file(QStringLiteral("printed.pdf")); }
    void print() const { App.action(ActionId::Action_File_Print)->trigger(); }
    // Counts the times the progress strip was shown.
    struct ShowCounter : QObject
    {
        int shown = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Show)
                ++shown;
            return false;
        }
    } stripWatch;
    bool confirm = true;
    int dialogs = 0;
    QStringList errors;
};

QString linesOfText(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("Line %1\r\n").arg(i);
    return text;
}
} // namespace

TEST_F(PrintCommand, WholeDocumentLeavesTheEditingAreaAsItWas)
{
    start();
    App.StatusBar3->installEventFilter(&stripWatch);
    // Printing must not change the document state, whether the document is saved, modified or new.
    for (const int state : {StateSaved, StateModified, StateNew}) {
        edit()->setText(linesOfText(300));
        edit()->setSelection(40, 0);
        edit()->lineScroll(120);
        const int firstLine = edit()->firstVisibleLine();
        DocumentState = state;
        const bool modified = edit()->modified();
        stripWatch.shown = 0;
        print();
        EXPECT_TRUE(PdfText(pdf(), 1).split(QLatin1Char('\n')).contains(QStringLiteral("Line 1")));
        EXPECT_TRUE(PdfText(pdf(), PdfPageCount(pdf())).contains(QStringLiteral("Line 300\n")));
        EXPECT_EQ(DocumentState, state);
        EXPECT_EQ(edit()->selStart(), 40);
        EXPECT_EQ(edit()->selLength(), 0);
        EXPECT_EQ(edit()->firstVisibleLine(), firstLine);
        EXPECT_EQ(edit()->modified(), modified);
        // Exactly one Show per print, with the counter reset on each pass.
        EXPECT_EQ(stripWatch.shown, 1);
        EXPECT_TRUE(App.StatusBar3->isHidden());
        EXPECT_FALSE(App.StatusBar1->isHidden());
        EXPECT_FALSE(App.action(ActionId::Action_File_Revert)->isEnabled());
    }
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrintCommand, SelectionPrintsOnlyTheSelection)
{
    start();
    edit()->setText(QStringLiteral("before MIDDLE after"));
    DocumentState = StateSaved;
    // "before " is 7 characters, so 7+6 selects "MIDDLE"; the printed text must end with the
    // header's page number followed by that word alone.
    edit()->setSelection(7, 6);
    EXPECT_EQ(App.action(ActionId::Action_File_Print)->text(), TextPrintSelection);
    print();
    const QString printed = PdfText(pdf()).simplified();
    EXPECT_TRUE(printed.endsWith(QStringLiteral("Page 1 MIDDLE"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("before")));
    EXPECT_EQ(edit()->selStart(), 7);
    EXPECT_EQ(edit()->selLength(), 6);
    EXPECT_EQ(edit()->text(), QStringLiteral("before MIDDLE after"));
    EXPECT_EQ(DocumentState, StateSaved);
    // RichEdit2 keeps the printed selection after the print ends.
    EXPECT_EQ(AppForm->RichEdit2->text(), QStringLiteral("MIDDLE")); // kept until the next one
}

// A cancelled dialog shows no strip and writes no file. An empty document still asks the dialog
// and shows the strip once, but writes no file and stays new.
TEST_F(PrintCommand, CancelledDialogOrEmptyTextPrintsNothing)
{
    start();
    App.StatusBar3->installEventFilter(&stripWatch);
    confirm = false;
    edit()->setText(QStringLiteral("text"));
    print();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_EQ(stripWatch.shown, 0);

    confirm = true;
    edit()->clear();
    DocumentState = StateNew;
    print();
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_EQ(stripWatch.shown, 1);
    EXPECT_TRUE(App.StatusBar3->isHidden());
    EXPECT_EQ(DocumentState, StateNew);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrintCommand, HiddenStatusBarShowsNoStrip)
{
    start();
    // Turns the status bar off, and with it the progress strip.
    App.action(ActionId::Action_View_StatusBarEnabled)->trigger();
    ASSERT_TRUE(App.StatusBar1->isHidden());
    App.StatusBar3->installEventFilter(&stripWatch);
    edit()->setText(QStringLiteral("text"));
    print();
    EXPECT_EQ(PdfPageCount(pdf()), 1);
    EXPECT_EQ(stripWatch.shown, 0);
    EXPECT_TRUE(App.StatusBar1->isHidden());
    EXPECT_TRUE(App.StatusBar3->isHidden());
}

// Printing uses the options saved in Settings.ini, not the unconfirmed choices in the open options
// dialog; the dialog's controls are reset to the saved values.
TEST_F(PrintCommand, PrintsWithTheSavedOptionsAndResetsTheOpenDialog)
{
    folder->write(QStringLiteral("Settings.ini"), "[SETTINGS]\nHeader=0\nTop margin=40\n");
    CreateEditorWindows({});
    Form_PrintOptions->show();
    Form_PrintOptions->ComboBox1->setCurrentIndex(11); // not confirmed with OK
    Form_PrintOptions->ComboBox3->setCurrentIndex(0);
    edit()->setText(QStringLiteral("Body"));
    print();
    EXPECT_EQ(Form_PrintOptions->ComboBox1->currentIndex(), 2);
    EXPECT_EQ(Form_PrintOptions->ComboBox3->currentIndex(), -1);
    EXPECT_EQ(PrintMarginLeft, 100);
    EXPECT_EQ(PrintMarginTop, 100);
    EXPECT_EQ(PdfText(pdf()).simplified(), QStringLiteral("Body")); // no header
    // The word must start about 72 points (one inch) from the left edge of the page.
    EXPECT_NEAR(PdfWordBox(pdf(), 1, QStringLiteral("Body")).left(), 72.0, 1.0);
}

TEST_F(PrintCommand, APrinterThatCannotStartIsReportedAndAllIsPutBack)
{
    start();
    // An output path inside a folder that does not exist makes the printer fail to start.
    SetPrintDialogAnswerer([this](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder->file(QStringLiteral("no/such/folder/x.pdf")));
        return true;
    });
    edit()->setText(QStringLiteral("text"));
    DocumentState = StateSaved;
    print();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0), QStringLiteral("The printer could not start printing."));
    EXPECT_TRUE(App.StatusBar3->isHidden());
    EXPECT_FALSE(App.StatusBar1->isHidden());
    EXPECT_EQ(DocumentState, StateSaved);
}

TEST_F(PrintCommand, PrintSwitchPrintsTheStartFileAndEndsTheEditor)
{
    // The dialog is asked once either way; a PDF appears only when the dialog is confirmed.
    for (const bool confirmed : {true, false}) {
        confirm = confirmed;
        dialogs = 0;
        QFile::remove(pdf());
        folder->write(QStringLiteral("note.txt"), "To be printed\n\n\n");
        start({folder->file(QStringLiteral("note.txt")), QStringLiteral("-p")});
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(QFile::exists(pdf()), confirmed);
        if (confirmed) {
            EXPECT_EQ(PdfPageCount(pdf()), 1);
            EXPECT_EQ(
                PdfInfo(pdf(), QStringLiteral("Title")), QStringLiteral("Talvero - note.txt"));
            EXPECT_TRUE(PdfText(pdf()).contains(QStringLiteral("To be printed")));
        }
        // The editor ends as soon as its loop runs.
        QTimer::singleShot(3000, qApp, [] { QCoreApplication::exit(1); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
        // Tears the windows down so the next pass starts the editor afresh.
        DestroyEditorWindows();
    }
}
