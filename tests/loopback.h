// Loopback helpers shared by the socket tests and the server's fuzz target: a plain blocking client
// the caller drives by hand, and whether this machine can listen on ::1.
#pragma once

#include "net/sock.h"

#include <QString>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A blocking TCP client connected to 127.0.0.1:port; -1 when it cannot connect.
inline int rawConnect(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether ::1 can be listened on here; containers and some CI machines have no IPv6 at all.
inline bool hasIPv6Loopback()
{
    TSock probe;
    probe.setHostName(QStringLiteral("::1"));
    probe.setPortName(QStringLiteral("0"));
    try {
        probe.setListen(true);
    } catch (const ESockException &) {
        return false;
    }
    return true;
}
