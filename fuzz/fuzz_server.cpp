// libFuzzer target: random bytes from four fake connections through the server's splitter,
// queue and dispatcher to the game, interleaved with the game's timers.
#include "../tests/fakepeer.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FakeTable t;
    t.join("Host");
    t.join("A+B");
    t.join("Cy");
    t.join();
    size_t i = 0;
    while (i + 2 <= size) {
        const uint8_t op = data[i];
        const size_t len = std::min<size_t>(data[i + 1], size - i - 2);
        const QByteArray chunk(reinterpret_cast<const char *>(data + i + 2), qsizetype(len));
        i += 2 + len;
        switch (op % 10) {
        case 0:
        case 1:
        case 2:
        case 3: {
            FakePeer &p = *t.peers[op % 4];
            if (!p.closed) p.write(chunk);
            break;
        }
        case 4:
            t.pump();
            break;
        case 5:
            t.game().delayTimer();
            break;
        case 6:
            t.game().computerplayTimer();
            break;
        case 7:
            t.game().timer2Timer();
            break;
        case 8:
            t.peers[op / 10 % t.peers.size()]->close();
            break;
        case 9:
            t.join(chunk);
            break;
        }
    }
    t.pump();
    return 0;
}
