/*
 * Markora's window is the shared text frame with no job of its own; every way in converts a
 * document to an HTML page instead. A dropped file, a command-line file, or a paste first saved as
 * an RTF work file goes through convert. convert asks whether to keep formatting, runs
 * ConvertToHtml with Esc polling and caption updates, and loads the written page's text. F9 writes
 * the area's text back to the page file and opens it. Both work files are deleted when the window
 * is built and on each close.
 */
#include "utilities/markora/Applic.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/LongLoop.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "platform/rtf/Rtf.h"
#include "utilities/frame/TextFiles.h"
#include "utilities/frame/UtilityMessages.h"
#include "utilities/markora/HtmlExport.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QTextDocument>
#include <QUrl>

#include <stdexcept>

// The program-wide answer to the formatting question, "RTF" or "TXT". It is set before each
// conversion and emptied when the window is destroyed.
QString ExportMode;

namespace {
const QString kTitle = QStringLiteral("Markora");
// The names of the two work files, resolved inside workFolder_.
const QString kPage = QStringLiteral("TEST.html");
const QString kPasted = QStringLiteral("temp.rtf");
// Esc is looked at this often while a long document converts.
constexpr qint64 kEscapePollMs = 15;

// The test hook for opening the page. When it is empty, the desktop's default handler opens the
// page.
TApp_Markora::DocumentOpener &documentOpener()
{
    static TApp_Markora::DocumentOpener opener;
    return opener;
}

// Markora's copy of the frame hides the selection without the focus, and Save As offers HTML.
FrameOptions markoraOptions()
{
    FrameOptions options;
    options.program = kTitle;
    options.hideSelection = true;
    options.saveSuffix = QStringLiteral("html");
    options.saveFilters
        = QStringList {QStringLiteral("HTML File (*.html)"), QStringLiteral("All Files (*.*)")};
    return options;
}

// A runtime_error carries MESSAGE, in the local 8-bit encoding, to the frame's command handling,
// which shows it.
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toLocal8Bit().toStdString());
}

// The richest form of a pasted or dropped text that the editing area reads.
QByteArray richTextOf(const QMimeData &source)
{
    // An RTF format is taken only when its bytes look like RTF. Otherwise HTML is turned into RTF
    // through a QTextDocument, and last of all the plain text is passed as UTF-8.
    for (const char *format : {"text/rtf", "application/rtf", "text/richtext"}) {
        const QByteArray data = source.data(QLatin1String(format));
        if (LooksLikeRtf(data))
            return data;
    }
    if (source.hasHtml()) {
        QTextDocument document;
        document.setHtml(source.html());
        return DocumentToRtf(document);
    }
    return source.text().toUtf8();
}
} // namespace

// FrameJob() gives the frame no job; the overridden ways in do all the work.
TApp_Markora::TApp_Markora(QWidget *parent)
    : UtilityFrame(markoraOptions(), FrameJob(), parent)
    , workFolder_(WorkFolderFor(ProgramFolder()))
{
    // F9 applies while the window is active, and the action sits in the context menu just before
    // Save As.
    Action_Test = new QAction(QStringLiteral("&Test..."), this);
    Action_Test->setObjectName(QStringLiteral("Action_Test"));
    Action_Test->setShortcut(QKeySequence(Qt::Key_F9));
    Action_Test->setShortcutContext(Qt::WindowShortcut);
    addAction(Action_Test);
    connect(Action_Test, &QAction::triggered, this, [this] { Action_TestExecute(); });
    PopupMenu1->insertAction(Action_SaveAs, Action_Test);

    // Pages of an earlier run are not this run's.
    deleteWorkFiles();
}

TApp_Markora::~TApp_Markora()
{
    ExportMode.clear();
}

// The program folder is used only when it is a writable directory. Otherwise a folder under the
// generic cache location, or under ~/.cache when that location is empty, is created and restricted
// to its owner.
QString TApp_Markora::WorkFolderFor(const QString &programFolder)
{
    const QFileInfo program(programFolder);
    if (program.isDir() && program.isWritable())
        return programFolder;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder
        = QDir(cache.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache") : cache)
              .filePath(QStringLiteral("Talvero/Markora"));
    QDir().mkpath(folder);
    QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString TApp_Markora::workFile(const QString &name) const
{
    return QDir(workFolder_).filePath(name);
}

void TApp_Markora::SetDocumentOpener(DocumentOpener opener)
{
    documentOpener() = std::move(opener);
}

void TApp_Markora::deleteWorkFiles() const
{
    QFile::remove(workFile(kPage));
    QFile::remove(workFile(kPasted));
}

void TApp_Markora::AskExportMode()
{
    // Ten spaces and a CR follow the question. A real box strips trailing white space, so only an
    // answerer sees them. Yes gives "RTF"; any other answer gives "TXT", including a closed box,
    // which UtilityMessageBox reports as Cancel.
    const QString question = QStringLiteral("Include Rich Text formatting in HTML output?")
        + QString(10, QLatin1Char(' ')) + QLatin1Char('\r');
    ExportMode = UtilityMessageBox(this, QMessageBox::Question, QStringLiteral("Confirm"), question,
                     QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes
        ? QStringLiteral("RTF")
        : QStringLiteral("TXT");
}

void TApp_Markora::convert(const QString &sourceFile)
{
    // Whatever ends the conversion, the area shows plain text again, repaints
    // and the caption is the program's name.
    struct Restore
    {
        // Restore is declared before the UpdatesSuspended below. On any exit, including fail or a
        // throw from ConvertToHtml, repainting therefore resumes before Restore switches the area
        // back.
        TApp_Markora *window;
        ~Restore()
        {
            window->RichEdit1->setPlainTextMode(true);
            window->setWindowTitle(kTitle);
        }
    } restore {this};

    RichEdit1->clear();
    // The area is cleared and in rich mode before the question is asked.
    RichEdit1->setPlainTextMode(false);
    UpdatesSuspended suspended(RichEdit1);
    AskExportMode();

    QStringList notices;
    QString error;
    QString page; // what the page file holds once written
    bool converted = false;
    {
        // The LongLoop lives only inside this block, so it has ended before the collected notices
        // are shown.
        LongLoop loop;
        QElapsedTimer sincePoll;
        bool escape = false;
        ConvertHooks hooks;
        hooks.caption = [this](const QString &caption) { setWindowTitle(caption); };
        hooks.escapePressed = [&] {
            // The timer starts invalid, so the first call always polls. After that, LongLoop is
            // asked at most once per 15 ms, and calls in between return the last answer.
            if (!sincePoll.isValid() || sincePoll.elapsed() >= kEscapePollMs) {
                sincePoll.restart();
                escape = loop.escapePressed();
            }
            return escape;
        };
        // Input is held back while the loop runs, so notices wait for its end.
        hooks.notice = [&notices](const QString &text) { notices << text; };
        // PAGE receives the text written to the page file, so the file need not be read back.
        converted = ConvertToHtml(sourceFile, ExportMode, workFile(kPage), hooks, error, &page);
    }
    // The hooks may have changed the caption, so it is reset before the notices are shown, one box
    // each in the order they came.
    setWindowTitle(kTitle);
    for (const QString &notice : std::as_const(notices))
        UtilityMessageBox(this, QMessageBox::NoIcon, kTitle, notice);

    // The area is emptied and back in plain mode before the page is loaded or the error is thrown.
    RichEdit1->clear();
    RichEdit1->setPlainTextMode(true);
    // A document that could not be read leaves the area empty: the page of an
    // earlier conversion is not shown as if it were this one.
    if (!converted)
        fail(error);
    // The page just written, as loading its file would give it.
    loadPlainText(std::move(page));
}

void TApp_Markora::openDroppedFile(const QString &fileName)
{
    convert(fileName);
    // Save As then proposes the dropped file's name with an html extension.
    setSaveDialogFileName(WithExtension(fileName, QStringLiteral("html")));
}

void TApp_Markora::openCommandLineFile(const QString &fileName)
{
    // The name is made absolute first, so the conversion and the proposed save name do not rest on
    // the current folder.
    const QString source = QFileInfo(fileName).absoluteFilePath();
    convert(source);
    setSaveDialogFileName(WithExtension(source, QStringLiteral("html")));
}

void TApp_Markora::pasteAndProcess(const QMimeData &source)
{
    RichEdit1->clear();
    RichEdit1->setPlainTextMode(false);
    {
        // Repainting is suspended only while the paste streams in and is written out; convert
        // suspends it again on its own. A failed write leaves an empty plain area and throws.
        UpdatesSuspended suspended(RichEdit1);
        RichEdit1->streamIn(richTextOf(source));
        QString reason;
        if (!WriteFileAtomically(workFile(kPasted), RichEdit1->rtf(), &reason)) {
            RichEdit1->clear();
            RichEdit1->setPlainTextMode(true);
            fail(QStringLiteral("Cannot write file \"%1\". %2").arg(workFile(kPasted), reason));
        }
    }
    convert(workFile(kPasted));
    // A paste has no file of its own, so the proposed save name is cleared.
    setSaveDialogFileName(QString());
}

bool TApp_Markora::Action_TestExecute()
{
    // The area's current text, edits included, overwrites the page file before it is opened. A
    // failure to write or to open becomes the message shown and a false result.
    return command([this] {
        RichEdit1->setPlainTextMode(true);
        const QString page = workFile(kPage);
        QString error;
        if (!WriteTextFile(page, RichEdit1->text(), error))
            fail(error);
        const bool opened = documentOpener() ? documentOpener()(page)
                                             : QDesktopServices::openUrl(QUrl::fromLocalFile(page));
        if (!opened)
            fail(QStringLiteral("No program could be found to open \"%1\".")
                     .arg(QDir::toNativeSeparators(page)));
    });
}

void TApp_Markora::closeEvent(QCloseEvent *event)
{
    // The work files are removed on every close request, before the frame handles it.
    deleteWorkFiles();
    UtilityFrame::closeEvent(event);
}

void TApp_Markora::resizeEvent(QResizeEvent *event)
{
    UtilityFrame::resizeEvent(event);
    // After the frame handles the resize, the whole viewport of the area is repainted.
    RichEdit1->viewport()->update();
}
