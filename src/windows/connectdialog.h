// The "Host a Game" and "Join a Game" dialogs: the player's name and, for joining, the host's
// address; and the chat line that tells a host where others can reach it.
#pragma once

#include <QDialog>
#include <QHostAddress>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class ConnectDialog : public QDialog
{
    Q_OBJECT

public:
    enum Mode { Host, Join };
    // Names travel between "+" separators and end at the 0xFF terminator; longer ones crowd the board.
    static constexpr int MaxNameLength = 20;
    static constexpr int MaxAddressLength = 255;

    ConnectDialog(Mode mode, const QString &name, const QString &address, QWidget *parent = nullptr);

    Mode mode() const { return kind; }
    QString name() const;
    QString address() const; // empty when hosting
    // The start-up arguments of the new copy: name, address, and "true" to host or "join".
    QStringList arguments() const;

    // Why these values cannot be used, or empty when they can.
    static QString problem(Mode mode, const QString &name, const QString &address);
    // A name the dialog offers: without the characters a name may not hold, cut to length.
    static QString usableName(const QString &name);

public slots:
    void accept() override;

private:
    Mode kind;
    QLineEdit *edit_name = nullptr;
    QLineEdit *edit_host = nullptr;
    QLabel *label_problem = nullptr;
};

namespace connectdialog
{
// One gray chat line for a host: the addresses others can join at (loopback and link-local IPv6
// left out, IPv4 first) and the port.
QString joinAtLine(const QList<QHostAddress> &addresses, quint16 port);
} // namespace connectdialog
