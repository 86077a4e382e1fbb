#include "editor/core/Tools_Other.h"

#include "editor/core/Global.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QWidget>

namespace {

MessageDialogAnswerer &answerer()
{
    static MessageDialogAnswerer a;
    return a;
}

bool &quitRequested()
{
    static bool requested = false;
    return requested;
}

int showBox(const QString &title, const QString &msg, MsgDlgType type, MsgDlgButtons buttons,
    const QStringList &captions)
{
    // A box would run a loop of its own that takes the pending quit and
    // then waits for an answer nobody is asked for.
    if (quitRequested()) {
        const int result = MessageDialog::escapeResult(buttons);
        return result == mrNone ? mrCancel : result;
    }
    if (answerer())
        return answerer()(title, msg, type, buttons, captions);
    MessageDialog box(msg, type, buttons, App.window);
    box.setWindowTitle(title);
    box.setButtonCaptions(captions);
    return box.exec();
}

bool confirm(const QString &msg)
{
    return ShowMessageDialog(TextConfirmation, msg, mtConfirmation, mbYes | mbNo, {TextYes, TextNo})
        == mrYes;
}

bool confirmRetry(const QString &msg)
{
    return ShowMessageDialog(
               TextInformation, msg, mtInformation, mbNo | mbRetry, {TextNo, TextRetry})
        == mrRetry;
}

// The box layout, at any depth below WIDGET's parent, that holds WIDGET.
QBoxLayout *boxHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    auto *box = qobject_cast<QBoxLayout *>(layout);
    if (box && box->indexOf(widget) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout *inner = boxHolding(layout->itemAt(i)->layout(), widget))
            return inner;
    }
    return nullptr;
}

QBoxLayout *boxHolding(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    return parent ? boxHolding(parent->layout(), widget) : nullptr;
}

} // namespace

void LoadDefaultTexts()
{
    TextYes = QStringLiteral("&Yes");
    TextNo = QStringLiteral("&No");
    TextCancel = QStringLiteral("&Cancel");
    TextOK = QStringLiteral("&OK");
    TextRetry = QStringLiteral("&Retry");
    TextInformation = QStringLiteral("Information");
    TextConfirmation = QStringLiteral("Confirmation");
    TextSave = QStringLiteral("Save");
    TextRevert = QStringLiteral("Revert");
    TextRemoveAllFormatting = QStringLiteral("Remove ALL formatting and set font to default?");
    TextOverwriteSelectedFile = QStringLiteral("Overwrite selected file?");
    TextDeleteSelectedFile = QStringLiteral("Delete selected file?");
    TextDeleteAllRecentFiles = QStringLiteral("Delete ALL recent files?");
    TextNoSearchText = QStringLiteral("No text to search for.");
    TextRetryFromBegin = QStringLiteral("No more text found. Retry from begin of text?");
    TextRetryFromEnd = QStringLiteral("No more text found. Retry from end of text?");
    TextReplacementsMade = QStringLiteral("replacements maked.");
    TextBinaryNotSaved = QStringLiteral("Binary files can not be saved.");
    TextCannotOpen
        = QStringLiteral("This file can not be opened. The file is renamed, deleted or moved.");
    TextFileTooLarge = QStringLiteral("This file is > # kB. Open it anyway?");
    TextIncorrectValue = QStringLiteral("Incorrect value.");
    TextWords = QStringLiteral("Words:");
    TextChars = QStringLiteral("Chars:");
    TextLines = QStringLiteral("Lines:");
    TextPages = QStringLiteral("Pages:");
    TextNew = QStringLiteral("New");
    TextModified = QStringLiteral("Modified");
    TextSaved = QStringLiteral("Saved");
    TextInsert = QStringLiteral("Insert");
    TextOverwrite = QStringLiteral("Overwrite");
    TextReplacing = QStringLiteral("Replacing... press ESC to abort");
    TextPrinting = QStringLiteral("Printing...");
    TextPrintSelection = QStringLiteral("Print &selection...");
    TextPrint = QStringLiteral("&Print...");
}

bool UsesBuiltInTexts()
{
    return LanguageFile.isEmpty() || LanguageFile == QLatin1String("English.ini");
}

int ShowMessageDialog(const QString &Title, const QString &Msg, MsgDlgType DlgType,
    MsgDlgButtons Buttons, const QStringList &Captions)
{
    return showBox(Title, Msg, DlgType, Buttons, Captions);
}

int ShowStandardMessageBox(const QString &Msg, MsgDlgType DlgType, MsgDlgButtons Buttons)
{
    QStringList captions;
    for (unsigned bit = mbYes; bit <= mbHelp; bit <<= 1) {
        if (Buttons & bit)
            captions.append(MessageDialog::buttonCaption(static_cast<MsgDlgBtn>(bit)));
    }
    return showBox(MessageDialog::kindTitle(DlgType), Msg, DlgType, Buttons, captions);
}

void RequestQuit()
{
    quitRequested() = true;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void ClearQuitRequest()
{
    quitRequested() = false;
}

void SetMessageDialogAnswerer(MessageDialogAnswerer a)
{
    answerer() = std::move(a);
}

QString SaveQuestionText(const QString &FileName)
{
    return TextSave + QLatin1Char(' ') + FileName + QLatin1Char('?');
}

int AskSaveQuestion(const QString &FileName)
{
    return ShowMessageDialog(TextConfirmation, SaveQuestionText(FileName), mtConfirmation,
        mbYes | mbNo | mbCancel, {TextYes, TextNo, TextCancel});
}

QString RevertQuestionText(const QString &FileName)
{
    return TextRevert + QLatin1Char(' ') + FileName + QLatin1Char('?');
}

bool ConfirmRevert(const QString &FileName)
{
    return confirm(RevertQuestionText(FileName));
}

QString LargeFileQuestionText(const QString &Text, qint64 MaxSize)
{
    return QString(Text).replace(QLatin1Char('#'), QString::number(MaxSize / 1024));
}

bool ConfirmOpenLargeFile()
{
    return confirm(LargeFileQuestionText(TextFileTooLarge, MaxFileSize));
}

bool ConfirmRemoveFormatting()
{
    return confirm(TextRemoveAllFormatting);
}

bool ConfirmOverwriteSelectedFile()
{
    return confirm(TextOverwriteSelectedFile);
}

bool ConfirmDeleteSelectedFile()
{
    return confirm(TextDeleteSelectedFile);
}

bool ConfirmDeleteAllRecentFiles()
{
    return confirm(TextDeleteAllRecentFiles);
}

bool ConfirmRetryFromBegin()
{
    return confirmRetry(TextRetryFromBegin);
}

bool ConfirmRetryFromEnd()
{
    return confirmRetry(TextRetryFromEnd);
}

void ShowNotice(const QString &Msg)
{
    ShowMessageDialog(TextInformation, Msg, mtInformation, mbOK, {TextOK});
}

void ShowBinaryNotSavedNotice()
{
    ShowNotice(TextBinaryNotSaved);
}

void ShowFileMissingNotice()
{
    ShowNotice(TextCannotOpen);
}

void ShowNoSearchTextNotice()
{
    ShowNotice(TextNoSearchText);
}

void ShowReplacementsMadeNotice(int Count)
{
    ShowNotice(QString::number(Count) + QLatin1Char(' ') + TextReplacementsMade);
}

void ShowIncorrectValueNotice()
{
    ShowNotice(TextIncorrectValue);
}

QString SettingsFileName()
{
    return ProgramFile(QStringLiteral("Settings.ini"));
}

bool SettingsOperation(const std::function<void(IniFile &Ini)> &Operation)
{
    try {
        IniFile ini(SettingsFileName());
        Operation(ini);
        return true;
    } catch (const SilentAbort &) {
        throw; // a cancelled question ends the whole command
    } catch (const std::exception &) {
        return false; // nothing is shown: settings are kept where they can be
    }
}

QPoint CenteredOnMainWindow(const QRect &MainFrame, const QSize &FormSize)
{
    return QPoint(MainFrame.left() + MainFrame.width() / 2 - FormSize.width() / 2,
        MainFrame.top() + MainFrame.height() / 2 - FormSize.height() / 2);
}

void CenterOnMainWindow(QWidget *Form)
{
    if (!Form || !App.window)
        return;
    Form->move(CenteredOnMainWindow(App.window->frameGeometry(), Form->frameGeometry().size()));
}

void SetEditMenusLocked(bool Locked)
{
    for (MenuId menu :
        {MenuId::Edit1, MenuId::Insert1, MenuId::Format1, MenuId::Search1, MenuId::Tools1})
        App.menuItem(menu)->setEnabled(!Locked);
}

void ShowProgressBar(bool Show, const QString &Text, Qt::Alignment Align)
{
    StatusBar *progress = App.StatusBar3;
    if (!progress)
        return;
    if (progress->panelCount() == 0)
        progress->addPanel(0);
    progress->setPanelText(0, Text);
    if (Show) {
        if (App.StatusBar1)
            App.StatusBar1->hide();
        if (QBoxLayout *box = boxHolding(progress))
            box->setAlignment(progress, Align);
        progress->show();
    } else {
        progress->hide();
        if (App.StatusBar1)
            App.StatusBar1->show();
    }
}

ProgressStrip::ProgressStrip(const QString &Text)
    : shown_(App.StatusBar1 && !App.StatusBar1->isHidden())
{
    if (!shown_)
        return;
    ShowProgressBar(true, Text, Qt::AlignBottom);
    if (App.StatusBar3)
        App.StatusBar3->repaint();
}

void ProgressStrip::Close()
{
    if (shown_)
        ShowProgressBar(false, QString());
    shown_ = false;
}

void UpdateSelectionActions()
{
    const bool selected = App.RichEdit1 && App.RichEdit1->selLength() != 0;
    App.action(ActionId::Action_Search_FindSelection)->setEnabled(selected);
    App.action(ActionId::Action_Edit_ChangeCase)->setEnabled(selected);
    App.action(ActionId::Action_Format_RemoveFormat)->setEnabled(selected);
    App.action(ActionId::Action_File_Print)->setText(selected ? TextPrintSelection : TextPrint);
}

void KeepControlCharsAboveStatusBar()
{
    QWidget *panel = App.Panel2;
    QWidget *bar = App.StatusBar1;
    if (!panel || !bar)
        return;
    if (QBoxLayout *box = boxHolding(panel); box && box->indexOf(bar) >= 0) {
        // In a column the earlier item stands higher (later, bottom to top).
        const bool topDown = box->direction() == QBoxLayout::TopToBottom;
        const int panelIndex = box->indexOf(panel);
        const int barIndex = box->indexOf(bar);
        if (topDown ? barIndex < panelIndex : barIndex > panelIndex) {
            box->removeWidget(panel);
            const int at = box->indexOf(bar);
            box->insertWidget(topDown ? at : at + 1, panel);
        }
        return;
    }
    if (bar->y() < panel->y())
        panel->move(panel->x(), bar->y());
}
