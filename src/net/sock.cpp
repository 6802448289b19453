// TSock: state machine, buffers, name resolution and the fixed info and error texts of the socket
// layer. System calls go through sockos; readiness arrives through QSocketNotifier.
#include "net/sock.h"

#include "net/sockos.h"

#include <QHash>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <utility>

namespace
{

// One read takes at most this much, the rest waits for the next read notification.
constexpr qint64 ReadBlock = 32768;

struct ErrorName {
    int code;
    const char *name;
};

constexpr ErrorName errorNames[] = {
    {10004, "WSAEINTR"},           {10009, "WSAEBADF"},        {10013, "WSAEACCES"},
    {10014, "WSAEFAULT"},          {10022, "WSAEINVAL"},       {10024, "WSAEMFILE"},
    {10035, "WSAEWOULDBLOCK"},     {10036, "WSAEINPROGRESS"},  {10037, "WSAEALREADY"},
    {10038, "WSAENOTSOCK"},        {10039, "WSAEDESTADDRREQ"}, {10040, "WSAEMSGSIZE"},
    {10041, "WSAEPROTOTYPE"},      {10042, "WSAENOPROTOOPT"},  {10043, "WSAEPROTONOSUPPORT"},
    {10044, "WSAESOCKTNOSUPPORT"}, {10045, "WSAEOPNOTSUPP"},   {10046, "WSAEPFNOSUPPORT"},
    {10047, "WSAEAFNOSUPPORT"},    {10048, "WSAEADDRINUSE"},   {10049, "WSAEADDRNOTAVAIL"},
    {10050, "WSAENETDOWN"},        {10051, "WSAENETUNREACH"},  {10052, "WSAENETRESET"},
    {10053, "WSAECONNABORTED"},    {10054, "WSAECONNRESET"},   {10055, "WSAENOBUFS"},
    {10056, "WSAEISCONN"},         {10057, "WSAENOTCONN"},     {10058, "WSAESHUTDOWN"},
    {10059, "WSAETOOMANYREFS"},    {10060, "WSAETIMEDOUT"},    {10061, "WSAECONNREFUSED"},
    {10062, "WSAELOOP"},           {10063, "WSAENAMETOOLONG"}, {10064, "WSAEHOSTDOWN"},
    {10065, "WSAEHOSTUNREACH"},    {10066, "WSAENOTEMPTY"},    {10067, "WSAEPROCLIM"},
    {10068, "WSAEUSERS"},          {10069, "WSAEDQUOT"},       {10070, "WSAESTALE"},
    {10071, "WSAEREMOTE"},         {10091, "WSASYSNOTREADY"},  {10092, "WSAVERNOTSUPPORTED"},
    {10093, "WSANOTINITIALISED"},  {10101, "WSAEDISCON"},      {11001, "WSAHOST_NOT_FOUND"},
    {11002, "WSATRY_AGAIN"},       {11003, "WSANO_RECOVERY"},  {11004, "WSANO_DATA"},
};

// Names resolved by the system once per run; keys are lower case.
QHash<QString, quint32> &hostCache()
{
    static QHash<QString, quint32> cache;
    return cache;
}

bool startsWithDigit(const QString &s)
{
    return !s.isEmpty() && s.at(0) >= u'0' && s.at(0) <= u'9';
}

} // namespace

QString sockErrorName(int wsaCode)
{
    for (const ErrorName &e : errorNames)
        if (e.code == wsaCode) return QString::fromLatin1(e.name);
    return QStringLiteral("UNKNOWN ERROR");
}

QString sockErrorText(int wsaCode)
{
    return QStringLiteral("Error #%1 (%2)").arg(wsaCode).arg(sockErrorName(wsaCode));
}

TSock::TSock(QObject *parent) : QObject(parent)
{
    static const bool started = sockos::startup();
    if (!started) throw ESockException(QStringLiteral("WSAStartup - Could Not Initialize WinSock"));
}

TSock::~TSock()
{
    detachNotifiers();
    if (handle != sockos::InvalidHandle) sockos::close(handle);
}

void TSock::info(int code, const QString &msg)
{
    TSock *to = infoVia ? infoVia : this;
    try {
        emit to->OnInfo(this, code, msg);
    } catch (...) {
        throw ESockException(QStringLiteral("Error here"));
    }
}

void TSock::setHostName(const QString &name)
{
    hostName = name;
    if (connected) info(siLookup, QStringLiteral("Setting HostName While Connected Has No Effect"));
}

void TSock::setPortName(const QString &name)
{
    portName = name;
    if (connected) info(siLookup, QStringLiteral("Setting PortName While Connected Has No Effect"));
}

quint32 TSock::lookupHost(const QString &name)
{
    info(siLookup, QStringLiteral("Lookup Of Host ") + name);
    if (name.isEmpty()) return 0; // any address
    quint32 addr = 0;
    // A leading digit means a dotted address: never ask the resolver about it.
    if (startsWithDigit(name)) {
        if (sockos::parseIPv4(name.toLatin1(), &addr)) return addr;
    } else {
        const QString key = name.toLower();
        const auto it = hostCache().constFind(key);
        if (it != hostCache().constEnd()) return it.value();
        if (sockos::resolveHost(name.toLatin1(), &addr)) {
            hostCache().insert(key, addr);
            return addr;
        }
    }
    throw ESockException(QStringLiteral("Host Lookup - Could Not Find Host Entry"));
}

quint16 TSock::lookupPort(const QString &name)
{
    info(siLookup, QStringLiteral("Lookup Of Port ") + name);
    if (startsWithDigit(name)) {
        bool ok = false;
        const uint port = name.toUInt(&ok, 10);
        if (ok && port <= 0xFFFF) return quint16(port);
    } else if (!name.isEmpty()) {
        quint16 port = 0;
        if (sockos::lookupService(name.toLatin1(), &port)) return port;
    }
    throw ESockException(QStringLiteral("Port Lookup - Could Not Find Service Entry"));
}

void TSock::setListen(bool on)
{
    if (!on) {
        if (!listening) return;
        closeHandle();
        info(siListen, QStringLiteral("Listening Stopped"));
        return;
    }
    if (listening) {
        info(siListen, QStringLiteral("Listening Already Running"));
        return;
    }
    if (handle != sockos::InvalidHandle)
        throw ESockException(QStringLiteral("Listen - Socket Already In Use"));
    const quint16 port = lookupPort(portName);
    const quint32 addr = lookupHost(hostName);
    handle = sockos::openStream();
    if (handle == sockos::InvalidHandle)
        throw ESockException(QStringLiteral("Listen - Error Starting Listen"));
    // A failed bind or listen keeps the handle, so a retry reports the socket as in use.
    if (!sockos::bind(handle, addr, port))
        throw ESockException(QStringLiteral("Listen - Error Binding Socket"));
    if (!sockos::listen(handle, 5)) throw ESockException(QStringLiteral("Listen - Error Starting Listen"));
    listening = true;
    acceptArmed = true;
    attachNotifiers();
    info(siListen, QStringLiteral("Listening Started"));
}

quint16 TSock::localPort() const
{
    return listening ? sockos::localPort(handle) : 0;
}

bool TSock::Open()
{
    if (handle != sockos::InvalidHandle) return connected;
    const quint16 port = lookupPort(portName);
    const quint32 addr = lookupHost(hostName);
    const sockos::Handle h = sockos::openStream();
    if (h == sockos::InvalidHandle) {
        info(siError, sockErrorText(sockos::lastError()));
        return false;
    }
    handle = h;
    recvBuffer.clear();
    sendBuffer.clear();
    sendStalled = false;
    connecting = true;
    if (!sockos::connect(handle, addr, port)) {
        const int err = sockos::lastError();
        if (err != sockos::WouldBlock && err != sockos::InProgress) {
            // Failed at once: report it from the event loop like a failure found later.
            connecting = false;
            const unsigned s = session;
            QTimer::singleShot(0, this, [this, s, err] {
                if (session == s) handleError(err);
            });
            return false;
        }
    }
    // Even an immediate success is finished by the write notification, so events keep one order.
    attachNotifiers();
    return connected;
}

bool TSock::Close()
{
    if (handle == sockos::InvalidHandle) {
        connected = connecting = listening = false;
        return false;
    }
    const bool wasListening = listening;
    const bool ok = closeHandle();
    if (!wasListening) {
        try {
            info(siClose, QStringLiteral("Socket Closed"));
        } catch (...) {
        }
    }
    return ok;
}

bool TSock::closeHandle()
{
    detachNotifiers();
    const bool ok = sockos::close(handle);
    handle = sockos::InvalidHandle;
    ++session;
    connected = connecting = listening = false;
    acceptArmed = true;
    sendStalled = false;
    sendBuffer.clear();
    return ok;
}

bool TSock::Send(const QByteArray &data)
{
    if (handle == sockos::InvalidHandle) throw ESockException(QStringLiteral("Send - Socket Not Connected"));
    if (listening) throw ESockException(QStringLiteral("Send - Cannot Send On A Listener Socket"));
    sendBuffer += data;
    if (sendBuffer.isEmpty()) return true;
    QPointer<TSock> self(this);
    info(siSend, QStringLiteral("Non-Blocking Outgoing Data"));
    if (self) sendOnce();
    return true;
}

void TSock::sendOnce()
{
    // While connecting the data waits for the connect to finish.
    if (handle == sockos::InvalidHandle || connecting || sendBuffer.isEmpty()) return;
    const qint64 n = sockos::send(handle, sendBuffer.constData(), sendBuffer.size());
    if (n > 0) {
        sendBuffer.remove(0, n);
        sendStalled = false;
    } else if (n < 0 && sockos::lastError() != sockos::WouldBlock) {
        // Not reported; the data stays, but a broken socket must not keep waking us as writable.
        sendStalled = true;
    }
    updateNotifiers();
}

QByteArray TSock::Receive(int limit)
{
    if (listening) throw ESockException(QStringLiteral("Receive - Cannot Receive On A Listener Socket"));
    if (handle == sockos::InvalidHandle && recvBuffer.isEmpty())
        throw ESockException(QStringLiteral("Receive - Socket Not Connected"));
    if (limit < 0 || limit >= recvBuffer.size()) return std::exchange(recvBuffer, QByteArray());
    QByteArray out = recvBuffer.left(limit);
    recvBuffer.remove(0, limit);
    return out;
}

TSock *TSock::Accept()
{
    if (!listening) throw ESockException(QStringLiteral("Accept - Socket Not In Listening Mode"));
    acceptArmed = true;
    updateNotifiers();
    quint32 peer = 0;
    const sockos::Handle h = sockos::accept(handle, &peer);
    if (h == sockos::InvalidHandle) {
        info(siAccept, QStringLiteral("Could Not Accept Connection"));
        return nullptr;
    }
    QPointer<TSock> self(this);
    QPointer<TSock> child = new TSock(this);
    child->handle = h;
    child->connected = true;
    try {
        // The new socket's set-up infos reach the listener's receivers, as if its handlers were copied.
        child->infoVia = this;
        child->setPortName(portName);
        if (child && self) child->setHostName(QString::fromLatin1(sockos::dottedIPv4(peer)));
        if (!child || !self) return nullptr;
        child->infoVia = nullptr;
        child->attachNotifiers();
        info(siAccept, QStringLiteral("Created New TSock Structure"));
    } catch (...) {
        delete child.data();
        throw;
    }
    return child;
}

void TSock::attachNotifiers()
{
    detachNotifiers();
    readNotifier = new QSocketNotifier(handle, QSocketNotifier::Read, this);
    readNotifier->setEnabled(false);
    connect(readNotifier, &QSocketNotifier::activated, this, &TSock::handleReadable);
    if (!listening) {
        writeNotifier = new QSocketNotifier(handle, QSocketNotifier::Write, this);
        writeNotifier->setEnabled(false);
        connect(writeNotifier, &QSocketNotifier::activated, this, &TSock::handleWritable);
    }
    updateNotifiers();
}

void TSock::detachNotifiers()
{
    // Deferred deletion: this may run inside the notifier's own activation.
    for (QSocketNotifier **n : {&readNotifier, &writeNotifier}) {
        if (*n) {
            (*n)->setEnabled(false);
            (*n)->deleteLater();
            *n = nullptr;
        }
    }
}

void TSock::updateNotifiers()
{
    // Ask for write readiness only while something waits to go out, so an idle socket costs nothing.
    if (readNotifier) readNotifier->setEnabled(listening ? acceptArmed : connected);
    if (writeNotifier)
        writeNotifier->setEnabled(connecting || (connected && !sendBuffer.isEmpty() && !sendStalled));
}

void TSock::handleError(int wsaCode)
{
    // The handle stays open but goes quiet; the owner decides what to do with it.
    connecting = false;
    detachNotifiers();
    info(siError, sockErrorText(wsaCode));
}

void TSock::handleReadable()
{
    if (handle == sockos::InvalidHandle) return;
    if (listening) {
        // Like the system's accept notification: quiet until Accept is called.
        acceptArmed = false;
        updateNotifiers();
        emit OnAccept(this);
        return;
    }
    char scratch[ReadBlock];
    const qint64 n = sockos::recv(handle, scratch, ReadBlock);
    if (n < 0) {
        const int err = sockos::lastError();
        if (err != sockos::WouldBlock) handleError(err);
        return;
    }
    QPointer<TSock> self(this);
    if (n == 0) {
        const unsigned s = session;
        emit OnDisconnect(this);
        if (self && session == s) Close();
        return;
    }
    recvBuffer.append(scratch, n);
    info(siReceive, QStringLiteral("Non-Blocking Incoming Data"));
    if (self) emit OnRead(this, int(recvBuffer.size()));
}

void TSock::handleWritable()
{
    if (handle == sockos::InvalidHandle) return;
    QPointer<TSock> self(this);
    const unsigned s = session;
    const auto stillOpen = [&] { return self && session == s; };
    if (connecting) {
        connecting = false;
        const int err = sockos::pendingError(handle);
        if (err != 0) {
            handleError(err);
            return;
        }
        connected = true;
        updateNotifiers();
        info(siConnect, QStringLiteral("Non-Blocking Socket Connected"));
        if (!stillOpen()) return;
        emit OnConnect(this);
        if (!stillOpen()) return;
    }
    if (sendBuffer.isEmpty()) {
        updateNotifiers();
        return;
    }
    info(siSend, QStringLiteral("Non-Blocking Outgoing Data"));
    if (!stillOpen()) return;
    sendOnce();
    info(siSend, QStringLiteral("Non-Blocking Outgoing Data"));
    if (stillOpen()) emit OnWrite(this);
}
