/*
 * Turns a FileDialog's settings into a non-native QFileDialog and reads the choice back. The
 * pipe-separated filter string is parsed the same way twice: QtNameFilters gives the type list and
 * TypeExtension the suffix for one type. Both skip pairs with an empty name, so their counts
 * agree. In save dialogs the default suffix keeps following the chosen type. The file-name and
 * type boxes are found by Qt's own child object names, and a process-wide answerer, when set,
 * replaces the whole showing.
 */
#include "platform/dialogs/FileDialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

namespace {
FileDialogAnswerer &answerer()
{
    static FileDialogAnswerer a;
    return a;
}

// Strips at most one leading "*" and then at most one leading "."; "*.rtf", ".rtf" and "rtf" all
// give "rtf", and "*" gives an empty string.
QString bareExtension(QString ext)
{
    if (ext.startsWith(QLatin1Char('*')))
        ext.remove(0, 1);
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return ext;
}

QComboBox *typeBox(QFileDialog *dialog)
{
    // Looked up by the object name Qt's widget dialog gives its type combo; null when there is no
    // such child, and callers then fall back to QFileDialog's own calls.
    return dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
}

QLineEdit *nameBox(QFileDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}
} // namespace

QStringList QtNameFilters(const QString &Filter)
{
    QStringList result;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    // Steps through name and mask pairs; a pair with a blank name is skipped along with its masks,
    // so the result counts only named entries.
    for (int i = 0; i < parts.size(); i += 2) {
        const QString name = parts.at(i).trimmed();
        if (name.isEmpty())
            continue;
        QStringList masks;
        // A trailing name with no mask part gets an empty mask list, which ends as "*".
        const QString maskText = i + 1 < parts.size() ? parts.at(i + 1) : QString();
        for (QString mask : maskText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            mask = mask.trimmed();
            // Qt matches every file with "*"; blank and repeated masks are dropped.
            if (mask == QLatin1String("*.*"))
                mask = QStringLiteral("*");
            if (!mask.isEmpty() && !masks.contains(mask))
                masks.append(mask);
        }
        if (masks.isEmpty())
            masks.append(QStringLiteral("*"));
        // For example, "Text|*.txt;*.TXT|All|*.*" gives "Text (*.txt *.TXT)" and "All (*)".
        result.append(
            name + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return result;
}

QString TypeExtension(const QString &Filter, int Index, const QString &DefaultExt)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    int entry = 0;
    for (int i = 0; i < parts.size(); i += 2) {
        if (parts.at(i).trimmed().isEmpty())
            continue;
        // entry counts only named pairs, as QtNameFilters does, so Index 2 picks the second type
        // shown even when a blank pair comes before it.
        if (++entry != Index)
            continue;
        const QString masks = i + 1 < parts.size() ? parts.at(i + 1) : QString();
        // Only the first mask decides; "*.txt;*.log" gives "txt".
        const QString first = masks.split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0).trimmed();
        const QString ext = bareExtension(first);
        // "*.rtf" names a type; "*" and "*.*" name none.
        const bool named = first.startsWith(QLatin1String("*.")) && !ext.isEmpty()
            && !ext.contains(QLatin1Char('*')) && !ext.contains(QLatin1Char('?'));
        return named ? ext : bareExtension(DefaultExt);
    }
    // An Index below 1 or past the last named type matches nothing and also gets DefaultExt's
    // extension.
    return bareExtension(DefaultExt);
}

std::unique_ptr<QFileDialog> CreateQtFileDialog(const FileDialog &Dialog, QWidget *Parent)
{
    auto dialog = std::make_unique<QFileDialog>(Parent, Dialog.Title);
    // Non-native, so the file-name and type boxes exist as child widgets that typeBox and nameBox
    // can find.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setOption(QFileDialog::ReadOnly, false);
    dialog->setSizeGripEnabled(true);
    if (Dialog.kind() == FileDialog::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    const QStringList filters = QtNameFilters(Dialog.Filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // FilterIndex counts from 1 and is clamped into range, so 0 picks the first type and a
        // value that is too large picks the last.
        dialog->selectNameFilter(filters.value(qBound(1, Dialog.FilterIndex, filters.size()) - 1));
    }
    // An open dialog uses DefaultExt alone; a save dialog starts with the extension of the type
    // selected above.
    dialog->setDefaultSuffix(Dialog.kind() == FileDialog::Save
            ? TypeExtension(Dialog.Filter, Dialog.FilterIndex, Dialog.DefaultExt)
            : bareExtension(Dialog.DefaultExt));
    if (!Dialog.InitialDir.isEmpty())
        dialog->setDirectory(Dialog.InitialDir);
    if (!Dialog.FileName.isEmpty())
        dialog->selectFile(Dialog.FileName);
    if (Dialog.kind() == FileDialog::Save) {
        // A name typed without an extension gets that of the type it is
        // saved as.
        QFileDialog *raw = dialog.get();
        // Copies, so the handler holds no reference to Dialog.
        const QString filter = Dialog.Filter;
        const QString fallback = Dialog.DefaultExt;
        const auto follow = [raw, filter, fallback] {
            raw->setDefaultSuffix(TypeExtension(filter, SelectedFilterIndex(raw), fallback));
        };
        // Follows the combo's index when the combo is found, otherwise the dialog's filterSelected
        // signal.
        if (QComboBox *types = typeBox(raw))
            QObject::connect(types, &QComboBox::currentIndexChanged, raw, follow);
        else
            QObject::connect(raw, &QFileDialog::filterSelected, raw, follow);
    }
    if (Dialog.kind() == FileDialog::Save && Dialog.OnTypeChange) {
        QFileDialog *raw = dialog.get();
        // The combo's activated signal fires when the user picks an entry, not when code sets the
        // index, so the handler sees only the user's type changes.
        const auto handler = Dialog.OnTypeChange;
        // After the dialog's own handling of the choice, which runs first.
        if (QComboBox *types = typeBox(raw))
            QObject::connect(types, &QComboBox::activated, raw, [raw, handler] { handler(raw); });
        else
            QObject::connect(
                raw, &QFileDialog::filterSelected, raw, [raw, handler] { handler(raw); });
    }
    return dialog;
}

QString FileNameBoxText(QFileDialog *Dialog)
{
    if (QLineEdit *box = nameBox(Dialog))
        return box->text();
    return QString();
}

void SetFileNameBoxText(QFileDialog *Dialog, const QString &Text)
{
    if (QLineEdit *box = nameBox(Dialog))
        box->setText(Text);
    else
        Dialog->selectFile(Text);
}

int SelectedFilterIndex(QFileDialog *Dialog)
{
    // The combo's index is 0-based, hence the +1; without the combo, the selected filter's
    // position in the list is used, giving 0 when it is not found.
    if (QComboBox *box = typeBox(Dialog))
        return box->currentIndex() + 1;
    return static_cast<int>(Dialog->nameFilters().indexOf(Dialog->selectedNameFilter())) + 1;
}

bool FileDialog::Execute(QWidget *Parent)
{
    // A set answerer stands in for the whole showing, and no Qt dialog is built.
    if (answerer())
        return answerer()(*this);
    const std::unique_ptr<QFileDialog> dialog = CreateQtFileDialog(*this, Parent);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog->selectedFiles();
    // An accepted dialog with no selected file counts as Cancel and leaves FileName unchanged.
    if (chosen.isEmpty())
        return false;
    FileName = chosen.first();
    // With no filter there is no type list, so FilterIndex keeps its value.
    if (!Filter.isEmpty())
        FilterIndex = SelectedFilterIndex(dialog.get());
    return true;
}

void SetFileDialogAnswerer(FileDialogAnswerer Answerer)
{
    answerer() = std::move(Answerer);
}
