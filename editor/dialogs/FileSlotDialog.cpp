#include "editor/dialogs/FileSlotDialog.h"

#include "editor/core/FileSlotList.h"
#include "editor/core/Tools_File.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {
QStringList rowsOf(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

void setRows(QListWidget *list, const QStringList &rows)
{
    const int selected = list->currentRow();
    list->clear();
    list->addItems(rows);
    if (selected >= 0 && selected < list->count())
        list->setCurrentRow(selected);
}
} // namespace

FileSlotDialog::FileSlotDialog(
    const QString &name, const QString &caption, const QString &prefix, QWidget *parent)
    : EditorDialog(name, caption, parent)
    , prefix_(prefix)
{
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListBox2);
    resize(322, 209);
}

QStringList FileSlotDialog::slotPaths() const
{
    return rowsOf(ListBox1);
}

void FileSlotDialog::setSlotPaths(const QStringList &paths)
{
    setRows(ListBox1, paths);
}

void FileSlotDialog::loadSlots()
{
    setSlotPaths(FileSlotList::Load(prefix_));
}

void FileSlotDialog::saveSlots() const
{
    FileSlotList::Save(prefix_, slotPaths());
}

void FileSlotDialog::refreshNames()
{
    QStringList names;
    for (const QString &path : slotPaths())
        names << FileSlotList::NameOf(path);
    setRows(ListBox2, names);
}

QString FileSlotDialog::entryPath(const QString &path) const
{
    if (!path.isEmpty())
        return path;
    const int row = ListBox2->currentRow();
    return row >= 0 && row < ListBox1->count() ? ListBox1->item(row)->text() : QString();
}

void OpenFileSlotEntry(const FileSlotDialog *form, const QString &path)
{
    const QString file = form ? form->entryPath(path) : path;
    if (file.isEmpty())
        return;
    AskSaveChanges();
    LoadDocument(file);
}
