#include "editor/core/Tools_Other.h"

#include "editor/core/Global.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/formats/TextEncoding.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/widgets/ComboBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <stdexcept>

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
    // The box belongs to the window that asks, a dialog on top included.
    MessageDialog box(
        msg, type, buttons, MessageDialog::ownerFor(QApplication::activeWindow(), App.window));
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
    // The loop just ends: the main window is not closed, so its close
    // handler stores nothing.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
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

// --- Auto words ------------------------------------------------------------

QString AutoWordsFileName()
{
    return ProgramFile(QStringLiteral("Autowords.txt"));
}

QStringList SplitAutoWordLines(const QString &Text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << Text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < Text.size() && Text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < Text.size())
        lines << Text.mid(start);
    return lines;
}

QByteArray AutoWordsFileContent(const QStringList &Lines)
{
    QByteArray bytes;
    for (const QString &line : Lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<QString> ReadAutoWordsFile()
{
    const QString name = AutoWordsFileName();
    const QFileInfo info(name);
    if (!info.exists())
        return std::nullopt;
    // A folder, a FIFO or a device under that name is no list.
    QFile file(name);
    if (!info.isFile())
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". It is no ordinary file.")
                                     .arg(QDir::toNativeSeparators(name))
                                     .toStdString());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2")
                                     .arg(QDir::toNativeSeparators(name), file.errorString())
                                     .toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Cannot read file \"%1\". %2")
                                     .arg(QDir::toNativeSeparators(name), file.errorString())
                                     .toStdString());
    return DecodeAnsiText(bytes);
}

void WriteAutoWordsFile(const QStringList &Lines)
{
    const QString name = AutoWordsFileName();
    QString reason;
    if (!WriteFileAtomically(name, AutoWordsFileContent(Lines), &reason))
        throw std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2")
                                     .arg(QDir::toNativeSeparators(name), reason)
                                     .toStdString());
}

namespace {
const QString kAutoWordsAlphabetical = QStringLiteral("Auto words alphabetical");

// The picker's list := the entries of the file's TEXT, entry 0 chosen.
void FillAutoWordPicker(const QString &text)
{
    if (ComboBox *picker = App.ComboBox1) {
        picker->setItems(SplitAutoWordLines(text));
        picker->setCurrentIndex(0);
    }
}
} // namespace

void LoadAutoWords(QAbstractButton *SortOption)
{
    bool sorted = true;
    SettingsOperation([&sorted](IniFile &ini) {
        sorted = ini.ReadBool(QStringLiteral("SETTINGS"), kAutoWordsAlphabetical, true);
    });
    if (SortOption)
        SortOption->setChecked(sorted);
    if (App.ComboBox1)
        App.ComboBox1->setSorted(sorted);
    if (const std::optional<QString> text = ReadAutoWordsFile())
        FillAutoWordPicker(*text);
}

void SaveAutoWordsSorting(bool Sorted)
{
    SettingsOperation([Sorted](IniFile &ini) {
        ini.WriteBool(QStringLiteral("SETTINGS"), kAutoWordsAlphabetical, Sorted);
    });
}

void ReloadAutoWords(bool Sorted)
{
    const std::optional<QString> text = ReadAutoWordsFile();
    if (!text)
        return;
    if (App.ComboBox1)
        App.ComboBox1->setSorted(Sorted);
    App.action(ActionId::Action_Insert_AutoWords)->setEnabled(true);
    FillAutoWordPicker(*text);
}
