// POSIX socket calls behind TSock and the mapping of errno values onto Windows Sockets numbers.
// This is the only file that talks to the system's socket interface.
#include "net/sockos.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sockos
{

namespace
{

// Each resolveHost call adds one before asking the system, whether or not the lookup then
// succeeds; hostLookupCount only reads it.
int lookups = 0;

// Game messages are a few bytes each and wait for no reply: send them without coalescing delay.
void noDelay(int fd)
{
    // The setsockopt result is ignored: if it fails, the socket still works, only with the
    // system's default coalescing of small sends.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// The system's form of an address; IPv4 addresses stay IPv4 sockets' addresses.
socklen_t toSockaddr(const Address &addr, quint16 port, sockaddr_storage *ss)
{
    *ss = {};
    // The v6 flag alone picks the family; scope is carried only on this branch, for link-local
    // addresses.
    if (addr.v6) {
        auto *sa = reinterpret_cast<sockaddr_in6 *>(ss);
        sa->sin6_family = AF_INET6;
        std::memcpy(&sa->sin6_addr, addr.bytes.data(), 16);
        sa->sin6_port = htons(port);
        sa->sin6_scope_id = addr.scope;
        return sizeof *sa;
    }
    // Only the first four bytes are used here; the other twelve are ignored.
    auto *sa = reinterpret_cast<sockaddr_in *>(ss);
    sa->sin_family = AF_INET;
    std::memcpy(&sa->sin_addr, addr.bytes.data(), 4);
    sa->sin_port = htons(port);
    return sizeof *sa;
}

// IPv4 peers of a dual-stack socket arrive as ::ffff:a.b.c.d; they are IPv4 peers all the same.
bool fromSockaddr(const sockaddr *sa, Address *addr)
{
    static constexpr quint8 mappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    *addr = {};
    if (sa->sa_family == AF_INET) {
        std::memcpy(addr->bytes.data(), &reinterpret_cast<const sockaddr_in *>(sa)->sin_addr, 4);
        return true;
    }
    if (sa->sa_family != AF_INET6) return false;
    const auto *sa6 = reinterpret_cast<const sockaddr_in6 *>(sa);
    const auto *raw = reinterpret_cast<const quint8 *>(&sa6->sin6_addr);
    if (std::memcmp(raw, mappedPrefix, 12) == 0) {
        std::memcpy(addr->bytes.data(), raw + 12, 4);
        return true;
    }
    addr->v6 = true;
    std::memcpy(addr->bytes.data(), raw, 16);
    addr->scope = sa6->sin6_scope_id;
    return true;
}

} // namespace

// For example, 0x7F000001 becomes the bytes 7F 00 00 01, which is 127.0.0.1.
Address Address::ipv4(quint32 hostOrder)
{
    Address a;
    const quint32 net = htonl(hostOrder);
    std::memcpy(a.bytes.data(), &net, 4);
    return a;
}

// This reads the first four bytes whatever v6 says, so on an IPv6 address it gives the top of that
// address.
quint32 Address::ipv4() const
{
    quint32 net = 0;
    std::memcpy(&net, bytes.data(), 4);
    return ntohl(net);
}

bool startup()
{
    return true;
}

// Several errno values can share one number, such as EACCES and EPERM, or ENOBUFS and ENOMEM. For
// example, ECONNREFUSED gives 10061.
int wsaFromErrno(int err)
{
    switch (err) {
    case 0:
        return 0;
    case EINTR:
        return 10004;
    case EBADF:
        return 10009;
    case EACCES:
    case EPERM:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EMFILE:
    case ENFILE:
        return 10024;
#if EAGAIN != EWOULDBLOCK
    case EAGAIN:
#endif
    case EWOULDBLOCK:
        return 10035;
    case EINPROGRESS:
        return 10036;
    case EALREADY:
        return 10037;
    case ENOTSOCK:
        return 10038;
    case EDESTADDRREQ:
        return 10039;
    case EMSGSIZE:
        return 10040;
    case EPROTOTYPE:
        return 10041;
    case ENOPROTOOPT:
        return 10042;
    case EPROTONOSUPPORT:
        return 10043;
    case ESOCKTNOSUPPORT:
        return 10044;
    case EOPNOTSUPP:
        return 10045;
    case EPFNOSUPPORT:
        return 10046;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ENETRESET:
        return 10052;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
        return 10054;
    case ENOBUFS:
    case ENOMEM:
        return 10055;
    case EISCONN:
        return 10056;
    case ENOTCONN:
        return 10057;
    case EPIPE: // sending after this side or the peer shut the connection down
    case ESHUTDOWN:
        return 10058;
    case ETOOMANYREFS:
        return 10059;
    case ETIMEDOUT:
        return 10060;
    case ECONNREFUSED:
        return 10061;
    case ELOOP:
        return 10062;
    case ENAMETOOLONG:
        return 10063;
    case EHOSTDOWN:
        return 10064;
    case EHOSTUNREACH:
        return 10065;
    case ENOTEMPTY:
        return 10066;
    case EUSERS:
        return 10068;
    case EDQUOT:
        return 10069;
    case ESTALE:
        return 10070;
    case EREMOTE:
        return 10071;
    // For example, errno 5 gives 30005.
    default:
        // Outside the Windows range, so it reads as an unknown error but still names the errno.
        return 30000 + err;
    }
}

// errno belongs to the calling thread, so this must run right after the failed call, before
// anything else can overwrite it.
int lastError()
{
    return wsaFromErrno(errno);
}

Handle openStream(bool v6)
{
    // The non-blocking and close-on-exec flags are set in the same call that creates the socket.
    // On failure this returns -1, which equals InvalidHandle, and errno is left for lastError.
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0) noDelay(fd);
    return fd;
}

bool setDualStack(Handle h, bool on)
{
    // Turning dual stack on clears IPV6_V6ONLY, so IPv4 peers arrive as mapped addresses that
    // fromSockaddr turns back into IPv4.
    const int v6only = on ? 0 : 1;
    return ::setsockopt(int(h), IPPROTO_IPV6, IPV6_V6ONLY, &v6only, sizeof v6only) == 0;
}

bool bind(Handle h, const Address &addr, quint16 port)
{
    // Lets a restarted host take its port back at once; an active listener still blocks it.
    int one = 1;
    ::setsockopt(int(h), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_storage ss;
    const socklen_t len = toSockaddr(addr, port, &ss);
    return ::bind(int(h), reinterpret_cast<sockaddr *>(&ss), len) == 0;
}

bool listen(Handle h, int backlog)
{
    return ::listen(int(h), backlog) == 0;
}

// accept4 gives the new socket the same flags as openStream in one call. With nothing waiting it
// returns -1, and lastError gives WouldBlock. peer is filled only on success and only when it is
// not null.
Handle accept(Handle h, Address *peer)
{
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    int fd = ::accept4(int(h), reinterpret_cast<sockaddr *>(&ss), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) noDelay(fd);
    if (fd >= 0 && peer) fromSockaddr(reinterpret_cast<sockaddr *>(&ss), peer);
    return fd;
}

bool connect(Handle h, const Address &addr, quint16 port)
{
    sockaddr_storage ss;
    const socklen_t len = toSockaddr(addr, port, &ss);
    // On a non-blocking socket this normally fails with EINPROGRESS, which maps to InProgress.
    // Once the socket becomes writable, pendingError reports the outcome.
    return ::connect(int(h), reinterpret_cast<sockaddr *>(&ss), len) == 0;
}

int pendingError(Handle h)
{
    int err = 0;
    socklen_t len = sizeof err;
    // If the getsockopt call itself fails, its own errno is reported instead of the connect
    // outcome.
    if (::getsockopt(int(h), SOL_SOCKET, SO_ERROR, &err, &len) != 0) return lastError();
    return wsaFromErrno(err);
}

// Calls that a signal interrupts with EINTR are retried, so an interruption never reaches the
// caller as an error.
qint64 recv(Handle h, char *buf, qint64 size)
{
    ssize_t n;
    do
        n = ::recv(int(h), buf, size_t(size), 0);
    while (n < 0 && errno == EINTR);
    return n;
}

qint64 send(Handle h, const char *data, qint64 size)
{
    ssize_t n;
    do
        n = ::send(int(h), data, size_t(size), MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
}

bool close(Handle h)
{
    return ::close(int(h)) == 0;
}

// After binding to port 0, this is how the caller learns which port the system chose.
quint16 localPort(Handle h)
{
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (::getsockname(int(h), reinterpret_cast<sockaddr *>(&ss), &len) != 0) return 0;
    if (ss.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in *>(&ss)->sin_port);
    if (ss.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6 *>(&ss)->sin6_port);
    return 0;
}

bool parseIPv4(const QByteArray &text, Address *addr)
{
    in_addr a{};
    // inet_aton fills in short forms, so "127.1" reads as 127.0.0.1. On failure addr is left
    // untouched.
    if (::inet_aton(text.constData(), &a) == 0) return false;
    *addr = {};
    std::memcpy(addr->bytes.data(), &a, 4);
    return true;
}

bool parseIPv6(const QByteArray &text, Address *addr)
{
    // The numeric-only lookup understands zones ("fe80::1%eth0") and never asks a name server.
    addrinfo hints{};
    hints.ai_family = AF_INET6;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo *res = nullptr;
    if (::getaddrinfo(text.constData(), nullptr, &hints, &res) != 0 || !res) return false;
    const bool ok = fromSockaddr(res->ai_addr, addr);
    ::freeaddrinfo(res);
    return ok;
}

QByteArray addressText(const Address &addr)
{
    sockaddr_storage ss;
    const socklen_t len = toSockaddr(addr, 0, &ss);
    char buf[NI_MAXHOST] = {};
    // NI_NUMERICHOST keeps this to formatting, with no reverse lookup. The port given to
    // toSockaddr is 0 because only the host part is printed.
    if (::getnameinfo(reinterpret_cast<sockaddr *>(&ss), len, buf, sizeof buf, nullptr, 0, NI_NUMERICHOST) !=
        0)
        return QByteArray();
    return QByteArray(buf);
}

bool resolveHost(const QByteArray &name, QList<Address> *addrs)
{
    ++lookups;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // With AF_UNSPEC both families come back. SOCK_STREAM gives one entry per address rather than
    // one per socket type, and contains() drops any duplicates that remain.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    // A failed lookup leaves addrs as it was. A success that yields only non-IP entries leaves
    // addrs empty and answers false.
    if (::getaddrinfo(name.constData(), nullptr, &hints, &res) != 0) return false;
    addrs->clear();
    for (const addrinfo *ai = res; ai; ai = ai->ai_next) {
        Address a;
        if (fromSockaddr(ai->ai_addr, &a) && !addrs->contains(a)) addrs->append(a);
    }
    ::freeaddrinfo(res);
    return !addrs->isEmpty();
}

int hostLookupCount()
{
    return lookups;
}

bool lookupService(const QByteArray &name, quint16 *port)
{
    const servent *se = ::getservbyname(name.constData(), "tcp");
    if (!se) return false;
    *port = ntohs(quint16(se->s_port));
    return true;
}

} // namespace sockos
