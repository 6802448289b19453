// Operating-system socket calls used by TSock (POSIX version), with errors given as Windows
// Sockets numbers so the logic and its reported texts are the same on every platform.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace sockos
{

using Handle = qintptr;
inline constexpr Handle InvalidHandle = -1;

// Windows Sockets numbers the logic tests for.
inline constexpr int WouldBlock = 10035; // WSAEWOULDBLOCK
inline constexpr int InProgress = 10036; // WSAEINPROGRESS

// Process-wide start of the socket library; false when it cannot be used.
bool startup();

// Windows Sockets number for a POSIX errno value; 0 stays 0.
int wsaFromErrno(int err);
// Windows Sockets number of the last failed call on this thread.
int lastError();

// A non-blocking, close-on-exec IPv4 stream socket, or InvalidHandle.
Handle openStream();
// Binds to addr:port (host byte order; addr 0 = every local address), address reuse allowed.
bool bind(Handle h, quint32 addr, quint16 port);
bool listen(Handle h, int backlog);
// Accepts one waiting connection as a non-blocking handle; peerAddr gets the peer's IPv4 address.
Handle accept(Handle h, quint32 *peerAddr);
// Starts a connect; false with lastError() WouldBlock or InProgress means it is under way.
bool connect(Handle h, quint32 addr, quint16 port);
// Outcome of a finished non-blocking connect: 0 or a Windows Sockets number.
int pendingError(Handle h);
// Bytes read (0 = peer closed) or -1 with lastError().
qint64 recv(Handle h, char *buf, qint64 size);
// Bytes taken or -1 with lastError(); never raises SIGPIPE.
qint64 send(Handle h, const char *data, qint64 size);
bool close(Handle h);
// Port the handle is bound to, 0 if unknown.
quint16 localPort(Handle h);

// Dotted IPv4 text (also the short forms "127.1") to an address in host byte order.
bool parseIPv4(const QByteArray &text, quint32 *addr);
QByteArray dottedIPv4(quint32 addr);
// Blocking system host lookup, first IPv4 address.
bool resolveHost(const QByteArray &name, quint32 *addr);
// How many times resolveHost has asked the system (lets tests prove a name was not looked up).
int hostLookupCount();
// System service lookup for TCP.
bool lookupService(const QByteArray &name, quint16 *port);

} // namespace sockos
