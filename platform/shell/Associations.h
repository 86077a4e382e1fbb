#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// File associations with the desktop, per user, by the freedesktop
// conventions: one desktop entry per file type in the user's applications
// folder, the default application of a MIME type in the user's
// mimeapps.list, and the previous default kept in a backup file of our own
// until the association is removed.

// --- Rules (pure) -------------------------------------------------------------

// ARG as one quoted argument of an Exec value: in double quotes, with '"',
// '`', '$' and '\' escaped by a backslash and '%' doubled, so no character
// of ARG can change the command.
QString QuoteExecArgument(const QString &arg);
// A value as written in a desktop entry: '\' doubled, newline, tab and
// carriage return as "\n", "\t" and "\r".
QString EscapeDesktopValue(const QString &value);
// The reverse of EscapeDesktopValue ("\s" is a space too).
QString UnescapeDesktopValue(const QString &value);
// The unescaped program (first argument) of an Exec value as it stands in
// the file; empty when there is none.
QString ExecProgram(const QString &fileValue);

// The value of KEY in the "[Default Applications]" group of a mimeapps.list
// text; nullopt when the group or the key is missing.
std::optional<QString> DefaultApplication(const QByteArray &text, const QString &key);
// TEXT with only the line of KEY in "[Default Applications]" changed: set
// to VALUE (replaced in place, else added after the group's last entry, else
// with a new group at the end), or removed when VALUE is nullopt; a group
// left without any line is removed with it. Every other byte is kept.
QByteArray SetDefaultApplication(
    const QByteArray &text, const QString &key, const std::optional<QString> &value);
// The first desktop id of a default-application value ("a.desktop;b;").
QString FirstDesktopId(const QString &value);

// The desktop entry text of a file type: Open with "%f", a Print action
// with "-p", for MIMETYPE.
QByteArray FileTypeEntryText(
    const QString &typeName, const QString &mimeType, const QString &programPath);
// The desktop entry text of CAPTION for every file.
QByteArray AllFilesEntryText(const QString &caption, const QString &programPath);
// The Exec value of the "[Desktop Entry]" group of a desktop entry text.
QString DesktopEntryExec(const QByteArray &text);

// "Talvero RTF-File" -> "talvero-rtf-file.desktop".
QString DesktopIdForName(const QString &name);
// ".rtf" -> "application/rtf", ".txt" -> "text/plain", any other extension
// by the MIME database.
QString MimeTypeForExtension(const QString &extension);

// Whether a desktop entry can start the program at PROGRAMPATH. A "%" in
// the path cannot be written so that the desktop finds the program: the
// desktop looks for the program before it reads the field codes.
bool DesktopEntryCanStart(const QString &programPath);

// --- Files ------------------------------------------------------------------
// Failures to write or delete raise a std::runtime_error with the message.

QString DataFolder(); // $XDG_DATA_HOME
QString ApplicationsFolder(); // $XDG_DATA_HOME/applications
QString MimeAppsFile(); // $XDG_CONFIG_HOME/mimeapps.list
QString AssociationBackupFile(); // $XDG_CONFIG_HOME/Talvero/mimeapps-backup.list

// The current default desktop id for the MIME type (first of the list).
QString CurrentDefaultApplication(const QString &mimeType);

// Makes TYPENAME's desktop entry (for PROGRAMPATH) the default of
// EXTENSION's MIME type. The previous default, unless it is one of OWNIDS,
// is kept in the backup file: the user's latest choice replaces an older
// backup. A PROGRAMPATH that no desktop entry can start is refused (a
// std::runtime_error that says so) before anything is written.
void AssociateFileType(const QString &extension, const QString &typeName,
    const QString &programPath, const QStringList &ownIds);
// When the default of EXTENSION's MIME type is one of OWNIDS: restores the
// backed-up default (or removes the line), drops the backup and deletes
// TYPENAME's desktop entry. Otherwise nothing changes.
void UnassociateFileType(
    const QString &extension, const QString &typeName, const QStringList &ownIds);
// Removes all of TYPENAME's association, whatever the current default:
// when the default is one of OWNIDS the backed-up default is restored (or
// the line removed); our ids are dropped from another program's default
// list; the backup and TYPENAME's desktop entry are deleted.
void RemoveFileTypeAssociation(
    const QString &extension, const QString &typeName, const QStringList &ownIds);
// Writes or deletes the desktop entry CAPTION offered for every file (a
// PROGRAMPATH that no desktop entry can start is refused, as above).
void AddAllFilesEntry(const QString &caption, const QString &programPath);
void RemoveAllFilesEntry(const QString &caption);
// True when TYPENAME's desktop entry opens files with PROGRAMPATH.
bool FileTypeEntryRuns(const QString &typeName, const QString &programPath);
// Every entry written names the programs' icon, which writing an entry
// installs below DataFolder() (icons/hicolor); this removes it again.
void RemoveDesktopIcon();
// Runs update-desktop-database on the applications folder when present.
void NotifyDesktopAssociationsChanged();
