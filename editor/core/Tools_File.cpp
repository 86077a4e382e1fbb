#include "editor/core/Tools_File.h"

#include "editor/core/Global.h"
#include "editor/core/Tools_Other.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"

#include <QFile>
#include <QFileInfo>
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

void LoadDocument(QString FileName)
{
    const QFileInfo info(FileName);
    if (!info.isFile()) {
        ShowMessageDialog(TextInformation, TextCannotOpen, mtInformation, mbOK, {TextOK});
        return;
    }
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessageDialog(TextInformation, TextCannotOpen, mtInformation, mbOK, {TextOK});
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
    if (answer != mrYes || DocumentFileName.isEmpty())
        Abort();
    QSaveFile out(DocumentFileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(App.RichEdit1->streamOut()) < 0
        || !out.commit())
        throw std::runtime_error("The document could not be saved.");
    DocumentState = StateSaved;
}
