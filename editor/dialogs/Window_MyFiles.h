#pragma once

#include "editor/dialogs/FileSlotDialog.h"
#include "platform/dialogs/FileDialogs.h"

// The "My files" window: twelve slots in the user's own order.
class TForm_MyFiles : public FileSlotDialog
{
    Q_OBJECT

public:
    explicit TForm_MyFiles(QWidget *parent = nullptr);

    QPushButton *Button2 = nullptr; // "&Add..."
    QPushButton *Button3 = nullptr; // "D&elete"
    QAction *AddCurrent = nullptr; // "&Add current file"
    QAction *Action_Up = nullptr; // "Move &up"
    QAction *Action_Down = nullptr; // "Move &Down"
    FileDialog OpenDialog1 {FileDialog::Open}; // "Add File"

    void FormCreate();
    void Button2Click();
    void Button3Click();
    void AddCurrentExecute();
    void Action_UpExecute();
    void Action_DownExecute();
    void UpdateButtons() override;
    void OpenEntry(const QString &path, bool fromMenu) override;

protected:
    void FormShow() override;

private:
    // Add and Add current file: the overwrite question, then PATH (asked
    // for only when it is needed) into the current slot.
    void putInSlot(const std::function<QString()> &path);
    void move(int step);
};

extern TForm_MyFiles *Form_MyFiles;

void LoadMyFiles();
void SaveMyFiles();
void RefreshMyFilesNames();
// Opens a slot's file: PATH, or the current slot's when PATH is empty.
void OpenMyFilesEntry(const QString &path, bool fromMenu);
