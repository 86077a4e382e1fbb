#include "utilities/frame/SingleStart.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kConnectTimeoutMs = 1000;

// Only a peer running as this user counts, whatever the socket's rights.
bool peerIsSameUser(qintptr descriptor)
{
    ucred credentials {};
    socklen_t size = sizeof(credentials);
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
}
} // namespace

SingleStart::SingleStart(const QString &windowClass, QObject *parent)
    : QObject(parent)
    , name_(serverName(windowClass))
{ }

SingleStart::~SingleStart() = default;

QString SingleStart::serverName(const QString &windowClass)
{
    const QString base = windowClass + QStringLiteral("-") + QString::number(getuid());
    // The runtime folder is the user's own (mode 0700); without one the
    // socket goes to the temporary folder, still owner-only.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || !QDir(runtime).exists())
        return base;
    return QDir(runtime).filePath(base);
}

bool SingleStart::claim()
{
    if (server_)
        return true;
    // Two starts at the same moment must not both become the running copy.
    QLockFile lock(QDir(QDir::tempPath()).absoluteFilePath(name_ + QStringLiteral(".lock")));
    lock.tryLock(2 * kConnectTimeoutMs);

    if (wakeRunningCopy())
        return false;

    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name_)) {
        // A socket left behind by a copy that did not end cleanly.
        QLocalServer::removeServer(name_);
        if (!server->listen(name_)) {
            // Without the channel the program still runs; it only cannot be
            // found by a later start.
            qWarning("Single start unavailable: %s", qPrintable(server->errorString()));
            return true;
        }
    }
    server_ = std::move(server);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleStart::acceptWakeUps);
    return true;
}

bool SingleStart::wakeRunningCopy() const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    if (!peerIsSameUser(socket.socketDescriptor()))
        return false;
    socket.write("show\n", 5);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void SingleStart::acceptWakeUps()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        const bool sameUser = peerIsSameUser(socket->socketDescriptor());
        // Whatever the peer sends is read and dropped; the connection itself
        // is the whole message.
        connect(socket, &QLocalSocket::readyRead, socket, [socket] { socket->readAll(); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromServer();
        if (!sameUser)
            continue;
        if (window_)
            bringToFront(window_);
        Q_EMIT wokenUp();
    }
}

void SingleStart::bringToFront(QWidget *window)
{
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
