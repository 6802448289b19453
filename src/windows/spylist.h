// The spy list: the watchers beyond the six playing seats, and the host's way to remove one.
#pragma once

#include <QDialog>
#include <functional>

class QAction;
class QListWidget;
class QMenu;

class Tspylist : public QDialog
{
    Q_OBJECT

public:
    explicit Tspylist(QWidget *parent = nullptr);

    // Entries are seat ": " name, in arrival order.
    void setEntries(const QStringList &entries);
    QStringList entries() const;
    // Asked each time the pop-up opens: may this window remove watchers now?
    void setMayKick(std::function<bool()> check) { mayKick = std::move(check); }
    // The entry under the pointer when it last moved over the list; -1 over no entry.
    int tag() const { return listTag; }

public slots:
    void listbox_spysMouseMove(const QPoint &pos);
    // Opens the pop-up at `pos` in the list's viewport.
    void listbox_spysContextPopup(const QPoint &pos);
    void popup_kickhimClick();

signals:
    void kickRequested(int seat);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *listbox_spys;
    QMenu *popup_kick;
    QAction *popup_kickhim;
    std::function<bool()> mayKick;
    int listTag = -1;
};
