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

// Names resolved by the system once per run, with every address they gave; keys are lower case.
QHash<QString, QList<sockos::Address>> &hostCache()
{
    static QHash<QString, QList<sockos::Address>> cache;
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

QList<sockos::Address> TSock::lookupHost(QString name)
{
    info(siLookup, QStringLiteral("Lookup Of Host ") + name);
    if (name.isEmpty()) return {sockos::Address::ipv4(0)}; // any address
    sockos::Address addr;
    // Literals never reach the resolver: brackets or a colon mean IPv6, a leading digit IPv4.
    const bool bracketed = name.startsWith(u'[') && name.endsWith(u']');
    const QString text = bracketed ? name.mid(1, name.size() - 2) : name;
    if (bracketed || text.contains(u':')) {
        if (sockos::parseIPv6(text.toLatin1(), &addr)) return {addr};
    } else if (startsWithDigit(text)) {
        if (sockos::parseIPv4(text.toLatin1(), &addr)) return {addr};
    } else {
        const QString key = text.toLower();
        const auto it = hostCache().constFind(key);
        if (it != hostCache().constEnd()) return it.value();
        QList<sockos::Address> addrs;
        if (sockos::resolveHost(text.toLatin1(), &addrs)) {
            hostCache().insert(key, addrs);
            return addrs;
        }
    }
    throw ESockException(QStringLiteral("Host Lookup - Could Not Find Host Entry"));
}

void TSock::cacheHost(const QString &name, const QList<sockos::Address> &addrs)
{
    hostCache().insert(name.toLower(), addrs);
}

quint16 TSock::lookupPort(QString name)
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
    // The lookup infos may end up deleting this socket.
    QPointer<TSock> self(this);
    const quint16 port = lookupPort(portName);
    if (!self) return;
    const QList<sockos::Address> addrs = lookupHost(hostName);
    if (!self) return;
    // A failed bind or listen keeps the handle, so a retry reports the socket as in use.
    if (!openListener(port, addrs)) throw ESockException(QStringLiteral("Listen - Error Binding Socket"));
    if (!sockos::listen(handle, 5)) throw ESockException(QStringLiteral("Listen - Error Starting Listen"));
    listening = true;
    acceptArmed = true;
    attachNotifiers();
    info(siListen, QStringLiteral("Listening Started"));
}

bool TSock::openListener(quint16 port, const QList<sockos::Address> &addrs)
{
    sockos::Address addr = addrs.first();
    if (hostName.isEmpty()) {
        // One socket takes both families, so IPv4-only copies still reach a host with IPv6.
        handle = sockos::openStream(true);
        if (handle != sockos::InvalidHandle && !sockos::setDualStack(handle, true)) {
            sockos::close(handle);
            handle = sockos::InvalidHandle;
        }
        if (handle != sockos::InvalidHandle) {
            if (sockos::bind(handle, sockos::Address::anyIPv6(), port)) return true;
            const int err = sockos::lastError();
            if (err != sockos::FamilyNotSupported && err != sockos::AddressNotAvailable)
                return false; // the port is taken, or the like
            sockos::close(handle);
            handle = sockos::InvalidHandle;
        }
        addr = sockos::Address::ipv4(0); // no IPv6 here: IPv4 alone
    }
    handle = sockos::openStream(addr.v6);
    if (handle == sockos::InvalidHandle)
        throw ESockException(QStringLiteral("Listen - Error Starting Listen"));
    // An explicit IPv6 address listens for IPv6 only, leaving the IPv4 side of the port free.
    if (addr.v6) sockos::setDualStack(handle, false);
    return sockos::bind(handle, addr, port);
}

quint16 TSock::localPort() const
{
    return listening ? sockos::localPort(handle) : 0;
}

bool TSock::Open()
{
    if (handle != sockos::InvalidHandle) return connected;
    // The lookup infos may end up deleting this socket.
    QPointer<TSock> self(this);
    const quint16 port = lookupPort(portName);
    if (!self) return false;
    QList<sockos::Address> addrs = lookupHost(hostName);
    if (!self) return false;
    if (handle != sockos::InvalidHandle) return connected; // a handler opened it meanwhile
    untried = std::move(addrs);
    connectPort = port;
    recvBuffer.clear();
    sendBuffer.clear();
    sendOffset = 0;
    sendStalled = false;
    givingUp = false;
    connectNext(0);
    return connected;
}

void TSock::connectNext(int err)
{
    while (!untried.isEmpty()) {
        const sockos::Address addr = untried.takeFirst();
        const sockos::Handle h = sockos::openStream(addr.v6);
        if (h == sockos::InvalidHandle) {
            err = sockos::lastError(); // e.g. no IPv6 on this system: try the next address
            continue;
        }
        if (!sockos::connect(h, addr, connectPort)) {
            const int e = sockos::lastError();
            if (e != sockos::WouldBlock && e != sockos::InProgress) {
                if (!untried.isEmpty()) {
                    sockos::close(h);
                    err = e;
                    continue;
                }
                // The last address failed at once: report it from the event loop like a failure
                // found later, keeping the handle as a failed connect does.
                handle = h;
                connecting = false;
                const unsigned s = session;
                QTimer::singleShot(0, this, [this, s, e] {
                    if (session == s) handleError(e);
                });
                return;
            }
        }
        handle = h;
        connecting = true;
        // Even an immediate success is finished by the write notification, so events keep one order.
        attachNotifiers();
        return;
    }
    info(siError, sockErrorText(err)); // not one socket could be made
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
    untried.clear();
    connected = connecting = listening = false;
    acceptArmed = true;
    sendStalled = false;
    givingUp = false;
    sendBuffer.clear();
    sendOffset = 0;
    return ok;
}

bool TSock::Send(const QByteArray &data)
{
    if (handle == sockos::InvalidHandle) throw ESockException(QStringLiteral("Send - Socket Not Connected"));
    if (listening) throw ESockException(QStringLiteral("Send - Cannot Send On A Listener Socket"));
    if (givingUp) return true; // the peer is being dropped; nothing more goes out
    sendBuffer += data;
    if (sendBuffer.isEmpty()) return true;
    QPointer<TSock> self(this);
    info(siSend, QStringLiteral("Non-Blocking Outgoing Data"));
    if (self) sendOnce();
    // A peer that does not read would make us keep everything sent to it.
    if (self && connected && sendBacklog() > sendLimit_) giveUp();
    return true;
}

void TSock::sendOnce()
{
    // While connecting the data waits for the connect to finish.
    if (handle == sockos::InvalidHandle || connecting || sendBacklog() == 0) return;
    const qint64 n = sockos::send(handle, sendBuffer.constData() + sendOffset, sendBacklog());
    if (n > 0) {
        // Keep an offset rather than moving the rest forward after every partial send.
        sendOffset += n;
        if (sendOffset == sendBuffer.size()) {
            sendBuffer.clear();
            sendOffset = 0;
        } else if (sendOffset >= 65536 && sendOffset * 2 >= sendBuffer.size()) {
            sendBuffer.remove(0, sendOffset);
            sendOffset = 0;
        }
        sendStalled = false;
    } else if (n < 0 && sockos::lastError() != sockos::WouldBlock) {
        // Not reported; the data stays, but a broken socket must not keep waking us as writable.
        sendStalled = true;
    }
    updateNotifiers();
}

void TSock::giveUp()
{
    givingUp = true;
    sendBuffer.clear();
    sendOffset = 0;
    updateNotifiers();
    // From the event loop, so a sender in the middle of a broadcast never sees the seat vanish.
    const unsigned s = session;
    QTimer::singleShot(0, this, [this, s] {
        if (session != s) return;
        QPointer<TSock> self(this);
        emit OnDisconnect(this);
        if (self && session == s) Close();
    });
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
    sockos::Address peer;
    const sockos::Handle h = sockos::accept(handle, &peer);
    if (h == sockos::InvalidHandle) {
        const int err = sockos::lastError();
        if (err == sockos::TooManyFiles || err == sockos::NoBuffers) {
            // The connection stays waiting, so the listener would wake again at once: pause it.
            acceptArmed = false;
            updateNotifiers();
            const unsigned s = session;
            QTimer::singleShot(AcceptBackoffMs, this, [this, s] {
                if (session != s || !listening) return;
                acceptArmed = true;
                updateNotifiers();
            });
        }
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
        if (child && self) child->setHostName(QString::fromLatin1(sockos::addressText(peer)));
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
        writeNotifier->setEnabled(connecting ||
                                  (connected && sendBacklog() > 0 && !sendStalled && !givingUp));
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
        if (err != 0 && !untried.isEmpty()) {
            // Quietly on to the name's next address; buffered text waits for whichever connects.
            detachNotifiers();
            sockos::close(handle);
            handle = sockos::InvalidHandle;
            ++session;
            connectNext(err);
            return;
        }
        if (err != 0) {
            handleError(err);
            return;
        }
        connected = true;
        untried.clear();
        updateNotifiers();
        info(siConnect, QStringLiteral("Non-Blocking Socket Connected"));
        if (!stillOpen()) return;
        emit OnConnect(this);
        if (!stillOpen()) return;
    }
    if (sendBacklog() == 0) {
        updateNotifiers();
        return;
    }
    info(siSend, QStringLiteral("Non-Blocking Outgoing Data"));
    if (!stillOpen()) return;
    sendOnce();
    info(siSend, QStringLiteral("Non-Blocking Outgoing Data"));
    if (stillOpen()) emit OnWrite(this);
}
