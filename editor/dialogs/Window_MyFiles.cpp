#include "editor/dialogs/Window_MyFiles.h"

#include "editor/core/FileSlotList.h"
#include "editor/core/Global.h"
#include "editor/core/Tools_File.h"

#include <QListWidget>
#include <QVBoxLayout>

TForm_MyFiles *Form_MyFiles = nullptr;

namespace {
const QString kPrefix = QStringLiteral("My file ");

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

TForm_MyFiles::TForm_MyFiles(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_MyFiles"), QStringLiteral("My files"), parent)
{
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListBox2);
    resize(322, 209);
    Form_MyFiles = this;
    FormCreate();
}

void TForm_MyFiles::FormCreate()
{
    LoadMyFiles();
}

void LoadMyFiles()
{
    if (Form_MyFiles)
        setRows(Form_MyFiles->ListBox1, FileSlotList::Load(kPrefix));
}

void SaveMyFiles()
{
    if (Form_MyFiles)
        FileSlotList::Save(kPrefix, slotsOf(Form_MyFiles->ListBox1));
}

void RefreshMyFilesNames()
{
    if (!Form_MyFiles)
        return;
    QStringList names;
    for (const QString &path : slotsOf(Form_MyFiles->ListBox1))
        names << FileSlotList::NameOf(path);
    setRows(Form_MyFiles->ListBox2, names);
}

void OpenMyFilesEntry(const QString &path, bool)
{
    QString file = path;
    if (file.isEmpty() && Form_MyFiles) {
        const int row = Form_MyFiles->ListBox2->currentRow();
        if (row >= 0 && row < Form_MyFiles->ListBox1->count())
            file = Form_MyFiles->ListBox1->item(row)->text();
    }
    if (file.isEmpty())
        return;
    AskSaveChanges();
    LoadDocument(file);
}
