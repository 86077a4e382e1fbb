/*
 * Sets up desktop file associations in the XDG manner. It writes .desktop entries into the
 * applications folder and edits the [Default Applications] group of the user's mimeapps.list. Any
 * default that is not one of the program's own ids is kept in a backup list, so a later
 * unassociation can restore it. Editing is done line by line: the text is split into lines that
 * keep their endings, the group and key are found by scans, and lines are replaced, inserted or
 * removed before joining. Lines that are not touched therefore keep their bytes, comments and line
 * ends. A failure to write or delete a file throws std::runtime_error through fail().
 */
#include "platform/shell/Associations.h"

#include "platform/appicon/AppIcon.h"
#include "platform/core/AtomicFile.h"
#include "platform/shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

namespace {
// Matched against a line only after its line end and surrounding spaces are removed.
const QByteArray kDefaultGroup = QByteArrayLiteral("[Default Applications]");

// Lines of TEXT, each with its own line end.
QList<QByteArray> splitLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    int start = 0;
    while (start < text.size()) {
        const int end = text.indexOf('\n', start);
        const int next = end < 0 ? text.size() : end + 1;
        lines << text.mid(start, next - start);
        start = next;
    }
    return lines;
}

// Strips any mix of trailing CR and LF bytes, so both "\r\n" and "\n" endings are removed.
QByteArray lineBody(const QByteArray &line)
{
    QByteArray body = line;
    while (body.endsWith('\n') || body.endsWith('\r'))
        body.chop(1);
    return body;
}

// Any line whose trimmed body starts with '[' counts as a header, whatever follows.
bool isGroupHeader(const QByteArray &line)
{
    return lineBody(line).trimmed().startsWith('[');
}

bool isBlankOrComment(const QByteArray &line)
{
    const QByteArray t = lineBody(line).trimmed();
    return t.isEmpty() || t.startsWith('#');
}

// Gives the trimmed text before the first '=', so "  a = b " gives "a". Lines without '=',
// comments and headers give nullopt.
std::optional<QByteArray> lineKey(const QByteArray &line)
{
    const QByteArray body = lineBody(line);
    const int eq = body.indexOf('=');
    if (eq < 0 || isBlankOrComment(line) || isGroupHeader(line))
        return std::nullopt;
    return body.left(eq).trimmed();
}

struct GroupSpan
{
    int header = -1; // index of the header line, -1 when missing
    int end = -1; // one past the group's last line
};

// Finds the first line that equals HEADER exactly and ends the span at the next header. When
// HEADER is missing, header stays -1 and end is the line count.
GroupSpan findGroup(const QList<QByteArray> &lines, const QByteArray &header)
{
    GroupSpan span;
    for (int i = 0; i < lines.size(); ++i) {
        if (span.header < 0) {
            if (lineBody(lines.at(i)).trimmed() == header)
                span.header = i;
        } else if (isGroupHeader(lines.at(i))) {
            span.end = i;
            return span;
        }
    }
    span.end = lines.size();
    return span;
}

// Returns the first matching line only; a later duplicate of the key is never seen.
int findKey(const QList<QByteArray> &lines, const GroupSpan &span, const QByteArray &key)
{
    if (span.header < 0)
        return -1;
    for (int i = span.header + 1; i < span.end; ++i) {
        if (lineKey(lines.at(i)) == key)
            return i;
    }
    return -1;
}

// Gives the line's own ending: "\r\n", "\n", or empty for a last line without one.
QByteArray lineEnd(const QByteArray &line)
{
    return line.mid(lineBody(line).size());
}

// A missing or unreadable file reads as empty, just like an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toLocal8Bit().toStdString());
}

// Replaces PATH as a whole or not at all.
void writeAtomically(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString reason;
    if (!WriteFileAtomically(path, data, &reason))
        fail(QStringLiteral("Failed to set data for '%1'").arg(QDir::toNativeSeparators(path)));
}

// A file that does not exist is not an error.
void removeFile(const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        fail(QStringLiteral("Failed to delete '%1'").arg(QDir::toNativeSeparators(path)));
}

// Writes TEXT to PATH, or removes PATH when TEXT is empty.
void storeOrRemove(const QString &path, const QByteArray &text)
{
    if (text.isEmpty())
        removeFile(path);
    else
        writeAtomically(path, text);
}

QString entryPath(const QString &name)
{
    return ApplicationsFolder() + QLatin1Char('/') + DesktopIdForName(name);
}

// The path is quoted by the Exec rules first and then escaped as a desktop string value. The tail,
// such as " %f", is added after that escaping.
QString execLine(const QString &programPath, const QString &tail)
{
    return EscapeDesktopValue(QuoteExecArgument(programPath)) + tail;
}

void checkCanStart(const QString &programPath)
{
    if (!DesktopEntryCanStart(programPath))
        fail(QStringLiteral("Talvero cannot be associated with files from \"%1\": the desktop "
                            "cannot start a program whose path holds a \"%\". Move the "
                            "program folder to a path without it.")
                 .arg(QDir::toNativeSeparators(programPath)));
}

// Keeps the backup of MIME's default equal to PREVIOUS, the default before
// ours (nullopt: there was none).
void backUpDefault(const QString &mime, const std::optional<QString> &previous)
{
    // The backup is rewritten only when it disagrees with PREVIOUS.
    const QByteArray backup = readAll(AssociationBackupFile());
    if (DefaultApplication(backup, mime) == previous)
        return;
    // Clearing the only entry empties the text, which deletes the backup file; rmdir then removes
    // the folder, and it can succeed only on an empty folder.
    storeOrRemove(AssociationBackupFile(), SetDefaultApplication(backup, mime, previous));
    if (!QFileInfo::exists(AssociationBackupFile()))
        QDir().rmdir(QFileInfo(AssociationBackupFile()).absolutePath());
}

// VALUE (a list of desktop ids) without any of IDS, unchanged when it holds
// none of them; nullopt when nothing is left.
std::optional<QString> withoutIds(const QString &value, const QStringList &ids)
{
    // Ids are compared and kept trimmed, and the result ends in ';'. For example,
    // "a.desktop;ours.desktop;" without ours.desktop gives "a.desktop;". When nothing matches,
    // VALUE comes back exactly as given.
    QStringList kept;
    bool dropped = false;
    for (const QString &id : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (ids.contains(id.trimmed()))
            dropped = true;
        else
            kept << id.trimmed();
    }
    if (!dropped)
        return value;
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(QLatin1Char(';')) + QLatin1Char(';');
}
} // namespace

// The only test is whether the path contains a '%'.
bool DesktopEntryCanStart(const QString &programPath)
{
    return !programPath.contains(QLatin1Char('%'));
}

// Wraps the path in double quotes, puts a backslash before " ` $ and \, and doubles '%'. For
// example, /opt/a$b becomes "/opt/a\$b".
QString QuoteExecArgument(const QString &arg)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// A second escaping layer on top of the Exec quoting: the backslash added by QuoteExecArgument is
// doubled, so "/opt/a\$b" is stored as "/opt/a\\$b".
QString EscapeDesktopValue(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// \s becomes a space. An unknown escape keeps both its backslash and its character, and a lone
// backslash at the end stays as it is.
QString UnescapeDesktopValue(const QString &value)
{
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (n == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (n == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (n == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\') + QString(n);
    }
    return out;
}

// Undoes the string escaping, splits the Exec line into arguments and returns the first one, or an
// empty string when there are none.
QString ExecProgram(const QString &fileValue)
{
    const QStringList args = SplitExecLine(UnescapeDesktopValue(fileValue));
    return args.isEmpty() ? QString() : args.first();
}

// Gives the trimmed text after the key's first '='. A key present with an empty value gives an
// empty string; a missing group or key gives nullopt.
std::optional<QString> DefaultApplication(const QByteArray &text, const QString &key)
{
    const QList<QByteArray> lines = splitLines(text);
    const int at = findKey(lines, findGroup(lines, kDefaultGroup), key.toUtf8());
    if (at < 0)
        return std::nullopt;
    const QByteArray body = lineBody(lines.at(at));
    return QString::fromUtf8(body.mid(body.indexOf('=') + 1).trimmed());
}

QByteArray SetDefaultApplication(
    const QByteArray &text, const QString &key, const std::optional<QString> &value)
{
    QList<QByteArray> lines = splitLines(text);
    const GroupSpan span = findGroup(lines, kDefaultGroup);
    const QByteArray k = key.toUtf8();
    const int at = findKey(lines, span, k);
    if (value) {
        const QByteArray line = k + '=' + value->toUtf8();
        // The key line is replaced while keeping the old line's ending.
        if (at >= 0) {
            lines[at] = line + lineEnd(lines.at(at));
        } else if (span.header >= 0) {
            // Inserts after the group's last line that is neither blank nor a comment, so a blank
            // line that separates groups stays below. In a group with only its header, the new
            // line goes right after the header.
            int last = span.end - 1;
            while (last > span.header && isBlankOrComment(lines.at(last)))
                --last;
            // The line before the insertion must end in a newline, or the two lines would merge.
            if (!lines.at(last).endsWith('\n'))
                lines[last] += '\n';
            lines.insert(last + 1, line + '\n');
        } else {
            // Without the group, it is appended at the end of the text together with the new line.
            if (!lines.isEmpty() && !lines.last().endsWith('\n'))
                lines.last() += '\n';
            lines << kDefaultGroup + '\n' << line + '\n';
        }
    } else if (at >= 0) {
        lines.removeAt(at);
        // The group held only the removed key exactly when end - 1 equals header + 1. The header
        // comes before the key, so its index is not changed by the removal. Removing a key that is
        // absent leaves the text unchanged.
        if (span.end - 1 == span.header + 1)
            lines.removeAt(span.header); // the group held only this line
    }
    return lines.join();
}

// Gives the trimmed text before the first ';', or an empty string for an empty value.
QString FirstDesktopId(const QString &value)
{
    return value.section(QLatin1Char(';'), 0, 0).trimmed();
}

// The entry is hidden from menus, opens one file through %f, and has a Print action that adds -p
// after it.
QByteArray FileTypeEntryText(
    const QString &typeName, const QString &mimeType, const QString &programPath)
{
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Talvero\n")
        + QStringLiteral("Icon=") + AppIconName() + QLatin1Char('\n')
        + QStringLiteral("Comment=") + EscapeDesktopValue(typeName) + QLatin1Char('\n')
        + QStringLiteral("Exec=") + execLine(programPath, QStringLiteral(" %f")) + QLatin1Char('\n')
        + QStringLiteral("MimeType=") + mimeType + QStringLiteral(";\n")
        + QStringLiteral("NoDisplay=true\n"
                         "Actions=Print;\n"
                         "\n"
                         "[Desktop Action Print]\n"
                         "Name=Print...\n")
        + QStringLiteral("Exec=") + execLine(programPath, QStringLiteral(" %f -p"))
        + QLatin1Char('\n');
    return text.toUtf8();
}

// Registers for application/octet-stream, so the entry can be offered for files of any type.
QByteArray AllFilesEntryText(const QString &caption, const QString &programPath)
{
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n")
        + QStringLiteral("Name=") + EscapeDesktopValue(caption) + QLatin1Char('\n')
        + QStringLiteral("Icon=") + AppIconName() + QLatin1Char('\n')
        + QStringLiteral("Exec=") + execLine(programPath, QStringLiteral(" %f")) + QLatin1Char('\n')
        + QStringLiteral("MimeType=application/octet-stream;\n"
                         "NoDisplay=true\n");
    return text.toUtf8();
}

// Reads Exec only from the [Desktop Entry] group, not from the Print action. The value is returned
// still escaped.
QString DesktopEntryExec(const QByteArray &text)
{
    const QList<QByteArray> lines = splitLines(text);
    const GroupSpan span = findGroup(lines, QByteArrayLiteral("[Desktop Entry]"));
    const int at = findKey(lines, span, QByteArrayLiteral("Exec"));
    if (at < 0)
        return {};
    const QByteArray body = lineBody(lines.at(at));
    return QString::fromUtf8(body.mid(body.indexOf('=') + 1).trimmed());
}

// Lower-cases the name and turns only spaces into hyphens, so "Rich Text" gives
// "rich-text.desktop".
QString DesktopIdForName(const QString &name)
{
    QString id = name.toLower();
    id.replace(QLatin1Char(' '), QLatin1Char('-'));
    return id + QStringLiteral(".desktop");
}

// EXTENSION includes its dot. Types other than the two fixed ones come from Qt's MIME database,
// matched by extension on the name "file" plus EXTENSION.
QString MimeTypeForExtension(const QString &extension)
{
    if (extension == QLatin1String(".rtf"))
        return QStringLiteral("application/rtf");
    if (extension == QLatin1String(".txt"))
        return QStringLiteral("text/plain");
    return QMimeDatabase()
        .mimeTypeForFile(QStringLiteral("file") + extension, QMimeDatabase::MatchExtension)
        .name();
}

QString DataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void RemoveDesktopIcon()
{
    RemoveAppIcon(DataFolder());
}

QString ApplicationsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
}

QString MimeAppsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/mimeapps.list");
}

QString AssociationBackupFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Talvero/mimeapps-backup.list");
}

// Gives an empty string when mimeapps.list has no default for the type.
QString CurrentDefaultApplication(const QString &mimeType)
{
    return FirstDesktopId(
        DefaultApplication(readAll(MimeAppsFile()), mimeType).value_or(QString()));
}

// The steps run in this order: check the path, back up the old default, install the icon and write
// the entry, then change the default. The default is thus only set to an entry that already
// exists. The new value is this program's id alone and replaces any list, and mimeapps.list is
// written only when it changes.
void AssociateFileType(const QString &extension, const QString &typeName,
    const QString &programPath, const QStringList &ownIds)
{
    checkCanStart(programPath);
    const QString mime = MimeTypeForExtension(extension);
    const QByteArray apps = readAll(MimeAppsFile());
    const std::optional<QString> previous = DefaultApplication(apps, mime);
    // A default that is not ours is what the user chose last: it replaces
    // whatever an earlier association kept.
    if (!previous || !ownIds.contains(FirstDesktopId(*previous)))
        backUpDefault(mime, previous);
    InstallAppIcon(DataFolder());
    writeAtomically(entryPath(typeName), FileTypeEntryText(typeName, mime, programPath));
    const QString id = DesktopIdForName(typeName);
    const QByteArray changed = SetDefaultApplication(apps, mime, id + QLatin1Char(';'));
    if (changed != apps)
        writeAtomically(MimeAppsFile(), changed);
}

// Does nothing, not even removing the entry file, unless the first default id is one of OWNIDS. In
// that case the backed-up default is restored, or the key is removed when there is no backup. A
// mimeapps.list left empty is deleted.
void UnassociateFileType(
    const QString &extension, const QString &typeName, const QStringList &ownIds)
{
    const QString mime = MimeTypeForExtension(extension);
    const QByteArray apps = readAll(MimeAppsFile());
    const std::optional<QString> current = DefaultApplication(apps, mime);
    if (!current || !ownIds.contains(FirstDesktopId(*current)))
        return;
    const QByteArray backup = readAll(AssociationBackupFile());
    storeOrRemove(
        MimeAppsFile(), SetDefaultApplication(apps, mime, DefaultApplication(backup, mime)));
    if (DefaultApplication(backup, mime)) {
        storeOrRemove(AssociationBackupFile(), SetDefaultApplication(backup, mime, std::nullopt));
        // The folder holds nothing but the backup; it goes once empty.
        QDir().rmdir(QFileInfo(AssociationBackupFile()).absolutePath());
    }
    removeFile(entryPath(typeName));
}

// Unlike UnassociateFileType, this acts even when the program is not the first default. In that
// case its ids are only removed from the list. In every case the backup entry is cleared and the
// entry file is removed.
void RemoveFileTypeAssociation(
    const QString &extension, const QString &typeName, const QStringList &ownIds)
{
    const QString mime = MimeTypeForExtension(extension);
    const QByteArray apps = readAll(MimeAppsFile());
    const QByteArray backup = readAll(AssociationBackupFile());
    if (const std::optional<QString> current = DefaultApplication(apps, mime)) {
        const std::optional<QString> restored = ownIds.contains(FirstDesktopId(*current))
            ? DefaultApplication(backup, mime)
            : withoutIds(*current, ownIds);
        if (restored != current)
            storeOrRemove(MimeAppsFile(), SetDefaultApplication(apps, mime, restored));
    }
    if (DefaultApplication(backup, mime)) {
        storeOrRemove(AssociationBackupFile(), SetDefaultApplication(backup, mime, std::nullopt));
        QDir().rmdir(QFileInfo(AssociationBackupFile()).absolutePath());
    }
    removeFile(entryPath(typeName));
}

void AddAllFilesEntry(const QString &caption, const QString &programPath)
{
    checkCanStart(programPath);
    InstallAppIcon(DataFolder());
    writeAtomically(entryPath(caption), AllFilesEntryText(caption, programPath));
}

void RemoveAllFilesEntry(const QString &caption)
{
    removeFile(entryPath(caption));
}

// True only when the first Exec argument equals PROGRAMPATH exactly; a missing entry file gives an
// empty program, so the result is false.
bool FileTypeEntryRuns(const QString &typeName, const QString &programPath)
{
    const QString program = ExecProgram(DesktopEntryExec(readAll(entryPath(typeName))));
    return !program.isEmpty() && program == programPath;
}

// Runs update-desktop-database on the applications folder when both exist. Its output is
// discarded, it is killed if it has not finished within 10 s of starting, and its result is not
// checked.
void NotifyDesktopAssociationsChanged()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (tool.isEmpty() || !QFileInfo::exists(ApplicationsFolder()))
        return;
    QProcess process;
    process.setProgram(tool);
    process.setArguments({ApplicationsFolder()});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (process.waitForStarted(5000) && !process.waitForFinished(10000))
        process.kill();
}
