// Single-instance guard on a per-user local socket.
#include "client/singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace
{

// A running first copy answers a connect at once; this only bounds a hung one.
constexpr int KnockTimeoutMs = 1000;

bool knock(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name, QIODevice::WriteOnly);
    if (!socket.waitForConnected(KnockTimeoutMs)) return false;
    socket.write("show\n");
    socket.waitForBytesWritten(KnockTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), name(name) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
    // The runtime directory belongs to the user alone, which scopes the guard to the user.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("bouq11"));
}

bool SingleInstance::claim()
{
    // Two copies started at the same moment must not both see "nobody there" and both listen.
    QLockFile startLock(name + QStringLiteral(".lock"));
    startLock.tryLock(2 * KnockTimeoutMs);

    if (knock(name)) return false;

    // Nobody answered: whatever socket file is left belongs to a copy that is gone.
    QLocalServer::removeServer(name);
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::acceptKnock);
    if (!server->listen(name)) {
        // Cannot guard: run as the only copy rather than refuse to start.
        qWarning("single-instance guard unavailable: %s", qPrintable(server->errorString()));
    }
    return true;
}

void SingleInstance::release()
{
    if (!server) return;
    server->close(); // also removes the socket file
    delete server;
    server = nullptr;
}

void SingleInstance::acceptKnock()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        // Any connection is the request; its content does not matter.
        socket->close();
        socket->deleteLater();
        emit activationRequested();
    }
}
