// Placeholder entry for trying out the dice pictures, the start window and the sounds; replaced by
// the real program entry.
#include "client/dicepainter.h"
#include "client/sounds.h"
#include "windows/gamestart.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vindle"));
    window.resize(646, 478);
    QPalette palette = window.palette();
    palette.setBrush(QPalette::Window,
                     QPixmap(QStringLiteral(":/pictures/board.jpg"))
                         .scaled(646, 478, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(&window);
    auto *dice = new QHBoxLayout;
    for (const QPixmap &picture : DicePainter::dicePictures(window.devicePixelRatioF())) {
        auto *label = new QLabel;
        label->setPixmap(picture);
        dice->addWidget(label);
    }
    layout->addLayout(dice);
    auto *big = new QLabel;
    big->setPixmap(DicePainter::diePixmap(5, 96, window.devicePixelRatioF()));
    layout->addWidget(big);
    auto *download = new QLabel;
    QPixmap art(QStringLiteral(":/pictures/download.jpg"));
    art.setDevicePixelRatio(2);
    download->setPixmap(art);
    layout->addWidget(download);

    SoundPlayer sounds;
    auto *open = new QPushButton(QStringLiteral("Start Game..."));
    layout->addWidget(open);
    Tgamestartform start;
    QObject::connect(open, &QPushButton::clicked, &start, [&] { start.showCentredOn(&window); });
    QObject::connect(&start, &Tgamestartform::startRequested, [&](auto m, auto t, auto s, auto d) {
        QTextStream(stdout) << "start " << m << ' ' << t << ' ' << s << ' ' << d << Qt::endl;
        sounds.playsounds(QStringLiteral("dice2"));
    });
    window.show();
    if (app.arguments().contains(QStringLiteral("--start"))) start.showCentredOn(&window);
    return app.exec();
}
