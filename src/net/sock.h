// TSock: one non-blocking TCP socket (listener, accepted connection or outgoing connection)
// whose readiness events are delivered on the main thread through QSocketNotifier.
#pragma once

#include "net/sockos.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <stdexcept>

class QSocketNotifier;

// Failures the caller must handle; the message is one of the fixed texts of the socket layer.
class ESockException : public std::runtime_error
{
public:
    explicit ESockException(const QString &msg) : std::runtime_error(msg.toStdString()), text(msg) {}
    QString text;
};

// Info codes reported through OnInfo.
enum TSocketInfo {
    siLookup = 0,
    siConnect = 1,
    siClose = 2,
    siListen = 3,
    siReceive = 4,
    siSend = 5,
    siAccept = 6,
    siError = 7,
};

// Windows Sockets name of an error number ("WSAECONNREFUSED" for 10061), or "UNKNOWN ERROR".
QString sockErrorName(int wsaCode);
// The text reported for an error: "Error #10061 (WSAECONNREFUSED)".
QString sockErrorText(int wsaCode);

// Every signal may be handled by closing or deleting the socket (deleteLater or delete), the
// "Lookup Of ..." infos of Open and setListen included; the socket touches nothing of itself after
// such a handler returns. An exception thrown by an OnInfo receiver
// is replaced by ESockException("Error here"). Destroying a TSock closes its handle silently.
class TSock : public QObject
{
    Q_OBJECT
public:
    explicit TSock(QObject *parent = nullptr);
    ~TSock() override; // closes the handle if open

    QString HostName() const { return hostName; }
    // While connected only stores the value and reports "Setting HostName While Connected Has No Effect".
    // An IPv4 address, an IPv6 address (brackets optional) or a name. Empty means every local
    // address, IPv4 and IPv6 on one socket (listening), or this machine (connecting).
    void setHostName(const QString &name);
    QString PortName() const { return portName; }
    void setPortName(const QString &name);

    bool Connected() const { return connected; }
    bool Listen() const { return listening; }
    // True starts listening on HostName (empty: every local address of both families, or IPv4 alone
    // where the system has no IPv6; else that address's family only), port PortName, backlog 5, and
    // reports "Listening Started"; "Listening Already Running" if it already listens. Throws
    // ESockException: "Listen - Socket Already In Use" (handle open, also after a failed bind),
    // "Listen - Error Binding Socket", "Listen - Error Starting Listen", or a lookup error.
    // False closes the listener and reports "Listening Stopped" (no "Socket Closed").
    void setListen(bool on);
    // The port actually bound (useful with port "0" in tests); 0 when not listening.
    quint16 localPort() const;

    // Starts a non-blocking connect to HostName:PortName; returns Connected (false while connecting).
    // A name's addresses are tried in the system's order until one connects; only the last
    // failure is reported.
    // With a handle already open it only returns Connected; a new connection starts with empty
    // buffers. Completion is reported later by "Non-Blocking Socket Connected" and OnConnect; a
    // failure only by an Error info. A failed host or port lookup throws ESockException ("Host Lookup -
    // Could Not Find Host Entry" / "Port Lookup - Could Not Find Service Entry"), leaving it idle.
    bool Open();
    // Closes the handle and reports "Socket Closed" unless it was listening; returns whether the
    // system accepted the close. Without a handle it does nothing and returns false. Never throws.
    bool Close();
    // Appends to the send buffer and sends what the system takes; never blocks, returns true.
    // Text sent while connecting leaves once connected. A connection whose unsent bytes pass
    // sendLimit() takes no more: from the event loop it reports OnDisconnect and closes ("Socket
    // Closed"), as if the peer had left. Throws "Send - Socket Not Connected" without a
    // handle, "Send - Cannot Send On A Listener Socket" on a listener.
    bool Send(const QByteArray &data);
    // Returns (and removes) up to `limit` buffered bytes, all of them when limit < 0. Data received
    // before the peer closed stays readable. Throws "Receive - Socket Not Connected" (no handle and
    // nothing buffered), "Receive - Cannot Receive On A Listener Socket".
    QByteArray Receive(int limit = -1);
    // On a listener: accepts one waiting connection into a new connected TSock owned by this one,
    // or returns nullptr ("Could Not Accept Connection"). Throws when not listening.
    // The new socket's signals are connected to nothing: connect them before returning to the event
    // loop. Its set-up infos ("Setting PortName/HostName While Connected Has No Effect", sender = the
    // new socket) go out through this listener's OnInfo, then "Created New TSock Structure".
    // OnAccept is not raised again until Accept has been called.
    TSock *Accept();

    // Unsent bytes a connection may hold before it is given up (a peer that stopped reading).
    static constexpr qint64 DefaultSendLimit = 1 << 20;
    void setSendLimit(qint64 bytes) { sendLimit_ = bytes; }
    qint64 sendLimit() const { return sendLimit_; }
    qint64 sendBacklog() const { return sendBuffer.size() - sendOffset; }

    // A listener that cannot accept for lack of descriptors waits this long before trying again.
    static constexpr int AcceptBackoffMs = 100;

    // Resolution helpers, exposed for tests. Throw ESockException when there is no entry.
    // An empty name gives the IPv4 any address.
    // They take copies: an info handler may delete the socket that holds the name.
    QList<sockos::Address> lookupHost(QString name);
    quint16 lookupPort(QString name);
    // Puts a name's addresses into the process-wide host cache, as if the system had answered.
    static void cacheHost(const QString &name, const QList<sockos::Address> &addrs);

signals:
    void OnConnect(TSock *sender);
    void OnDisconnect(TSock *sender);
    void OnInfo(TSock *sender, int code, const QString &msg);
    void OnRead(TSock *sender, int count);
    void OnWrite(TSock *sender);
    void OnAccept(TSock *sender);

private:
    void info(int code, const QString &msg);
    void attachNotifiers();
    void detachNotifiers();
    void updateNotifiers();
    void handleReadable();
    void handleWritable();
    void handleError(int wsaCode);
    void sendOnce();
    bool closeHandle();
    bool openListener(quint16 port, const QList<sockos::Address> &addrs);
    void giveUp();
    void connectNext(int lastErr);

    qintptr handle = -1;
    unsigned session = 0; // bumped on every close, so handlers can tell their handle is gone
    bool connected = false;
    bool connecting = false;
    bool listening = false;
    bool acceptArmed = true;  // a listener waits for Accept before the next OnAccept
    bool sendStalled = false; // a send failed: keep the data, stop asking for write readiness
    TSock *infoVia = nullptr; // while set, infos go out through that socket's OnInfo
    QString hostName;
    QString portName;
    QByteArray recvBuffer;
    QByteArray sendBuffer;
    qsizetype sendOffset = 0; // bytes at the front of sendBuffer already sent
    qint64 sendLimit_ = DefaultSendLimit;
    bool givingUp = false;          // past the send limit: the close is on its way
    QList<sockos::Address> untried; // addresses still to try while connecting
    quint16 connectPort = 0;
    QSocketNotifier *readNotifier = nullptr;
    QSocketNotifier *writeNotifier = nullptr;
};
