#include "editor/dialogs/Window_RecentFiles.h"

#include "editor/core/FileSlotList.h"
#include "editor/core/Global.h"
#include "editor/core/Tools_File.h"

#include <QListWidget>
#include <QVBoxLayout>

TForm_RecentFiles *Form_RecentFiles = nullptr;

namespace {
const QString kPrefix = QStringLiteral("Recent file ");

QStringList slotsOf(const QListWidget *list)
{
    QStringList slots;
    for (int i = 0; i < list->count(); ++i)
        slots << list->item(i)->text();
    return slots;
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

TForm_RecentFiles::TForm_RecentFiles(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_RecentFiles"), QStringLiteral("Recent files"), parent)
{
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListBox2);
    resize(322, 209);
    Form_RecentFiles = this;
    FormCreate();
}

void TForm_RecentFiles::FormCreate()
{
    LoadRecentFiles();
}

void LoadRecentFiles()
{
    if (Form_RecentFiles)
        setRows(Form_RecentFiles->ListBox1, FileSlotList::Load(kPrefix));
}

void SaveRecentFiles()
{
    if (Form_RecentFiles)
        FileSlotList::Save(kPrefix, slotsOf(Form_RecentFiles->ListBox1));
}

void RefreshRecentFilesNames()
{
    if (!Form_RecentFiles)
        return;
    QStringList names;
    for (const QString &path : slotsOf(Form_RecentFiles->ListBox1))
        names << FileSlotList::NameOf(path);
    setRows(Form_RecentFiles->ListBox2, names);
}

void OpenRecentFilesEntry(const QString &path, bool)
{
    QString file = path;
    if (file.isEmpty() && Form_RecentFiles) {
        const int row = Form_RecentFiles->ListBox2->currentRow();
        if (row >= 0 && row < Form_RecentFiles->ListBox1->count())
            file = Form_RecentFiles->ListBox1->item(row)->text();
    }
    if (file.isEmpty())
        return;
    AskSaveChanges();
    LoadDocument(file);
}

void AddToRecentFiles()
{
    if (!Form_RecentFiles)
        return;
    setRows(Form_RecentFiles->ListBox1,
        FileSlotList::AddToTop(slotsOf(Form_RecentFiles->ListBox1), DocumentFileName));
    SaveRecentFiles();
    RefreshRecentFilesNames();
}
