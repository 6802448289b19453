// An empty Qt main window started the way the game starts its own, as a yardstick for the
// start-up time and idle load of the player window (see bench_startup). With --menu it carries a
// menu bar with one menu: the least a window that shows any text costs, since its first text
// makes the font system read its configuration.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vindle"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vindle"));
    if (QApplication::arguments().contains(QStringLiteral("--menu")))
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Exit"));
    window.resize(646, 500);
    window.show();
    return app.exec();
}
