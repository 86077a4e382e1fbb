#pragma once

#include "editor/dialogs/EditorDialog.h"

#include <QStringList>

class QListWidget;

// The window of a list of twelve file slots ("My files", "Recent files"):
// ListBox1 (hidden) holds the full paths, ListBox2 shows their file names.
// The slots are kept in the settings file under "<prefix>01".."<prefix>12".
class FileSlotDialog : public EditorDialog
{
    Q_OBJECT

public:
    FileSlotDialog(
        const QString &name, const QString &caption, const QString &prefix, QWidget *parent);

    QListWidget *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr;

    QStringList slotPaths() const;
    void setSlotPaths(const QStringList &paths);
    void loadSlots();
    void saveSlots() const;
    void refreshNames();
    // PATH, or the full path of the selected row when PATH is empty.
    QString entryPath(const QString &path) const;

private:
    QString prefix_;
};

// Opens a slot's file after the save question.
void OpenFileSlotEntry(const FileSlotDialog *form, const QString &path);
