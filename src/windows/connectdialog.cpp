// The host and join dialogs on the board's felt, and the host's "join at" line.
#include "windows/connectdialog.h"

#include "client/boardground.h"
#include "net/protocol.h"
#include "net/wire.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

// The terminator byte of a wire message, as the latin-1 text of a name shows it.
constexpr char16_t Terminator = uchar(wire::Terminator);

// Rejects the field separator, the wire terminator and control characters; problem() uses it to
// refuse a name and usableName() to strip one.
bool forbiddenInName(QChar c)
{
    return c == u'+' || c.unicode() == Terminator || c.category() == QChar::Other_Control;
}

} // namespace

ConnectDialog::ConnectDialog(Mode mode, const QString &name, const QString &address, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), kind(mode)
{
    const bool hosting = mode == Host;
    setObjectName(QStringLiteral("ConnectDialog"));
    setWindowTitle(hosting ? QStringLiteral("Vindle - Host a Game") : QStringLiteral("Vindle - Join a Game"));
    setAccessibleName(windowTitle());

    // Every widget below is parented to the returned ground, and the stylesheet rule picks out the
    // problem label by its object name to colour it.
    auto *ground = feltWindowGround(this, QStringLiteral("QLabel#label_problem { color: #ffc85a; }"));

    auto *form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    // The preset name is cleaned through usableName, so a stored name with forbidden characters or
    // over the limit is offered already fixed; setMaxLength then stops typing past the limit.
    edit_name = new QLineEdit(usableName(name), ground);
    edit_name->setObjectName(QStringLiteral("edit_name"));
    edit_name->setMaxLength(MaxNameLength);
    edit_name->setAccessibleName(QStringLiteral("Your name"));
    // Wide enough for about thirty average characters of the current font.
    edit_name->setMinimumWidth(edit_name->fontMetrics().averageCharWidth() * 30);
    auto *nameLabel = new QLabel(QStringLiteral("Your &name:"), ground);
    nameLabel->setBuddy(edit_name);
    form->addRow(nameLabel, edit_name);
    // The address field exists only when joining; edit_host stays null when hosting, and
    // address(), accept() and the focus choice below all test for that.
    if (!hosting) {
        edit_host = new QLineEdit(address.trimmed(), ground);
        edit_host->setObjectName(QStringLiteral("edit_host"));
        edit_host->setMaxLength(MaxAddressLength);
        edit_host->setAccessibleName(QStringLiteral("Host's address"));
        auto *hostLabel = new QLabel(QStringLiteral("Host's &address:"), ground);
        hostLabel->setBuddy(edit_host);
        form->addRow(hostLabel, edit_host);
    }

    auto *hint =
        new QLabel(hosting ? QStringLiteral("Vindle starts again as the host of a new game; others join "
                                            "you on TCP port %1.")
                                 .arg(proto::GamePort)
                           : QStringLiteral("Vindle starts again and joins the game at that address: a "
                                            "name or an IP address."),
                   ground);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setWordWrap(true);

    // Hidden until accept() finds something wrong with the entries.
    label_problem = new QLabel(ground);
    label_problem->setObjectName(QStringLiteral("label_problem"));
    label_problem->setAccessibleName(QStringLiteral("Problem"));
    label_problem->setWordWrap(true);
    label_problem->hide();

    auto *buttons = new QDialogButtonBox(ground);
    QPushButton *ok = buttons->addButton(hosting ? QStringLiteral("Host") : QStringLiteral("Join"),
                                         QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("button_ok"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("button_cancel"));
    for (QPushButton *b : {ok, cancel})
        b->setMinimumWidth(90);
    // Accepting goes through the overridden accept(), which closes the dialog only when the
    // entries pass problem().
    connect(buttons, &QDialogButtonBox::accepted, this, &ConnectDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ConnectDialog::reject);

    auto *layout = new QVBoxLayout(ground);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(label_problem);
    layout->addWidget(buttons);

    // The field still to fill gets the focus.
    (edit_host && !edit_name->text().isEmpty() ? edit_host : edit_name)->setFocus();
    // The laid-out width becomes the minimum, so the dialog cannot be narrowed below its initial
    // layout.
    setMinimumWidth(sizeHint().width());
}

QString ConnectDialog::name() const
{
    return edit_name->text().trimmed();
}

QString ConnectDialog::address() const
{
    return edit_host ? edit_host->text().trimmed() : QString();
}

QStringList ConnectDialog::arguments() const
{
    // The host's own window plays through the loopback address, as the lobby starts a host.
    if (kind == Host) return {name(), QStringLiteral("127.0.0.1"), QStringLiteral("true")};
    // Joining passes the trimmed address and the literal "join" in the third place.
    return {name(), address(), QStringLiteral("join")};
}

QString ConnectDialog::problem(Mode mode, const QString &name, const QString &address)
{
    // Checks run in order and the first failure wins. All of them look at the trimmed name, so "
    // Ann  " counts as three characters and a name of only spaces is reported as missing.
    const QString n = name.trimmed();
    if (n.isEmpty()) return QStringLiteral("Please enter your name.");
    if (n.size() > MaxNameLength)
        return QStringLiteral("A name may have at most %1 characters.").arg(MaxNameLength);
    if (std::any_of(n.begin(), n.end(), forbiddenInName))
        return QStringLiteral("A name may not contain \"+\" or \"%1\".").arg(QChar(Terminator));
    // Address checks apply only to joining: an empty address, or one with inner whitespace such as
    // "my host", is refused.
    if (mode == Join) {
        const QString a = address.trimmed();
        if (a.isEmpty()) return QStringLiteral("Please enter the address of the game's host.");
        if (std::any_of(a.begin(), a.end(), [](QChar c) { return c.isSpace(); }))
            return QStringLiteral("An address has no spaces in it.");
    }
    return {};
}

QString ConnectDialog::usableName(const QString &name)
{
    // Drops forbidden characters one by one, then cuts to MaxNameLength and trims again, since the
    // cut can leave a trailing space; " a+b " becomes "ab".
    QString n;
    for (const QChar c : name.trimmed())
        if (!forbiddenInName(c)) n += c;
    return n.left(MaxNameLength).trimmed();
}

// Closes only when problem() finds nothing; otherwise the reason is shown and the dialog stays
// open.
void ConnectDialog::accept()
{
    const QString why = problem(kind, name(), address());
    if (why.isEmpty()) {
        QDialog::accept();
        return;
    }
    label_problem->setText(why);
    label_problem->show();
    // Without an address field only the name can be wrong. With one, the name is rechecked alone
    // in Host mode, which skips the address checks; if it passes, the address was at fault.
    const bool nameWrong = edit_host == nullptr || !problem(Host, name(), {}).isEmpty();
    QLineEdit *wrong = nameWrong ? edit_name : edit_host;
    wrong->setFocus();
    wrong->selectAll();
}

namespace connectdialog
{

QString joinAtLine(const QList<QHostAddress> &addresses, quint16 port)
{
    QStringList v4, v6;
    for (const QHostAddress &a : addresses) {
        // Link-local IPv6 needs the joiner's own interface name after it: of no use to pass on.
        if (a.isNull() || a.isLoopback() ||
            (a.protocol() == QAbstractSocket::IPv6Protocol && a.isLinkLocal()))
            continue;
        // The scope id is cleared before the text is taken, so the same address seen on two
        // interfaces is listed once.
        QHostAddress plain(a);
        plain.setScopeId({});
        QStringList &list = a.protocol() == QAbstractSocket::IPv4Protocol ? v4 : v6;
        // Duplicates are matched by text within each family's list, and IPv4 texts come before
        // IPv6 ones in the sentence.
        if (!list.contains(plain.toString())) list << plain.toString();
    }
    const QStringList all = v4 + v6;
    // With nothing left, only connections from this computer can reach the host, and the line says
    // so with the port.
    if (all.isEmpty())
        return QStringLiteral(
                   "This computer has no network address, so only players on this computer can join "
                   "you (port %1).")
            .arg(port);
    QString places = all.last();
    if (all.size() > 1)
        places = all.mid(0, all.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + places;
    // The chat shows a line bold up to its first colon; an IPv6 address has one, so the line ends
    // its bold lead-in with a colon of its own before the addresses.
    return QStringLiteral("Others can join you at: %1 (port %2).").arg(places, QString::number(port));
}

} // namespace connectdialog
