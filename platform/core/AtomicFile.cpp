#include "platform/core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char kTempInfix[] = ".talvero-save-";
constexpr int kTempSuffixLength = 6; // mkostemp's "XXXXXX"

FileWriteFunction &writeFunction()
{
    static FileWriteFunction function = nullptr;
    return function;
}

TempFileFunction &tempFunction()
{
    static TempFileFunction function = nullptr;
    return function;
}

ssize_t writeSome(int fd, const char *data, size_t size)
{
    const FileWriteFunction seam = writeFunction();
    return seam ? seam(fd, data, size) : ::write(fd, data, size);
}

int makeTemp(char *pattern)
{
    const TempFileFunction seam = tempFunction();
    return seam ? seam(pattern, O_CLOEXEC) : ::mkostemp(pattern, O_CLOEXEC);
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

// Writes all of BYTES to FD; 0 or the error of the call that failed.
int writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = writeSome(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        data += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

// A file system that cannot sync (EINVAL) still has the data.
int syncFile(int fd)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return errno;
    return 0;
}

// Where TARGET's temporary files start: "<folder>/<name>.talvero-save-",
// the name cut (at a character) so that the whole name stays within the
// file system's limit.
QByteArray tempPrefix(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    QByteArray name = target.mid(slash + 1);
    const qsizetype room = NAME_MAX - qsizetype(sizeof(kTempInfix) - 1) - kTempSuffixLength;
    if (name.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (uchar(name.at(cut)) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return folder + name + kTempInfix;
}

bool isTempSuffix(const char *suffix)
{
    if (std::strlen(suffix) != size_t(kTempSuffixLength))
        return false;
    for (const char *c = suffix; *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c)))
            return false;
    }
    return true;
}

// Removes the temporary files that saves of TARGET left behind when they
// were killed: ours by their name, owned by this user, and held by no save
// (a running save holds a lock on its temporary file while it writes).
void removeLeftTemporaries(const QByteArray &prefix)
{
    const qsizetype slash = prefix.lastIndexOf('/');
    const QByteArray folder
        = slash < 0 ? QByteArray(".") : prefix.left(std::max<qsizetype>(slash, 1));
    const QByteArray start = prefix.mid(slash + 1);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, start.constData(), size_t(start.size())) != 0
            || !isTempSuffix(entry->d_name + start.size()))
            continue;
        const int fd
            = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st
        {
        };
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Writes BYTES over the existing file TARGET itself, for a folder where no
// temporary file can be made. The room is taken first, so a full disk
// fails before anything of the old content changes.
bool writeInPlace(const QByteArray &target, const QByteArray &bytes, int tempError, QString *reason)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *reason = systemText(tempError);
        return false;
    }
    const auto failWith = [&](int error) {
        ::close(fd);
        *reason = systemText(error);
        return false;
    };
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return failWith(errno);
    if (!S_ISREG(st.st_mode))
        return failWith(tempError);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!bytes.isEmpty() && ::fallocate(fd, 0, 0, bytes.size()) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS && errno != EINVAL)
        return failWith(errno);
    if (const int error = writeAll(fd, bytes))
        return failWith(error);
    if (::ftruncate(fd, bytes.size()) != 0)
        return failWith(errno);
    if (const int error = syncFile(fd))
        return failWith(error);
    if (::close(fd) != 0) {
        *reason = systemText(errno);
        return false;
    }
    return true;
}
} // namespace

void SetFileWriteFunction(FileWriteFunction write)
{
    writeFunction() = write;
}

void SetTempFileFunction(TempFileFunction create)
{
    tempFunction() = create;
}

bool WriteFileAtomically(const QString &fileName, const QByteArray &bytes, QString *reason)
{
    const QByteArray target = targetOf(fileName);
    const QByteArray prefix = tempPrefix(target);
    removeLeftTemporaries(prefix);
    QByteArray temp = prefix + "XXXXXX";
    const int fd = makeTemp(temp.data());
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return writeInPlace(target, bytes, error, reason);
        *reason = systemText(error);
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
    // Held while the file is written: another save's clean-up leaves it
    // alone meanwhile, and takes it once this process is gone.
    ::flock(fd, LOCK_EX | LOCK_NB);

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

    if (const int error = writeAll(fd, bytes))
        return failWith(error);
    if (const int error = syncFile(fd))
        return failWith(error);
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
