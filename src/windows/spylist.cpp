// The spy list window: entries from the board, the pop-up to remove the watcher under the pointer.
#include "windows/spylist.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// The list, its context menu and the Remove item are all set up here. The tag under the pointer
// follows mouse moves through an event filter on the list's viewport, and a right click opens the
// menu at the click.
Tspylist::Tspylist(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      listbox_spys(new QListWidget(this)), popup_kick(new QMenu(this))
{
    setObjectName(QStringLiteral("spylist"));
    setWindowTitle(QStringLiteral("Vindle -Spys"));
    setAccessibleName(windowTitle());

    auto *caption = new QLabel(QStringLiteral("Spy List"), this);
    caption->setObjectName(QStringLiteral("label_spylist"));
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    caption->setFont(bold);
    caption->setBuddy(listbox_spys);

    listbox_spys->setObjectName(QStringLiteral("listbox_spys"));
    listbox_spys->setAccessibleName(QStringLiteral("Spy List"));
    listbox_spys->setAccessibleDescription(QStringLiteral("The host removes a watcher with a right click"));
    listbox_spys->setMinimumSize(200, 180);
    // Tracking is turned on for the viewport too, because mouse events are delivered to the
    // viewport and the filter watches it; without tracking, moves would only arrive while a button
    // is held.
    listbox_spys->setMouseTracking(true);
    listbox_spys->viewport()->setMouseTracking(true);
    listbox_spys->viewport()->installEventFilter(this);
    listbox_spys->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listbox_spys, &QWidget::customContextMenuRequested, this, &Tspylist::listbox_spysContextPopup);

    popup_kick->setObjectName(QStringLiteral("popup_kick"));
    popup_kickhim = popup_kick->addAction(QStringLiteral("Remove From Game"));
    popup_kickhim->setObjectName(QStringLiteral("popup_kickhim"));
    // Starts disabled; listbox_spysContextPopup decides its state each time the menu opens.
    popup_kickhim->setEnabled(false);
    connect(popup_kickhim, &QAction::triggered, this, &Tspylist::popup_kickhimClick);

    auto *button_done = new QPushButton(QStringLiteral("Done"), this);
    button_done->setObjectName(QStringLiteral("button_done"));
    button_done->setDefault(true);
    connect(button_done, &QPushButton::clicked, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->addWidget(caption);
    layout->addWidget(listbox_spys, 1);
    layout->addWidget(button_done, 0, Qt::AlignRight);
}

// Returns early on an identical list, so repeated updates from the board do not clear the list and
// lose the current row and scroll position.
void Tspylist::setEntries(const QStringList &entries)
{
    if (entries == this->entries()) return;
    listbox_spys->clear();
    listbox_spys->addItems(entries);
}

QStringList Tspylist::entries() const
{
    QStringList list;
    for (int i = 0; i < listbox_spys->count(); ++i)
        list.append(listbox_spys->item(i)->text());
    return list;
}

// Stores the row under `pos`, or -1 over empty space below the entries.
void Tspylist::listbox_spysMouseMove(const QPoint &pos)
{
    const QModelIndex index = listbox_spys->indexAt(pos);
    listTag = index.isValid() ? index.row() : -1;
}

void Tspylist::listbox_spysContextPopup(const QPoint &pos)
{
    // A right click happens where the pointer is, so it also names the entry.
    listbox_spysMouseMove(pos);
    // Host controls can change hands during the run; the item follows them as the menu opens.
    popup_kickhim->setEnabled(mayKick && mayKick());
    // The position is mapped from the viewport, whose coordinates the context-menu request uses,
    // to the screen before the menu opens.
    popup_kick->popup(listbox_spys->viewport()->mapToGlobal(pos));
}

// The list may have changed since the tag was set, so the tag is range-checked before use. The
// seat is the text before the first colon: "7: Name" gives 7. If that part does not parse as a
// number, no signal is sent.
void Tspylist::popup_kickhimClick()
{
    if (listTag < 0 || listTag >= listbox_spys->count()) return;
    const QString entry = listbox_spys->item(listTag)->text();
    bool ok = false;
    const int seat = entry.section(u':', 0, 0).toInt(&ok);
    if (!ok) return;
    emit kickRequested(seat);
}

bool Tspylist::eventFilter(QObject *watched, QEvent *event)
{
    // Only records the position; the base class result is returned, so the event is not consumed
    // and the list still handles its own moves.
    if (watched == listbox_spys->viewport() && event->type() == QEvent::MouseMove)
        listbox_spysMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
    return QDialog::eventFilter(watched, event);
}
