// TSock: one non-blocking TCP socket (listener, accepted connection or outgoing connection)
// whose readiness events are delivered on the main thread through QSocketNotifier.
#pragma once

#include <QByteArray>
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

// Name of an info code ("Lookup", "Connect", ... "Error").
QString socketInfoName(int code);
// Windows Sockets name of an error number ("WSAECONNREFUSED" for 10061), or "UNKNOWN ERROR".
QString sockErrorName(int wsaCode);
// The text reported for an error: "Error #10061 (WSAECONNREFUSED)".
QString sockErrorText(int wsaCode);

class TSock : public QObject
{
    Q_OBJECT
public:
    explicit TSock(QObject *parent = nullptr);
    ~TSock() override; // closes the handle if open

    QString HostName() const { return hostName; }
    // While connected only stores the value and reports "Setting HostName While Connected Has No Effect".
    void setHostName(const QString &name);
    QString PortName() const { return portName; }
    void setPortName(const QString &name);

    bool Connected() const { return connected; }
    bool Listen() const { return listening; }
    // True starts listening on every local address, port PortName, backlog 5; throws ESockException.
    // False closes the listener and reports "Listening Stopped".
    void setListen(bool on);
    // The port actually bound (useful with port "0" in tests); 0 when not listening.
    quint16 localPort() const;

    // Starts a non-blocking connect to HostName:PortName; returns Connected (false while connecting).
    bool Open();
    // Closes the handle; reports "Socket Closed" unless it was listening. Never throws.
    bool Close();
    // Appends to the send buffer and sends what the system takes; never blocks; throws when not connected.
    bool Send(const QByteArray &data);
    // Returns (and removes) up to `limit` buffered bytes, all of them when limit < 0.
    QByteArray Receive(int limit = -1);
    // On a listener: accepts one waiting connection into a new connected TSock owned by this one,
    // or returns nullptr ("Could Not Accept Connection"). Throws when not listening.
    TSock *Accept();

    int tag = 0; // owner's mark (the server keeps the seat number here)

    // Resolution helpers, exposed for tests. Throw ESockException when there is no entry.
    quint32 lookupHost(const QString &name); // IPv4 address in host byte order
    quint16 lookupPort(const QString &name);

signals:
    void OnConnect(TSock *sender);
    void OnDisconnect(TSock *sender);
    void OnInfo(TSock *sender, int code, const QString &msg);
    void OnRead(TSock *sender, int count);
    void OnWrite(TSock *sender);
    void OnAccept(TSock *sender);

private:
    void info(int code, const QString &msg);
    void attachNotifiers(bool listener);
    void detachNotifiers();
    void handleReadable();
    void handleWritable();
    void handleError(int wsaCode);
    void flushSendBuffer();

    int handle = -1;
    bool connected = false;
    bool connecting = false;
    bool listening = false;
    QString hostName;
    QString portName;
    QByteArray recvBuffer;
    QByteArray sendBuffer;
    QSocketNotifier *readNotifier = nullptr;
    QSocketNotifier *writeNotifier = nullptr;
};
