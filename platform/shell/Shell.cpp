/*
 * Opens documents, shows file properties and starts utility entries through a replaceable
 * ShellBackend. backend() returns the pointer set by SetShellBackend, or else a static
 * DesktopBackend that uses QDesktopServices, QProcess::startDetached and the FileManager1 D-Bus
 * interface. ListUtilities picks the runnable entries of a folder. ShellRunEntry starts one of
 * them: a desktop entry through iniValue and SplitExecLine, and a ".url" file through iniValue.
 * The installed pointer is not owned, so it must outlive its use or be reset to nullptr.
 */
#include "platform/shell/Shell.h"

#include <QCollator>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {
class DesktopBackend : public ShellBackend
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }

    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }

    bool showItemProperties(const QString &path) override
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
        // ShowItemProperties takes a list of URIs and a startup id, which is sent empty here.
        call << QStringList {QUrl::fromLocalFile(path).toString()} << QString();
        // Blocks for up to 3000 ms. A timeout or an error reply has a type other than
        // ReplyMessage, so the call returns false.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
        return reply.type() == QDBusMessage::ReplyMessage;
    }
};

// Returns a reference to a function-local static, so SetShellBackend can assign it. It starts as
// nullptr.
ShellBackend *&installed()
{
    static ShellBackend *backend = nullptr;
    return backend;
}

ShellBackend &backend()
{
    static DesktopBackend desktop;
    return installed() ? *installed() : desktop;
}

QUrl toUrl(const QString &pathOrUrl)
{
    const QUrl url(pathOrUrl);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
}

// Section names and keys match without regard to case, and the first match wins. Values are
// trimmed but not unescaped. A missing file, section or key gives an empty string, the same as an
// empty value.
QString iniValue(const QString &file, const QString &section, const QString &key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    bool inSection = section.isEmpty();
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection
                = line.compare(QLatin1Char('[') + section + QLatin1Char(']'), Qt::CaseInsensitive)
                == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // eq > 0 skips lines that have no '=' and lines that start with '='.
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

bool hasSuffix(const QString &name, const char *suffix)
{
    return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}
} // namespace

void SetShellBackend(ShellBackend *b)
{
    installed() = b;
}

bool ShellOpen(const QString &pathOrUrl)
{
    return backend().openUrl(toUrl(pathOrUrl));
}

void ShellShowProperties(const QString &file, const std::function<void(const QString &)> &notice)
{
    if (backend().showItemProperties(QFileInfo(file).absoluteFilePath()))
        return;
    if (notice)
        notice(QStringLiteral("No file manager is available to show the properties of \"%1\".")
                   .arg(file));
}

QList<UtilityEntry> ListUtilities(const QString &folder)
{
    QList<UtilityEntry> entries;
    const QDir dir(folder);
    // The order does not matter here because the list is sorted below. Hidden files are included
    // on purpose.
    const QFileInfoList files
        = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo &info : files) {
        const QString name = info.fileName();
        QString caption;
        // All three suffixes are four characters long, so "tool.exe" becomes "tool".
        if (hasSuffix(name, ".exe") || hasSuffix(name, ".lnk") || hasSuffix(name, ".url"))
            caption = name.left(name.size() - 4);
        else if (hasSuffix(name, ".desktop"))
            caption = name.left(name.size() - 8);
        else if (info.isExecutable())
            caption = info.suffix().isEmpty() ? name : info.completeBaseName();
        else
            continue;
        entries.append({caption, info.absoluteFilePath()});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorts by file name, not by caption. The sort is stable, so names that compare equal keep the
    // directory's order.
    std::stable_sort(
        entries.begin(), entries.end(), [&](const UtilityEntry &a, const UtilityEntry &b) {
            return collator.compare(QFileInfo(a.path).fileName(), QFileInfo(b.path).fileName()) < 0;
        });
    return entries;
}

// Trace: `"/opt/my app/run" -p %f` gives ["/opt/my app/run", "-p"]. Inside quotes, a backslash
// takes the next character literally and other '%' codes stay as written. Outside quotes, "a%fb"
// gives "ab", and a trailing lone '%' is kept. An unclosed quote runs to the end as the last
// argument.
QStringList SplitExecLine(const QString &exec)
{
    QStringList args;
    QString current;
    bool inQuotes = false;
    bool hasArg = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else if (c == QLatin1Char('%') && i + 1 < exec.size()
                && exec.at(i + 1) == QLatin1Char('%')) {
                current += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            // Set at the quote itself, so `""` still yields an empty argument.
            hasArg = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (hasArg)
                args << current;
            current.clear();
            hasArg = false;
        } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            const QChar code = exec.at(++i);
            if (code == QLatin1Char('%')) {
                current += code;
                hasArg = true;
            }
            // Every other field code is dropped.
        } else {
            current += c;
            hasArg = true;
        }
    }
    if (hasArg)
        args << current;
    return args;
}

bool ShellRunEntry(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (hasSuffix(name, ".desktop")) {
        const QStringList args = SplitExecLine(
            iniValue(path, QStringLiteral("Desktop Entry"), QStringLiteral("Exec")));
        if (args.isEmpty())
            return false;
        // The first argument is the program and the rest are its arguments. No shell is involved.
        return backend().startDetached(args.first(), args.mid(1));
    }
    if (hasSuffix(name, ".url")) {
        const QString url
            = iniValue(path, QStringLiteral("InternetShortcut"), QStringLiteral("URL"));
        // The URL is used as written, without toUrl.
        return !url.isEmpty() && backend().openUrl(QUrl(url));
    }
    if (info.isFile() && info.isExecutable())
        return backend().startDetached(info.absoluteFilePath(), {});
    // Anything else goes here, including a ".exe" or ".lnk" file that is not executable.
    return ShellOpen(path);
}
