/*
 * Serves one icon drawing from the library's Qt resources in two ways: as a QIcon built from the
 * fixed-size PNGs for the running application, and as files copied into the freedesktop hicolor
 * theme below a data folder. Every function that opens a resource calls initResources first,
 * because the resources are only linked in once registered. The file paths come from the same size
 * list that builds the QIcon, so AppIconFiles, InstallAppIcon and RemoveAppIcon agree on which
 * files exist. Install and remove stop at the first file they cannot write or delete and throw
 * std::runtime_error.
 */
#include "platform/appicon/AppIcon.h"

#include "platform/core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <stdexcept>

// The pictures live in this library's resources, which a static library
// only links in when asked for (outside any namespace).
static void initResources()
{
    // The static's initialiser runs once per process, so repeated calls never register the
    // resources twice.
    static const bool done = [] {
        Q_INIT_RESOURCE(AppIcon);
        return true;
    }();
    (void)done;
}

namespace {

QString pngResource(int size)
{
    return QStringLiteral(":/icons/talvero-%1.png").arg(size);
}

const QString kSvgResource = QStringLiteral(":/icons/talvero.svg");

QString themeFolder(const QString &DataHome)
{
    return DataHome + QStringLiteral("/icons/hicolor");
}

// For size 48 this gives <DataHome>/icons/hicolor/48x48/apps/ followed by the icon name and
// ".png".
QString pngFile(const QString &DataHome, int size)
{
    return themeFolder(DataHome) + QStringLiteral("/%1x%1/apps/").arg(size) + AppIconName()
        + QStringLiteral(".png");
}

QString svgFile(const QString &DataHome)
{
    return themeFolder(DataHome) + QStringLiteral("/scalable/apps/") + AppIconName()
        + QStringLiteral(".svg");
}

void copyResource(const QString &resource, const QString &target)
{
    QFile source(resource);
    const bool read = source.open(QIODevice::ReadOnly);
    const QByteArray bytes = read ? source.readAll() : QByteArray();
    // Creates the size and apps folders first; if that fails, the write below fails and throws.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QString reason;
    // A resource that cannot be opened and a failed write throw the same message naming the
    // target.
    if (!read || !WriteFileAtomically(target, bytes, &reason))
        throw std::runtime_error(QStringLiteral("Failed to set data for '%1'")
                                     .arg(QDir::toNativeSeparators(target))
                                     .toLocal8Bit()
                                     .toStdString());
}
} // namespace

const std::vector<int> &AppIconSizes()
{
    // Install, removal and the QIcon all iterate this list, so a size added here gets its file
    // everywhere.
    static const std::vector<int> sizes {16, 22, 24, 32, 48, 64, 128, 256};
    return sizes;
}

QIcon AppIcon()
{
    initResources();
    QIcon icon;
    for (const int size : AppIconSizes())
        icon.addFile(pngResource(size), QSize(size, size));
    return icon;
}

void SetApplicationIcon()
{
    QGuiApplication::setWindowIcon(AppIcon());
}

QString AppIconName()
{
    return QStringLiteral("talvero");
}

QStringList AppIconFiles(const QString &DataHome)
{
    QStringList files;
    for (const int size : AppIconSizes())
        files << pngFile(DataHome, size);
    files << svgFile(DataHome);
    return files;
}

void InstallAppIcon(const QString &DataHome)
{
    initResources();
    for (const int size : AppIconSizes())
        copyResource(pngResource(size), pngFile(DataHome, size));
    copyResource(kSvgResource, svgFile(DataHome));
}

void RemoveAppIcon(const QString &DataHome)
{
    const QString theme = themeFolder(DataHome);
    for (const QString &file : AppIconFiles(DataHome)) {
        // A file that is already gone is skipped, so removing twice or after a partial install
        // does not throw.
        if (QFileInfo::exists(file) && !QFile::remove(file))
            throw std::runtime_error(QStringLiteral("Failed to delete '%1'")
                                         .arg(QDir::toNativeSeparators(file))
                                         .toLocal8Bit()
                                         .toStdString());
        // "apps", then its size folder, while they are empty.
        QDir dir = QFileInfo(file).dir();
        // At most two levels go, apps and then NxN or scalable; the checks keep the walk inside
        // the theme folder and never remove the theme folder itself. rmdir fails on a folder that
        // is not empty, which ends the walk, so folders still holding other icons stay.
        for (int up = 0; up < 2 && dir.path().startsWith(theme) && dir.path() != theme; ++up) {
            if (!QDir().rmdir(dir.path()))
                break;
            dir.cdUp();
        }
    }
}
