// An empty Qt main window started the way the game starts its own, as a yardstick for the
// start-up time and idle load of the player window (see bench_startup).
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vindle"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vindle"));
    window.resize(646, 500);
    window.show();
    return app.exec();
}
