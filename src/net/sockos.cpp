// POSIX socket calls behind TSock and the mapping of errno values onto Windows Sockets numbers.
// This is the only file that talks to the system's socket interface.
#include "net/sockos.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sockos
{

namespace
{

int lookups = 0;

// Game messages are a few bytes each and wait for no reply: send them without coalescing delay.
void noDelay(int fd)
{
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

sockaddr_in makeAddr(quint32 addr, quint16 port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(addr);
    sa.sin_port = htons(port);
    return sa;
}

} // namespace

bool startup()
{
    return true;
}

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
    default:
        // Outside the Windows range, so it reads as an unknown error but still names the errno.
        return 30000 + err;
    }
}

int lastError()
{
    return wsaFromErrno(errno);
}

Handle openStream()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0) noDelay(fd);
    return fd;
}

bool bind(Handle h, quint32 addr, quint16 port)
{
    // Lets a restarted host take its port back at once; an active listener still blocks it.
    int one = 1;
    ::setsockopt(int(h), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa = makeAddr(addr, port);
    return ::bind(int(h), reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0;
}

bool listen(Handle h, int backlog)
{
    return ::listen(int(h), backlog) == 0;
}

Handle accept(Handle h, quint32 *peerAddr)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    int fd = ::accept4(int(h), reinterpret_cast<sockaddr *>(&sa), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) noDelay(fd);
    if (fd >= 0 && peerAddr) *peerAddr = ntohl(sa.sin_addr.s_addr);
    return fd;
}

bool connect(Handle h, quint32 addr, quint16 port)
{
    sockaddr_in sa = makeAddr(addr, port);
    return ::connect(int(h), reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0;
}

int pendingError(Handle h)
{
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(int(h), SOL_SOCKET, SO_ERROR, &err, &len) != 0) return lastError();
    return wsaFromErrno(err);
}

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

quint16 localPort(Handle h)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (::getsockname(int(h), reinterpret_cast<sockaddr *>(&sa), &len) != 0 || sa.sin_family != AF_INET)
        return 0;
    return ntohs(sa.sin_port);
}

bool parseIPv4(const QByteArray &text, quint32 *addr)
{
    in_addr a{};
    if (::inet_aton(text.constData(), &a) == 0) return false;
    *addr = ntohl(a.s_addr);
    return true;
}

QByteArray dottedIPv4(quint32 addr)
{
    char buf[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = htonl(addr);
    ::inet_ntop(AF_INET, &a, buf, sizeof buf);
    return QByteArray(buf);
}

bool resolveHost(const QByteArray &name, quint32 *addr)
{
    ++lookups;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    if (::getaddrinfo(name.constData(), nullptr, &hints, &res) != 0 || !res) return false;
    *addr = ntohl(reinterpret_cast<sockaddr_in *>(res->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(res);
    return true;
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
