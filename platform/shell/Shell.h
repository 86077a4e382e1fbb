#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Starting documents, folders, web pages and programs through the desktop.
// Child processes always get an argument list, never a shell command line.

// What the desktop is asked to do. The real one talks to the desktop; tests
// install a recorder.
class ShellBackend
{
public:
    virtual ~ShellBackend() = default;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // The file manager's properties window for PATH; false when no file
    // manager answered.
    virtual bool showItemProperties(const QString &path) = 0;
};

// Replaces the backend (nullptr restores the desktop's); not owned.
void SetShellBackend(ShellBackend *backend);

// Opens a document, a folder or a web page with its associated program.
bool ShellOpen(const QString &pathOrUrl);

// Shows the properties of FILE; when no file manager answers, a small
// notice of our own says so through NOTICE.
void ShellShowProperties(const QString &file, const std::function<void(const QString &)> &notice);

// One entry of the utilities folder.
struct UtilityEntry
{
    QString caption; // the file name without its extension
    QString path; // full path
};

// The entries of FOLDER that become Tools > Utilities items: every "*.exe",
// "*.lnk", "*.url", "*.desktop" and every executable file (hidden ones too,
// never folders), sorted without regard to case.
QList<UtilityEntry> ListUtilities(const QString &folder);

// Starts a utilities entry: an executable directly, without arguments and
// without waiting; a desktop entry by its Exec line without field codes; a
// ".url" file by its URL= line; anything else through ShellOpen.
bool ShellRunEntry(const QString &path);

// The argument list of a desktop entry's Exec value by the desktop-entry
// quoting rules, with the field codes (%f, %U, ...) dropped and "%%" kept
// as "%".
QStringList SplitExecLine(const QString &exec);
