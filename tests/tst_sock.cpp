// Tests of TSock over loopback: connection life cycle, buffers, reported texts and name lookups.
#include "net/sock.h"
#include "loopback.h"
#include "net/sockos.h"

#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <arpa/inet.h>
#include <cerrno>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// Every QTRY_* and qWaitFor wait below uses this as its limit, so a passing run returns as soon as
// its condition holds.
constexpr int Patience = 20000; // ms; only a stuck test ever waits this long

// Text of the ESockException that `f` throws, or "<none>".
QString thrownText(const std::function<void()> &f)
{
    // Only ESockException is caught, so any other exception type passes straight out of the call
    // and fails the test.
    try {
        f();
    } catch (const ESockException &e) {
        return e.text;
    }
    // A call that returns normally yields this marker, which tests compare against to assert that
    // nothing was thrown.
    return QStringLiteral("<none>");
}

// Logs a socket's events as "code:msg" for infos and plain words for the other signals.
void record(TSock *s, QStringList *log)
{
    // The socket is the context object, so each connection ends when the socket is destroyed; an
    // info entry reads like "7:Error #10061 (WSAECONNREFUSED)".
    QObject::connect(s, &TSock::OnInfo, s, [log](TSock *, int code, const QString &msg) {
        log->append(QString::number(code) + u':' + msg);
    });
    // QStringList::contains matches whole entries, so a check for "connect" never matches
    // "disconnect".
    QObject::connect(s, &TSock::OnConnect, s, [log] { log->append(QStringLiteral("connect")); });
    QObject::connect(s, &TSock::OnDisconnect, s, [log] { log->append(QStringLiteral("disconnect")); });
    // The byte count is logged so tests can see how much one notification carried, e.g. "read:4"
    // after "ping" arrives.
    QObject::connect(s, &TSock::OnRead, s,
                     [log](TSock *, int count) { log->append(QStringLiteral("read:%1").arg(count)); });
}

// A port on 127.0.0.1 where nothing listens.
QString unusedPort()
{
    // Listening on port 0 lets the system pick a free port; after Close releases it, a connect to
    // that port is refused.
    TSock probe;
    probe.setHostName(QStringLiteral("127.0.0.1"));
    probe.setPortName(QStringLiteral("0"));
    probe.setListen(true);
    const quint16 port = probe.localPort();
    probe.Close();
    return QString::number(port);
}

// Turns addresses into their printed form so lookups can be compared with expected strings such as
// "::1".
QStringList texts(const QList<sockos::Address> &addrs)
{
    QStringList out;
    for (const sockos::Address &a : addrs)
        out << QString::fromLatin1(sockos::addressText(a));
    return out;
}


// A listener on a loopback address, port 0, a client connected to it and the accepted server side.
struct Loopback {
    // Listens on port 0, so its real port is only known from localPort() after setListen(true).
    TSock listener;
    // Held by pointer so a test can destroy the client mid-test with reset().
    std::unique_ptr<TSock> client = std::make_unique<TSock>();
    // A QPointer goes null when the accepted socket is deleted, which the tests that delete it in
    // a handler wait for; Accept makes the listener its parent.
    QPointer<TSock> server;
    QStringList listenerLog, clientLog, serverLog;

    explicit Loopback(const QString &host = QStringLiteral("127.0.0.1"))
    {
        listener.setHostName(host);
        listener.setPortName(QStringLiteral("0"));
        listener.setListen(true);
        record(&listener, &listenerLog);
        // Each accepted socket replaces the last one in server; Accept can yield null, as it does
        // while descriptors run out, and then nothing is recorded.
        QObject::connect(&listener, &TSock::OnAccept, &listener, [this](TSock *l) {
            server = l->Accept();
            if (server) record(server, &serverLog);
        });
        client->setHostName(host);
        // Reading the port here depends on the listener having started listening a few lines
        // above; otherwise the client would get the port the system has not yet chosen.
        client->setPortName(QString::number(listener.localPort()));
        record(client.get(), &clientLog);
    }

    // Opens the client; `early` is sent before the connection is up.
    bool start(const QList<QByteArray> &early = {})
    {
        // Sends made before the connection is up are queued and go out once it connects, which the
        // `early` texts test.
        client->Open();
        for (const QByteArray &bytes : early)
            client->Send(bytes);
        // Waits for both ends, the client's connect and the listener's accept, and returns false
        // if either is still missing after Patience.
        return QTest::qWaitFor([&] { return client->Connected() && server; }, Patience);
    }
};

} // namespace

// QtTest runs the private slots in declaration order, and each `_data` slot feeds rows to the slot
// of the same name.
class TestSock : public QObject
{
    Q_OBJECT
private slots:
    void errorNames_data();
    void errorNames();
    void errnoMapping_data();
    void errnoMapping();
    void hostLookup_data();
    void hostLookup();
    void hostCacheIgnoresCase();
    void families_data();
    void families();
    void nameTriesEveryAddress_data();
    void nameTriesEveryAddress();
    void portLookup_data();
    void portLookup();
    void misuseThrows_data();
    void misuseThrows();
    void throwingInfoHandler();
    void acceptedConnection();
    void messagesInOneRead();
    void emptySendDoesNothing();
    void largeSendArrivesWhole();
    void peerCloses();
    void listenerStops_data();
    void listenerStops();
    void resetReportsOnlyError();
    void refusedConnect();
    void bindInUse();
    void handlersMayEndSocket_data();
    void handlersMayEndSocket();
    void destroyingIsSilent();
    void deleteInLookup_data();
    void deleteInLookup();
    void peerThatStopsReadingIsDropped();
    void listenerOutOfDescriptorsBacksOff();
};

// Rows pair codes with names, taking the ends of each named run and the codes just outside them;
// those outside must fall back to "UNKNOWN ERROR".
void TestSock::errorNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 10004 << "WSAEINTR";
    QTest::newRow("bad handle") << 10009 << "WSAEBADF";
    QTest::newRow("too many") << 10024 << "WSAEMFILE";
    QTest::newRow("would block") << 10035 << "WSAEWOULDBLOCK";
    QTest::newRow("in use") << 10048 << "WSAEADDRINUSE";
    QTest::newRow("reset") << 10054 << "WSAECONNRESET";
    QTest::newRow("refused") << 10061 << "WSAECONNREFUSED";
    QTest::newRow("last of run") << 10071 << "WSAEREMOTE";
    QTest::newRow("not ready") << 10091 << "WSASYSNOTREADY";
    QTest::newRow("not initialised") << 10093 << "WSANOTINITIALISED";
    QTest::newRow("disconnected") << 10101 << "WSAEDISCON";
    QTest::newRow("host not found") << 11001 << "WSAHOST_NOT_FOUND";
    QTest::newRow("no data") << 11004 << "WSANO_DATA";
    QTest::newRow("zero") << 0 << "UNKNOWN ERROR";
    QTest::newRow("gap before run") << 10034 << "UNKNOWN ERROR";
    QTest::newRow("gap after run") << 10072 << "UNKNOWN ERROR";
    QTest::newRow("gap before disconnected") << 10100 << "UNKNOWN ERROR";
    QTest::newRow("past the end") << 11005 << "UNKNOWN ERROR";
    // Whatever code an unmapped errno turns into, it must have no name of its own.
    QTest::newRow("unmapped errno") << sockos::wsaFromErrno(ENOENT) << "UNKNOWN ERROR";
}

void TestSock::errorNames()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(sockErrorName(code), name);
}

// Each row maps a POSIX errno to the Winsock-style code that TSock reports in its infos.
void TestSock::errnoMapping_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<int>("wsa");
    QTest::newRow("refused") << ECONNREFUSED << 10061;
    QTest::newRow("reset") << ECONNRESET << 10054;
    QTest::newRow("in use") << EADDRINUSE << 10048;
    QTest::newRow("again") << EAGAIN << 10035;
    QTest::newRow("in progress") << EINPROGRESS << 10036;
    QTest::newRow("timed out") << ETIMEDOUT << 10060;
    QTest::newRow("host unreachable") << EHOSTUNREACH << 10065;
    QTest::newRow("aborted") << ECONNABORTED << 10053;
    QTest::newRow("broken pipe") << EPIPE << 10058;
    QTest::newRow("invalid") << EINVAL << 10022;
    QTest::newRow("no IPv6 sockets") << EAFNOSUPPORT << 10047;
    QTest::newRow("address not here") << EADDRNOTAVAIL << 10049;
    QTest::newRow("network unreachable") << ENETUNREACH << 10051;
}

void TestSock::errnoMapping()
{
    QFETCH(int, err);
    QFETCH(int, wsa);
    QCOMPARE(sockos::wsaFromErrno(err), wsa);
    // Ties the two tables together: every code that the errno mapping can produce must also have a
    // name.
    QVERIFY(sockErrorName(wsa) != QLatin1String("UNKNOWN ERROR"));
}

void TestSock::hostLookup_data()
{
    QTest::addColumn<QString>("name");
    // The lambda keeps each row on one line; an empty addr means the lookup must throw.
    QTest::addColumn<QString>("addr"); // empty: no entry
    const auto row = [](const char *tag, const char *name, const char *addr) {
        QTest::newRow(tag) << QString(name) << QString(addr);
    };
    row("dotted", "1.2.3.4", "1.2.3.4");
    row("loopback", "127.0.0.1", "127.0.0.1");
    // In the short form the last part fills the low bytes, so 127.1 is 127.0.0.1.
    row("short form", "127.1", "127.0.0.1");
    // An empty name stands for any address, which is what a listener binds to when no host is
    // given.
    row("empty is any", "", "0.0.0.0");
    row("octet too big", "999.1.1.1", "");
    row("five parts", "1.2.3.4.5", "");
    // A name that starts with a digit is taken as a literal and fails as one, because hostLookup
    // also asserts that the resolver is never asked.
    row("digit then letters", "3com.example", "");
    row("IPv6 loopback", "::1", "::1");
    row("IPv6 in brackets", "[::1]", "::1");
    // Compared in the compressed, lower-case form that addressText prints.
    row("IPv6 written out", "2001:DB8:0:0:0:0:0:1", "2001:db8::1");
    row("IPv6 starting with a letter", "fe80::1%lo", "fe80::1%lo");
    // An IPv4-mapped IPv6 literal comes back as plain IPv4.
    row("IPv4 in IPv6 form", "::ffff:10.0.0.1", "10.0.0.1");
    row("two gaps", "1::2::3", "");
    row("unclosed bracket", "[::1", "");
    // Brackets are accepted only around IPv6, so an IPv4 literal in brackets has no entry.
    row("IPv4 in brackets", "[1.2.3.4]", "");
}

void TestSock::hostLookup()
{
    QFETCH(QString, name);
    QFETCH(QString, addr);
    TSock s;
    QStringList log;
    record(&s, &log);
    // The resolver's call counter is read before the lookup so that any call the lookup makes
    // would show as a difference.
    const int asked = sockos::hostLookupCount();
    QStringList got;
    // `got` is assigned only when lookupHost returns, and stays empty when it throws.
    const QString error = thrownText([&] { got = texts(s.lookupHost(name)); });
    QCOMPARE(sockos::hostLookupCount(), asked); // literals and empty never reach the resolver
    // The lookup info, with code 0, is the only event and is reported even when the lookup fails.
    QCOMPARE(log, QStringList{"0:Lookup Of Host " + name});
    if (addr.isEmpty()) {
        QCOMPARE(error, QStringLiteral("Host Lookup - Could Not Find Host Entry"));
    } else {
        QCOMPARE(error, QStringLiteral("<none>"));
        QCOMPARE(got, QStringList{addr});
    }
}

void TestSock::hostCacheIgnoresCase()
{
    TSock s;
    const int asked = sockos::hostLookupCount();
    // The first lookup of the name reaches the resolver once.
    const QList<sockos::Address> first = s.lookupHost(QStringLiteral("localhost"));
    QCOMPARE(sockos::hostLookupCount(), asked + 1);
    QVERIFY(!first.isEmpty());
    // Differently cased spellings are served from the cache with the same list, so the counter
    // stays at asked + 1.
    QCOMPARE(s.lookupHost(QStringLiteral("LocalHost")), first);
    QCOMPARE(s.lookupHost(QStringLiteral("LOCALHOST")), first);
    QCOMPARE(sockos::hostLookupCount(), asked + 1);
}

void TestSock::families_data()
{
    QTest::addColumn<QString>("listenOn");
    QTest::addColumn<QString>("connectTo");
    // The lambda keeps each row on one line.
    QTest::addColumn<QString>("peer"); // the accepted side's HostName; empty: refused
    const auto row = [](const char *tag, const char *listenOn, const char *connectTo, const char *peer) {
        QTest::newRow(tag) << QString(listenOn) << QString(connectTo) << QString(peer);
    };
    row("IPv4", "127.0.0.1", "127.0.0.1", "127.0.0.1");
    row("IPv6", "::1", "::1", "::1");
    row("IPv6 joined in brackets", "::1", "[::1]", "::1");
    row("IPv6 listening in brackets", "[::1]", "::1", "::1");
    row("IPv6 listener takes no IPv4", "::1", "127.0.0.1", "");
    row("IPv4 listener takes no IPv6", "127.0.0.1", "::1", "");
}

void TestSock::families()
{
    QFETCH(QString, listenOn);
    QFETCH(QString, connectTo);
    QFETCH(QString, peer);
    // Any row with a colon in either address needs IPv6, so it is skipped where ::1 cannot be
    // listened on.
    if ((listenOn + connectTo).contains(u':') && !hasIPv6Loopback())
        QSKIP("this machine has no IPv6 loopback (::1 cannot be listened on)");
    Loopback lb(listenOn);
    // Only the host changes; the port set by Loopback still points at the listener.
    lb.client->setHostName(connectTo);
    if (peer.isEmpty()) {
        // Open returns false here, and the refusal arrives later as an info with code 7 and the
        // WSA name.
        QVERIFY(!lb.client->Open());
        QTRY_VERIFY_WITH_TIMEOUT(lb.clientLog.contains(QStringLiteral("7:Error #10061 (WSAECONNREFUSED)")),
                                 Patience);
        QVERIFY(!lb.server);
        return;
    }
    QVERIFY(lb.start({"ping"}));
    // The accepted side's HostName is the peer's address without brackets, e.g. "::1" for a client
    // that was given "[::1]".
    QCOMPARE(lb.server->HostName(), peer);
    QTRY_VERIFY_WITH_TIMEOUT(lb.serverLog.contains(QStringLiteral("read:4")), Patience);
    QCOMPARE(lb.server->Receive(), QByteArray("ping"));
}

void TestSock::nameTriesEveryAddress_data()
{
    // The name's addresses go into the host cache, as the resolver would give them.
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<bool>("listening"); // whether 127.0.0.1 listens on the port
    QTest::newRow("second connects") << QStringList{"::1", "127.0.0.1"} << true;
    // With an unused port both addresses are refused, yet only one error may be reported.
    QTest::newRow("none connects") << QStringList{"::1", "127.0.0.1"} << false;
    QTest::newRow("IPv4 only") << QStringList{"127.0.0.1"} << true;
}

void TestSock::nameTriesEveryAddress()
{
    QFETCH(QStringList, addresses);
    QFETCH(bool, listening);
    // The counter gives each row a fresh name, so entries cached by earlier rows never answer for
    // a later row.
    static int names = 0;
    const QString name = QStringLiteral("vindle-test-host-%1").arg(++names);
    QList<sockos::Address> addrs;
    for (const QString &text : addresses)
        addrs += TSock().lookupHost(text);
    // cacheHost is static, so the entry is seen by every TSock, including the client below.
    TSock::cacheHost(name, addrs);

    // Nothing listens on ::1 at this port; without IPv6 that address fails at once instead.
    Loopback lb;
    if (!listening) lb.client->setPortName(unusedPort());
    // The cache ignores case, so the upper-case name still finds the entry stored under the
    // lower-case one.
    lb.client->setHostName(name.toUpper());
    const int asked = sockos::hostLookupCount();
    if (listening) {
        QVERIFY(lb.start({"early"}));
        QCOMPARE(lb.server->HostName(), QStringLiteral("127.0.0.1"));
        QTRY_VERIFY_WITH_TIMEOUT(lb.serverLog.contains(QStringLiteral("read:5")), Patience);
        QCOMPARE(lb.server->Receive(), QByteArray("early")); // queued text survives the retry
        // The failed first address produces no error info; only a final failure is reported.
        QVERIFY(lb.clientLog.filter(QStringLiteral("7:")).isEmpty());
    } else {
        QVERIFY(!lb.client->Open());
        QTRY_VERIFY_WITH_TIMEOUT(!lb.clientLog.filter(QStringLiteral("7:")).isEmpty(), Patience);
        // Gives any later error infos time to arrive, so the check below can prove there was
        // exactly one.
        QTest::qWait(50);
        QCOMPARE(lb.clientLog.filter(QStringLiteral("7:")),
                 QStringList{QStringLiteral("7:Error #10061 (WSAECONNREFUSED)")});
        QVERIFY(!lb.client->Connected());
        QVERIFY(lb.client->Close()); // the last attempt's handle is kept, as after any failed connect
    }
    // Every address came from the cache, so the resolver was never asked.
    QCOMPARE(sockos::hostLookupCount(), asked);
}

void TestSock::portLookup_data()
{
    QTest::addColumn<QString>("name");
    // A port of -1 means the lookup must throw.
    QTest::addColumn<int>("port"); // -1: no entry
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("game port") << "7772" << 7772;
    QTest::newRow("highest") << "65535" << 65535;
    // 65536 does not fit in 16 bits, so it has no entry rather than wrapping to 0.
    QTest::newRow("too high") << "65536" << -1;
    // Text that starts with digits but has letters after them is neither a number nor a service
    // entry.
    QTest::newRow("digits then letters") << "12ab" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("unknown service") << "no-such-service-xyz" << -1;
    // This row is added only where /etc/services exists, because the name "http" is looked up
    // there.
    if (QFile::exists(QStringLiteral("/etc/services"))) QTest::newRow("service name") << "http" << 80;
}

void TestSock::portLookup()
{
    QFETCH(QString, name);
    QFETCH(int, port);
    TSock s;
    QStringList log;
    record(&s, &log);
    // `got` is set only when lookupPort returns without throwing.
    quint16 got = 0;
    const QString error = thrownText([&] { got = s.lookupPort(name); });
    // As with hosts, the lookup info is logged whether or not the lookup succeeds.
    QCOMPARE(log, QStringList{"0:Lookup Of Port " + name});
    if (port < 0) {
        QCOMPARE(error, QStringLiteral("Port Lookup - Could Not Find Service Entry"));
    } else {
        QCOMPARE(error, QStringLiteral("<none>"));
        QCOMPARE(int(got), port);
    }
}

void TestSock::misuseThrows_data()
{
    QTest::addColumn<bool>("asListener");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("message");
    // Each row gives whether the socket listens, the operation to call, and the exception text
    // that call must throw.
    QTest::newRow("send idle") << false << "send"
                               << "Send - Socket Not Connected";
    QTest::newRow("receive idle") << false << "receive"
                                  << "Receive - Socket Not Connected";
    QTest::newRow("accept idle") << false << "accept"
                                 << "Accept - Socket Not In Listening Mode";
    QTest::newRow("send listener") << true << "send"
                                   << "Send - Cannot Send On A Listener Socket";
    QTest::newRow("receive listener") << true << "receive"
                                      << "Receive - Cannot Receive On A Listener Socket";
    // The bad literal is set inside the lambda, so the host lookup in Open throws it.
    QTest::newRow("open host unknown") << false << "open"
                                       << "Host Lookup - Could Not Find Host Entry";
}

void TestSock::misuseThrows()
{
    QFETCH(bool, asListener);
    QFETCH(QString, op);
    QFETCH(QString, message);
    TSock s;
    s.setHostName(QStringLiteral("127.0.0.1"));
    s.setPortName(QStringLiteral("0"));
    // Listening on port 0 makes this row's socket a listener before the operation runs.
    if (asListener) s.setListen(true);
    // Each operation runs inside thrownText, so one that throws the wrong text or nothing at all
    // fails the comparison below.
    const QString got = thrownText([&] {
        if (op == u"send")
            s.Send("x");
        else if (op == u"receive")
            s.Receive();
        else if (op == u"accept")
            s.Accept();
        else if (op == u"open") {
            s.setHostName(QStringLiteral("999.0.0.1"));
            s.Open();
        }
    });
    QCOMPARE(got, message);
    // A failed call leaves the listening state as it was, and never leaves the socket connected.
    QCOMPARE(s.Listen(), asListener);
    QVERIFY(!s.Connected());
    // Close returns false when no handle was open; a listener is skipped because closing it
    // returns true.
    if (!asListener) QVERIFY(!s.Close()); // nothing was left open
}

void TestSock::throwingInfoHandler()
{
    TSock s;
    bool throwing = false;
    // The handler throws only after `throwing` is set, so the infos that Open reports pass through
    // it.
    connect(&s, &TSock::OnInfo, &s, [&throwing] {
        if (throwing) throw std::runtime_error("handler failed");
    });
    s.setHostName(QStringLiteral("127.0.0.1"));
    s.setPortName(unusedPort());
    // The port is unused, so the connect is refused; as refusedConnect shows, the handle stays
    // open until Close.
    s.Open();
    throwing = true;
    // While Send runs, the handler's std::runtime_error reaches the caller as an ESockException
    // with the text "Error here", not the handler's own message.
    QCOMPARE(thrownText([&] { s.Send("x"); }), QStringLiteral("Error here"));
    bool closed = false;
    // Close still completes and returns true, and no ESockException escapes it even though the
    // handler would throw.
    QCOMPARE(thrownText([&] { closed = s.Close(); }), QStringLiteral("<none>"));
    QVERIFY(closed);
}

void TestSock::acceptedConnection()
{
    Loopback lb;
    QVERIFY(lb.start());
    QCOMPARE(lb.server->HostName(), QStringLiteral("127.0.0.1"));
    // The accepted socket reports the listener's port, not the client's.
    QCOMPARE(lb.server->PortName(), lb.listener.PortName());
    QVERIFY(lb.server->Connected());
    // Being the listener's child, the accepted socket is destroyed with the listener.
    QCOMPARE(lb.server->parent(), &lb.listener);
    // Creating the accepted socket is reported on the listener: setting a port and a host name on
    // the already connected socket are ignored with code-0 infos, and then code 6 reports the new
    // socket.
    const QStringList tail = lb.listenerLog.mid(lb.listenerLog.size() - 3);
    QCOMPARE(tail, (QStringList{"0:Setting PortName While Connected Has No Effect",
                                "0:Setting HostName While Connected Has No Effect",
                                "6:Created New TSock Structure"}));
    // The connect info comes just before the OnConnect signal, and nothing follows it.
    QCOMPARE(lb.clientLog.mid(lb.clientLog.indexOf("1:Non-Blocking Socket Connected")),
             (QStringList{"1:Non-Blocking Socket Connected", "connect"}));
}

void TestSock::messagesInOneRead()
{
    // Both are queued while connecting, so they leave together and arrive in one read.
    const QByteArray first("CMD_chat+a\0b\xFF", 13);
    // Built from a C string, so it ends at its terminator and has 8 bytes.
    const QByteArray second("CMD_x+\xFE\xFF");
    Loopback lb;
    QVERIFY(lb.start({first, second}));
    // The explicit length keeps the NUL and the bytes after it in `first`, so the single read must
    // be "read:21" (13 + 8).
    QTRY_VERIFY_WITH_TIMEOUT(
        lb.serverLog.contains(QStringLiteral("read:%1").arg(first.size() + second.size())), Patience);
    // A single read notification covers both messages.
    QCOMPARE(lb.serverLog.filter(QStringLiteral("read:")).size(), 1);
    // Receive hands over everything buffered, and a second call returns nothing once the buffer is
    // drained.
    QCOMPARE(lb.server->Receive(), first + second);
    QCOMPARE(lb.server->Receive(), QByteArray());
}

void TestSock::emptySendDoesNothing()
{
    Loopback lb;
    QVERIFY(lb.start());
    lb.clientLog.clear();
    // Send of no bytes returns true and reports no event at all.
    QVERIFY(lb.client->Send(QByteArray()));
    QVERIFY(lb.clientLog.isEmpty());
}

void TestSock::largeSendArrivesWhole()
{
    // Larger than loopback buffers take at once, so the rest goes out on write notifications.
    QByteArray data(16 << 20, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 7 + i / 251) & 0xFF);
    Loopback lb;
    QVERIFY(lb.start());
    // The limit is raised to the whole payload; a backlog above the limit would otherwise be given
    // up, as peerThatStopsReadingIsDropped shows.
    lb.server->setSendLimit(data.size());
    QByteArray got;
    // The client drains its buffer on each read notification, so the loopback buffers keep
    // emptying.
    connect(lb.client.get(), &TSock::OnRead, lb.client.get(), [&got](TSock *s) { got += s->Receive(); });
    QVERIFY(lb.server->Send(data.left(1000)));
    // The large remainder is queued behind the first 1000 bytes, which the final comparison checks
    // for order.
    QVERIFY(lb.server->Send(data.mid(1000)));
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), data.size(), Patience);
    QVERIFY(got == data);
    // More than two code-5 infos show that the rest went out over several write notifications.
    QVERIFY(lb.serverLog.count(QStringLiteral("5:Non-Blocking Outgoing Data")) > 2);
}

void TestSock::peerCloses()
{
    Loopback lb;
    QVERIFY(lb.start());
    lb.server->Send("bye");
    QVERIFY(lb.server->Close());
    // The side that closes reports code 2 as its last event.
    QVERIFY(lb.serverLog.endsWith(QStringLiteral("2:Socket Closed")));
    QTRY_VERIFY_WITH_TIMEOUT(lb.clientLog.contains(QStringLiteral("disconnect")), Patience);
    // On the peer, the disconnect signal comes before the closed info, and nothing follows them.
    QCOMPARE(lb.clientLog.mid(lb.clientLog.indexOf("disconnect")),
             (QStringList{"disconnect", "2:Socket Closed"}));
    // The 3 bytes of "bye" were read before the disconnect.
    QVERIFY(lb.clientLog.contains(QStringLiteral("read:3")));
    QVERIFY(!lb.client->Connected());
    // Close returns false because the socket is already idle.
    QVERIFY(!lb.client->Close());                      // already idle
    QCOMPARE(lb.client->Receive(), QByteArray("bye")); // read before the close, still there
    // Once the buffer is empty, Receive on the closed socket throws.
    QCOMPARE(thrownText([&] { lb.client->Receive(); }), QStringLiteral("Receive - Socket Not Connected"));
}

void TestSock::listenerStops_data()
{
    QTest::addColumn<bool>("viaListen");
    QTest::addColumn<QStringList>("reported");
    // Turning listening off reports "Listening Stopped", while Close reports nothing.
    QTest::newRow("listen off") << true << QStringList{"3:Listening Stopped"};
    QTest::newRow("close") << false << QStringList{};
}

void TestSock::listenerStops()
{
    QFETCH(bool, viaListen);
    QFETCH(QStringList, reported);
    TSock s;
    s.setHostName(QStringLiteral("127.0.0.1"));
    s.setPortName(QStringLiteral("0"));
    s.setListen(true);
    QVERIFY(s.localPort() != 0);
    QStringList log;
    // Recording starts after listening began, so only the stop and the later infos are logged.
    record(&s, &log);
    if (viaListen)
        s.setListen(false);
    else
        QVERIFY(s.Close());
    QCOMPARE(log, reported);
    QVERIFY(!s.Listen());
    // Once stopped, the socket reports port 0.
    QCOMPARE(s.localPort(), quint16(0));
    // Listening can start again because the stop released the handle.
    s.setListen(true); // the handle was released
    QCOMPARE(log.last(), QStringLiteral("3:Listening Started"));
    // A second setListen(true) only reports that it is already running.
    s.setListen(true);
    QCOMPARE(log.last(), QStringLiteral("3:Listening Already Running"));
}

void TestSock::resetReportsOnlyError()
{
    // A QTcpServer is the peer so that its side can be torn down with a reset.
    QTcpServer peerServer;
    QVERIFY(peerServer.listen(QHostAddress::LocalHost, 0));
    TSock s;
    QStringList log;
    record(&s, &log);
    s.setHostName(QStringLiteral("127.0.0.1"));
    s.setPortName(QString::number(peerServer.serverPort()));
    s.Open();
    QTRY_VERIFY_WITH_TIMEOUT(s.Connected() && peerServer.hasPendingConnections(), Patience);
    QTcpSocket *peer = peerServer.nextPendingConnection();
    // With l_onoff 1 and l_linger 0, close sends a reset instead of the usual FIN.
    const linger hard{1, 0}; // close with a reset instead of a normal shutdown
    QCOMPARE(::setsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard), 0);
    peer->abort();
    // The reset is reported only as a code-7 error, with neither a disconnect nor a closed info.
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("7:Error #10054 (WSAECONNRESET)")), Patience);
    QVERIFY(!log.contains(QStringLiteral("disconnect")));
    QVERIFY(!log.contains(QStringLiteral("2:Socket Closed")));
    QVERIFY(s.Close()); // the handle was still open
}

void TestSock::refusedConnect()
{
    TSock s;
    QStringList log;
    record(&s, &log);
    s.setHostName(QStringLiteral("127.0.0.1"));
    s.setPortName(unusedPort());
    QVERIFY(!s.Open());
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("7:Error #10061 (WSAECONNREFUSED)")), Patience);
    // The port is looked up before the host, and both lookups come before the connect.
    QCOMPARE(log.first(), "0:Lookup Of Port " + s.PortName());
    QCOMPARE(log.at(1), QStringLiteral("0:Lookup Of Host 127.0.0.1"));
    QVERIFY(!log.contains(QStringLiteral("connect")));
    QVERIFY(!log.contains(QStringLiteral("2:Socket Closed")));
    QVERIFY(!s.Connected());
    // Open fails again while the failed connect's handle is still held, and Close then releases
    // it.
    QVERIFY(!s.Open()); // the handle stays until closed
    QVERIFY(s.Close());
}

void TestSock::bindInUse()
{
    TSock holder;
    holder.setHostName(QStringLiteral("127.0.0.1"));
    holder.setPortName(QStringLiteral("0"));
    holder.setListen(true);
    TSock s;
    s.setHostName(QStringLiteral("127.0.0.1"));
    s.setPortName(QString::number(holder.localPort()));
    // The holder already listens on this port, so binding fails and the exception text names the
    // bind.
    QCOMPARE(thrownText([&] { s.setListen(true); }), QStringLiteral("Listen - Error Binding Socket"));
    QVERIFY(!s.Listen());
    // The second try throws a different text from the first.
    QCOMPARE(thrownText([&] { s.setListen(true); }), QStringLiteral("Listen - Socket Already In Use"));
    // The failures leave the holder's listener running.
    QVERIFY(holder.Listen());
}

// The point in the server's events at which a handler ends the socket.
enum class Moment { Read, IncomingInfo, Disconnect, ClosedInfo };
// Lets QTest columns hold Moment values.
Q_DECLARE_METATYPE(Moment)

void TestSock::handlersMayEndSocket_data()
{
    QTest::addColumn<Moment>("moment");
    // true deletes the socket from the handler; false calls Close on it.
    QTest::addColumn<bool>("destroy"); // else Close
    QTest::newRow("delete in read") << Moment::Read << true;
    QTest::newRow("close in read") << Moment::Read << false;
    QTest::newRow("delete in incoming info") << Moment::IncomingInfo << true;
    QTest::newRow("close in incoming info") << Moment::IncomingInfo << false;
    QTest::newRow("delete in disconnect") << Moment::Disconnect << true;
    QTest::newRow("close in disconnect") << Moment::Disconnect << false;
    QTest::newRow("delete in closed info") << Moment::ClosedInfo << true;
}

void TestSock::handlersMayEndSocket()
{
    QFETCH(Moment, moment);
    QFETCH(bool, destroy);
    Loopback lb;
    QVERIFY(lb.start());
    // Kept as a raw pointer for the connections below; lb.server is the QPointer that is watched
    // for deletion.
    TSock *server = lb.server;
    int closedInfos = 0;
    const auto end = [destroy](TSock *s) {
        if (destroy)
            delete s;
        else
            s->Close();
    };
    // Adding the bool counts each "Socket Closed" info as 1, so a close reported twice would show.
    connect(server, &TSock::OnInfo, server, [&, moment](TSock *s, int, const QString &msg) {
        closedInfos += msg == u"Socket Closed";
        // IncomingInfo ends the socket at the incoming-data info, and ClosedInfo ends it at the
        // closed info.
        if ((moment == Moment::IncomingInfo && msg == u"Non-Blocking Incoming Data") ||
            (moment == Moment::ClosedInfo && msg == u"Socket Closed"))
            end(s);
    });
    connect(server, &TSock::OnRead, server, [&](TSock *s) {
        if (moment == Moment::Read) end(s);
    });
    connect(server, &TSock::OnDisconnect, server, [&](TSock *s) {
        if (moment == Moment::Disconnect) end(s);
    });
    // Read and IncomingInfo need data from the client; Disconnect and ClosedInfo need the client
    // to close.
    if (moment == Moment::Read || moment == Moment::IncomingInfo)
        lb.client->Send("x");
    else
        lb.client->Close();
    if (destroy) {
        QTRY_VERIFY_WITH_TIMEOUT(lb.server.isNull(), Patience);
    } else {
        // When a handler closes the socket, exactly one closed info must still come out.
        QTRY_VERIFY_WITH_TIMEOUT(closedInfos > 0, Patience);
        QCOMPARE(closedInfos, 1);
        QVERIFY(!lb.server->Connected());
    }
    // The listener keeps listening after a socket it accepted ended inside its own handlers.
    QVERIFY(lb.listener.Listen());
}

void TestSock::destroyingIsSilent()
{
    Loopback lb;
    QVERIFY(lb.start());
    // Sending just before destruction still yields no events on the client.
    lb.client->Send("unsent");
    lb.clientLog.clear();
    // Destroying the client emits nothing on it, while the server still sees the disconnect.
    lb.client.reset();
    QVERIFY(lb.clientLog.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(lb.serverLog.contains(QStringLiteral("disconnect")), Patience);
}

void TestSock::deleteInLookup_data()
{
    // true starts listening; false opens a connection.
    QTest::addColumn<bool>("listen"); // else Open
    QTest::addColumn<QString>("lookup");
    QTest::newRow("open, port") << false << "Lookup Of Port";
    QTest::newRow("open, host") << false << "Lookup Of Host";
    QTest::newRow("listen, port") << true << "Lookup Of Port";
    QTest::newRow("listen, host") << true << "Lookup Of Host";
}

// The handler of a lookup info may delete the socket that is opening or starting to listen.
void TestSock::deleteInLookup()
{
    QFETCH(bool, listen);
    QFETCH(QString, lookup);
    // The QPointer turns null when the handler deletes the socket, so the end of the test can see
    // it without touching freed memory.
    QPointer<TSock> s = new TSock;
    s->setHostName(QStringLiteral("127.0.0.1"));
    // A listener takes port 0; Open gets an unused port so the connect fails quickly.
    s->setPortName(listen ? QStringLiteral("0") : unusedPort());
    connect(s, &TSock::OnInfo, s, [lookup](TSock *sender, int, const QString &msg) {
        // The socket is deleted from inside its own info, while Open or setListen is still
        // running.
        if (msg.startsWith(lookup)) delete sender;
    });
    if (listen)
        s->setListen(true);
    else
        QVERIFY(!s->Open());
    QVERIFY(s.isNull());
}

// A peer that takes nothing more is given up once the unsent bytes pass the limit.
void TestSock::peerThatStopsReadingIsDropped()
{
    Loopback lb;
    // rawConnect gives a plain descriptor that is never read, so the server's data piles up.
    const int raw = rawConnect(lb.listener.localPort());
    QVERIFY(raw >= 0);
    // The guard closes the descriptor whenever the test returns, including on a failed check.
    const auto closeRaw = qScopeGuard([raw] { ::close(raw); });
    QTRY_VERIFY_WITH_TIMEOUT(lb.server, Patience);
    const qint64 limit = 256 << 10;
    lb.server->setSendLimit(limit);
    // 64 KiB chunks, limit 256 KiB.
    const QByteArray chunk(64 << 10, 'x');
    // The system's buffers fill first; 64 MiB is far more than loopback ever holds.
    for (int i = 0; i < 1024; ++i) {
        lb.server->Send(chunk);
        // Checked after each Send, so the backlog may pass the limit by at most one chunk before
        // it is given up.
        QVERIFY(lb.server->sendBacklog() <= limit + chunk.size());
    }
    // Once the peer is given up, no unsent bytes are kept.
    QCOMPARE(lb.server->sendBacklog(), 0); // given up: nothing kept
    QTRY_VERIFY_WITH_TIMEOUT(lb.serverLog.contains(QStringLiteral("2:Socket Closed")), Patience);
    // A peer that is given up is reported with exactly one disconnect, before the closed info.
    QCOMPARE(lb.serverLog.count(QStringLiteral("disconnect")), 1);
    QVERIFY(lb.serverLog.indexOf(QStringLiteral("disconnect")) <
            lb.serverLog.indexOf(QStringLiteral("2:Socket Closed")));
    QVERIFY(!lb.server->Connected());
}

// Out of descriptors, the waiting connection stays waiting: the listener must not wake for it
// again and again, and takes it once descriptors are free.
void TestSock::listenerOutOfDescriptorsBacksOff()
{
    Loopback lb;
    int accepts = 0;
    // Counts how often the listener is woken for a connection.
    connect(&lb.listener, &TSock::OnAccept, &lb.listener, [&accepts] { ++accepts; });
    // This connection waits in the listen queue until the listener can accept it.
    const int raw = rawConnect(lb.listener.localPort());
    QVERIFY(raw >= 0);
    const auto closeRaw = qScopeGuard([raw] { ::close(raw); });

    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // dup returns the lowest free descriptor number, so every lower number is in use; closing it
    // frees it again.
    const int lowestFree = ::dup(0);
    QVERIFY(lowestFree >= 0);
    ::close(lowestFree);
    rlimit none = saved;
    // A descriptor number must be below rlim_cur, so with the limit at that number no new
    // descriptor can be made.
    none.rlim_cur = rlim_t(lowestFree); // no descriptor can be made now
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &none), 0);
    QTest::qWait(350);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    // The listener may be woken only about once per back-off interval, e.g. with a 100 ms back-off
    // the bound is 350 / 100 + 2 = 5.
    QVERIFY2(accepts >= 1 && accepts <= 350 / TSock::AcceptBackoffMs + 2,
             qPrintable(QString::number(accepts)));
    // Nothing was accepted while descriptors were exhausted.
    QVERIFY(lb.server.isNull());
    // With descriptors free again, the waiting connection is accepted.
    QTRY_VERIFY_WITH_TIMEOUT(lb.server, Patience);
}

// Runs the tests with a QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(TestSock)
#include "tst_sock.moc"
