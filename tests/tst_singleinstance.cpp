// One copy per user: a second start asks the first to show itself and ends; a socket left by a
// crashed copy does not block the next start.
#include "client/singleinstance.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondCopyAsksFirst();
    void staleSocketIsReplaced();
    void freeAgainAfterFirstEnds();
    void freeAfterRelease();
    void secondProgramExitsAtOnce();

private:
    QTemporaryDir dir;
    QString socketName(const QString &name) { return dir.filePath(name); }
};

void TestSingleInstance::secondCopyAsksFirst()
{
    SingleInstance first(socketName("a"));
    QVERIFY(first.claim());
    QSignalSpy raised(&first, &SingleInstance::activationRequested);

    SingleInstance second(socketName("a"));
    QVERIFY(!second.claim());
    QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 10000);
}

void TestSingleInstance::staleSocketIsReplaced()
{
    // A socket file bound and never cleaned up, as a crashed copy leaves it.
    const QByteArray path = QFile::encodeName(socketName("b"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, path.constData(), sizeof addr.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd);
    QVERIFY(QFile::exists(socketName("b")));

    SingleInstance next(socketName("b"));
    QVERIFY(next.claim());
    SingleInstance after(socketName("b"));
    QVERIFY(!after.claim());
}

void TestSingleInstance::freeAgainAfterFirstEnds()
{
    {
        SingleInstance first(socketName("c"));
        QVERIFY(first.claim());
    }
    SingleInstance again(socketName("c"));
    QVERIFY(again.claim());
}

void TestSingleInstance::freeAfterRelease()
{
    // A copy about to start its successor lets go while it still runs.
    SingleInstance first(socketName("d"));
    QVERIFY(first.claim());
    first.release();
    SingleInstance next(socketName("d"));
    QVERIFY(next.claim());
    SingleInstance third(socketName("d"));
    QVERIFY(!third.claim());
}

void TestSingleInstance::secondProgramExitsAtOnce()
{
    // The program itself, with the guard in a private runtime directory: its first copy stays
    // unconnected (one parameter), a second copy ends with exit code 0 and no window.
    const QString program = QCoreApplication::applicationDirPath() + "/../vindle";
    if (!QFile::exists(program)) QSKIP("the vindle program is not built");
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {"Anna"});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runtime.filePath("bouq11")), 10000);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {"Bob"});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
