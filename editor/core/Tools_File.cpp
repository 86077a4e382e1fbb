#include "editor/core/Tools_File.h"

#include "editor/core/Global.h"
#include "editor/core/Tools_Other.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QWidget>

void LoadFileFilter()
{
    FileFilter = QStringLiteral("All files (*)");
}

void ApplyDefaultFileType()
{
    FileType = DefaultFileType == 1 ? QStringLiteral("TXT") : QStringLiteral("RTF");
    if (App.RichEdit1)
        App.RichEdit1->setPlainTextMode(FileType == QLatin1String("TXT"));
    UpdateWindowCaption();
}

void UpdateWindowCaption()
{
    if (!App.window)
        return;
    const QString name = DocumentFileName.isEmpty() ? QStringLiteral("Untitled")
                                                    : QFileInfo(DocumentFileName).fileName();
    App.window->setWindowTitle(name + QStringLiteral(" - Talvero"));
}

void ReportFileMissing()
{
    ShowMessageDialog(TextInformation, TextCannotOpen, mtInformation, mbOK, {TextOK});
}

void LoadDocument(QString FileName)
{
    const QFileInfo info(FileName);
    QFile file(FileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        ReportFileMissing();
        return;
    }
    const QByteArray data = file.readAll();
    const bool rich = info.suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
    FileType = rich ? QStringLiteral("RTF") : QStringLiteral("TXT");
    App.RichEdit1->setReadOnly(false);
    App.RichEdit1->setPlainTextMode(!rich);
    App.RichEdit1->streamIn(data);
    DocumentState = StateSaved;
    DocumentFileName = info.absoluteFilePath();
    UpdateWindowCaption();
}

void AskSaveChanges()
{
    if (DocumentState != StateModified)
        return;
    const QString text = TextSave + QLatin1Char(' ') + DocumentFileName + QLatin1Char('?');
    const int answer = ShowMessageDialog(TextConfirmation, text, mtConfirmation,
        mbYes | mbNo | mbCancel, {TextYes, TextNo, TextCancel});
    if (answer == mrNo)
        return;
    if (answer != mrYes)
        Abort();
    SaveDocument();
}

void NewDocument()
{
    App.RichEdit1->setReadOnly(false);
    App.RichEdit1->clear();
    DocumentFileName.clear();
    ApplyDefaultFileType();
    DocumentState = StateNew;
    App.action(QStringLiteral("Action_File_Revert"))->setEnabled(false);
    App.action(QStringLiteral("Action_Edit_Undo"))->setEnabled(false);
    App.action(QStringLiteral("Action_Edit_Redo"))->setEnabled(false);
}

void OpenDocumentDialog()
{
    const QString name
        = QFileDialog::getOpenFileName(App.window, QStringLiteral("Open"), DefaultFolder);
    if (name.isEmpty())
        Abort();
    LoadDocument(name);
}

void WriteDocument(const QString &FileName)
{
    QSaveFile out(FileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(App.RichEdit1->streamOut()) < 0
        || !out.commit())
        throw std::runtime_error("The document could not be saved.");
    DocumentFileName = QFileInfo(FileName).absoluteFilePath();
    DocumentState = StateSaved;
    UpdateWindowCaption();
}

void SaveDocument()
{
    if (DocumentFileName.isEmpty())
        SaveDocumentAs();
    else
        WriteDocument(DocumentFileName);
}

void SaveDocumentAs()
{
    const QString name
        = QFileDialog::getSaveFileName(App.window, QStringLiteral("Save"), DefaultFolder);
    if (name.isEmpty())
        Abort();
    WriteDocument(name);
}

void AskRevert()
{
    const QString text = TextRevert + QLatin1Char(' ') + DocumentFileName + QLatin1Char('?');
    if (ShowMessageDialog(TextConfirmation, text, mtConfirmation, mbYes | mbNo, {TextYes, TextNo})
        != mrYes)
        Abort();
    LoadDocument(DocumentFileName);
}

void OpenNewWindow()
{
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}
