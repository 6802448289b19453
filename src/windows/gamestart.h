// The game-start options window: target score, five or six dice, Mondle and team games. It lives
// for the whole run, so its choices carry over from one game to the next.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPixmap>

class BoxImage;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDown;

class Tgamestartform : public QDialog
{
    Q_OBJECT

public:
    explicit Tgamestartform(QWidget *parent = nullptr);

    // Shows box picture `name` ("image_5", "image_6", "image_mondle", "image_team") empty (0) or
    // ticked (1) and keeps the state in its tag. The settings file restores choices through it.
    void changebox(const QString &name, int state);
    // The tag of a box picture, or -1 for a name that is none.
    int boxState(const QString &name) const;

    // The start message's fields as chosen now.
    QByteArray mondleField() const; // "z" for a Mondle game, else "n"
    QByteArray teamField() const;   // "t" for a team game, else "f"
    QByteArray targetField() const; // the target score's text
    QByteArray diceField() const;   // "5" or "6"

    // Shows the window over the middle of `window` (of the screen when null), kept on the screen.
    void showCentredOn(QWidget *window);

public slots:
    void image_5Click();
    void image_6Click();
    // Shared by image_mondle and image_team: flips the clicked one.
    void image_mondleClick(BoxImage *clicked);
    // Hands the choices to the player window, which sends the start message, then hides.
    void button_startClick();

signals:
    void startRequested(const QByteArray &mondle, const QByteArray &team, const QByteArray &target,
                        const QByteArray &dice);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BoxImage *addChoice(const QString &name, const QString &caption);
    QHBoxLayout *choiceRow(BoxImage *image);
    BoxImage *box(const QString &name) const;

    QPixmap background;
    QLineEdit *playtoscore;
    UpDown *UpDown1;
    BoxImage *image_5;
    BoxImage *image_6;
    BoxImage *image_mondle;
    BoxImage *image_team;
    QPushButton *button_start;
    QList<QLabel *> captions;
};
