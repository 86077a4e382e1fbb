#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

// A file dialog that keeps its settings between showings: the title, the
// filter as "Name|mask;mask|Name|mask" pairs, the chosen filter (counted
// from 1), the default extension, the initial folder and the file name.
// Each showing builds Qt's own (non-native) file dialog from them, so the
// file-name box can be read and rewritten while the dialog is open.
class FileDialog
{
public:
    enum Kind { Open, Save };

    explicit FileDialog(Kind kind)
        : kind_(kind)
    { }

    Kind kind() const { return kind_; }

    QString Title;
    QString Filter;
    int FilterIndex = 1;
    QString DefaultExt; // ".rtf", "*.rtf" and "rtf" all mean "rtf"
    QString InitialDir;
    QString FileName; // in: the proposed name or path; out: the chosen path

    // Runs while the dialog is open, each time the user picks another file
    // type (save dialogs only).
    std::function<void(QFileDialog *Dialog)> OnTypeChange;

    // Shows the dialog. True on OK, with FileName and FilterIndex set to the
    // choice; on Cancel both stay as they were.
    bool Execute(QWidget *Parent);

private:
    Kind kind_;
};

// Qt's name filters for FILTER: "Text Files (*.txt)|*.txt" gives
// "Text Files (*.txt) (*.txt)", shown as the name alone; masks separated
// by ";" become a space-separated list, and "*.*" matches every file.
QStringList QtNameFilters(const QString &Filter);

// The extension (without its dot) of file type INDEX (from 1) of FILTER:
// that of its first mask when the mask names one ("*.rtf"), else
// DEFAULTEXT's. A save dialog gives it to a name typed without one.
QString TypeExtension(const QString &Filter, int Index, const QString &DefaultExt);

// The Qt dialog for DIALOG's settings, with the type-change handler
// connected. Execute shows it; tests drive it directly.
std::unique_ptr<QFileDialog> CreateQtFileDialog(const FileDialog &Dialog, QWidget *Parent);

// The file-name box of an open Qt file dialog.
QString FileNameBoxText(QFileDialog *Dialog);
void SetFileNameBoxText(QFileDialog *Dialog, const QString &Text);
// The chosen file type of an open Qt file dialog, counted from 1.
int SelectedFilterIndex(QFileDialog *Dialog);

// Tests answer file dialogs through this instead of a person. While set,
// Execute calls it with the dialog (which it may change, FileName and
// FilterIndex in particular) and shows nothing; its result is Execute's.
using FileDialogAnswerer = std::function<bool(FileDialog &Dialog)>;
void SetFileDialogAnswerer(FileDialogAnswerer Answerer);
