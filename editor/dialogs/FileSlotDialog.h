#pragma once

#include "editor/dialogs/EditorDialog.h"

#include <QStringList>

class QAction;
class QListWidget;
class QMenu;
class QPushButton;

// The window of a list of twelve file slots ("My files", "Recent files"):
// ListBox1 (hidden) holds the full paths, ListBox2 shows their file names.
// The slots are kept in the settings file under "<prefix>01".."<prefix>12".
class FileSlotDialog : public EditorDialog
{
    Q_OBJECT

public:
    FileSlotDialog(const QString &name, const QString &caption, const QString &prefix,
        const QKeySequence &closeKey, QWidget *parent);

    QListWidget *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr;
    QPushButton *Button1 = nullptr; // "Ope&n"
    QMenu *PopupMenu1 = nullptr;
    QAction *FileInfo_Ctrl_I = nullptr; // "&Show full path"
    QAction *Close_Key = nullptr; // F7 or F8
    QAction *Close_Esc = nullptr;

    // The slot (1..12) of the row last selected.
    int CurrentSlot = 1;

    QStringList slotPaths() const;
    void setSlotPaths(const QStringList &paths);
    void loadSlots();
    void saveSlots() const;
    void refreshNames();
    // The full path of the current slot.
    QString currentPath() const;
    // A used row shows a file name; a free one shows nothing.
    bool currentRowUsed() const;
    // Sets the current slot's path, refreshes the names and writes the list.
    void setCurrentPath(const QString &path);

    void ListBox2Click();
    void ListBox2DblClick();
    void PopupMenu1Popup();
    void FileInfo_Ctrl_IExecute();
    // The buttons' enabled and default states for the current row.
    virtual void UpdateButtons() = 0;
    // Opens a slot's file: PATH from the menu, or the current slot's.
    virtual void OpenEntry(const QString &path, bool fromMenu) = 0;

protected:
    void FormShow() override;
    QPushButton *makeButton(const char *name, const QString &caption, int left);
    QAction *makeAction(const char *name, const QString &caption, const QKeySequence &key);

private:
    QString prefix_;
};

// Opens a slot's file after the save question: PATH when FROMMENU, else the
// current slot's of FORM. A file that exists closes FORM and is loaded; a
// missing one is reported and stays in its list.
void OpenFileSlotEntry(FileSlotDialog *form, const QString &path, bool fromMenu);
