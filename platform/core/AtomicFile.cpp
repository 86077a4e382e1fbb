#include "platform/core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
FileWriteFunction &writeFunction()
{
    static FileWriteFunction function = nullptr;
    return function;
}

ssize_t writeSome(int fd, const char *data, size_t size)
{
    const FileWriteFunction seam = writeFunction();
    return seam ? seam(fd, data, size) : ::write(fd, data, size);
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file a save replaces: the target of a symbolic link, else the name.
QByteArray targetOf(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return QFile::encodeName(target);
    }
    return QFile::encodeName(fileName);
}
} // namespace

void SetFileWriteFunction(FileWriteFunction write)
{
    writeFunction() = write;
}

bool WriteFileAtomically(const QString &fileName, const QByteArray &bytes, QString *reason)
{
    const QByteArray target = targetOf(fileName);
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        *reason = systemText(errno);
        return false;
    }
    // Every failure after this point removes the temporary file and reports
    // the error of the call that failed.
    const auto failWith = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        *reason = systemText(error);
        return false;
    };

    struct stat old
    {
    };
    if (::stat(target.constData(), &old) == 0) {
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return failWith(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd, 0666 & ~mask) != 0)
            return failWith(errno);
    }

    const char *data = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = writeSome(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failWith(errno);
        }
        if (n == 0)
            return failWith(ENOSPC);
        data += n;
        left -= static_cast<size_t>(n);
    }
    // A file system that cannot sync (EINVAL) still has the data.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return failWith(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        *reason = systemText(error);
        return false;
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        *reason = systemText(error);
        return false;
    }
    return true;
}
