// Operating-system socket calls used by TSock (POSIX version), with errors given as Windows
// Sockets numbers so the logic and its reported texts are the same on every platform.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <array>

namespace sockos
{

using Handle = qintptr;
inline constexpr Handle InvalidHandle = -1;

// Windows Sockets numbers the logic tests for.
inline constexpr int WouldBlock = 10035; // WSAEWOULDBLOCK
inline constexpr int InProgress = 10036; // WSAEINPROGRESS
// What binding an IPv6 socket gives on a system without IPv6.
inline constexpr int FamilyNotSupported = 10047;  // WSAEAFNOSUPPORT
inline constexpr int AddressNotAvailable = 10049; // WSAEADDRNOTAVAIL
// Out of descriptors or memory: accepting again at once would fail the same way.
inline constexpr int TooManyFiles = 10024; // WSAEMFILE
inline constexpr int NoBuffers = 10055;    // WSAENOBUFS

// An IPv4 or IPv6 host address. IPv4 addresses in IPv6 form (::ffff:a.b.c.d) are kept as IPv4,
// so a peer reads the same whichever kind of socket took it.
struct Address {
    bool v6 = false;
    std::array<quint8, 16> bytes{}; // network order; IPv4 uses the first four
    quint32 scope = 0;              // IPv6 interface index of a link-local address

    static Address ipv4(quint32 hostOrder);
    static Address anyIPv6() { return Address{true, {}, 0}; }
    quint32 ipv4() const; // host byte order; IPv4 only
    bool operator==(const Address &) const = default;
};

// Process-wide start of the socket library; false when it cannot be used.
bool startup();

// Windows Sockets number for a POSIX errno value; 0 stays 0.
int wsaFromErrno(int err);
// Windows Sockets number of the last failed call on this thread.
int lastError();

// A non-blocking, close-on-exec stream socket of the given family, or InvalidHandle.
Handle openStream(bool v6);
// Whether an IPv6 socket also takes IPv4 peers; set before bind.
bool setDualStack(Handle h, bool on);
// Binds to addr:port (port in host byte order), address reuse allowed.
bool bind(Handle h, const Address &addr, quint16 port);
bool listen(Handle h, int backlog);
// Accepts one waiting connection as a non-blocking handle; peer gets the peer's address.
Handle accept(Handle h, Address *peer);
// Starts a connect; false with lastError() WouldBlock or InProgress means it is under way.
bool connect(Handle h, const Address &addr, quint16 port);
// Outcome of a finished non-blocking connect: 0 or a Windows Sockets number.
int pendingError(Handle h);
// Bytes read (0 = peer closed) or -1 with lastError().
qint64 recv(Handle h, char *buf, qint64 size);
// Bytes taken or -1 with lastError(); never raises SIGPIPE.
qint64 send(Handle h, const char *data, qint64 size);
bool close(Handle h);
// Port the handle is bound to, 0 if unknown.
quint16 localPort(Handle h);

// Dotted IPv4 text (also the short forms "127.1").
bool parseIPv4(const QByteArray &text, Address *addr);
// IPv6 text without brackets, with an optional "%interface" zone.
bool parseIPv6(const QByteArray &text, Address *addr);
// The usual text form: dotted IPv4, or compressed IPv6 (with its zone when link-local).
QByteArray addressText(const Address &addr);
// Blocking system host lookup: every stream address of the name, in the system's order.
bool resolveHost(const QByteArray &name, QList<Address> *addrs);
// How many times resolveHost has asked the system (lets tests prove a name was not looked up).
int hostLookupCount();
// System service lookup for TCP.
bool lookupService(const QByteArray &name, quint16 *port);

} // namespace sockos
