// libFuzzer target: whatever a server might send, through a fresh player window's link, queue,
// dispatch table and board handlers, with the widgets drawn offscreen.
#include "client/boardmodel.h"
#include "client/gamelink.h"
#include "client/tchat.h"
#include "server/randomsource.h"

#include <QApplication>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Everything is made anew, so nothing carries over from one input to the next.
    RandomSource random(1);
    auto *loop = new LoopTransport;
    GameLink link{std::unique_ptr<LinkTransport>(loop)};
    BoardModel board(random, link);
    ClientOptions options;
    options.arguments = {QStringLiteral("Anna")};
    options.messageBox = [](QWidget *, QMessageBox::Icon, const QString &, QMessageBox::StandardButtons) {
        return QMessageBox::Yes;
    };
    options.soundSink = [](const QString &) {};
    options.chooseColour = [](QWidget *, const QColor &) { return std::nullopt; };
    options.openUrl = [](const QUrl &) {};
    Tchat view(board, link, options);
    board.setIdentity(QStringLiteral("Anna"), QStringLiteral("127.0.0.1"));

    // The first byte picks a move of the player's between deliveries, so the gate is exercised too.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &chunk : bytes.split('\n')) {
        if (!chunk.isEmpty()) {
            switch (uchar(chunk[0]) % 8) {
            case 0: board.dice1Click(uchar(chunk[0]) / 8 % 7); break;
            case 1: view.button_throwdiceClick(); break;
            case 2: view.button_endturnClick(); break;
            case 3: view.b_phrase1Click(uchar(chunk[0]) / 8 % 11); break;
            default: break;
            }
        }
        loop->deliver(chunk);
        for (int ticks = 0; !link.receivedlist().isEmpty() && !link.isShutDown() && ticks < 10000; ++ticks)
            link.Timer1Timer();
    }
    loop->takeSent();
    return 0;
}
