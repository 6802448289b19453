// The tally window: lists of tallied and seated opponents, the own record and one opponent's counts.
#include "windows/tallylist.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <utility>

namespace
{

// Placeholders for the detail panel while no valid tallied player is selected; listbox_tallyClick
// puts them back.
const QString NoSelectionName = QStringLiteral("XX Wins:");
const QString NoSelectionTitle = QStringLiteral("Select a tallied player");

QListWidget *makeList(const QString &name, const QString &accessibleName, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumSize(190, 150);
    return list;
}

// A framed panel; both panels share its look so their rows line up.
QFrame *panel(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// The "heading" property is matched by the style sheet set in the constructor, which makes these
// labels bold.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("heading", true);
    return label;
}

} // namespace

// The tally file path joins the given directory with TallyTable::fileName. A load failure is shown
// as a warning, but the lists are still filled from whatever the table then holds.
Ttallylist::Ttallylist(const QString &directory, MessageBoxHook hook, QWidget *parent)
    : QWidget(parent, Qt::Window), path(QDir(directory).filePath(TallyTable::fileName)), hook(std::move(hook))
{
    setObjectName(QStringLiteral("tallylist"));
    setWindowTitle(QStringLiteral("Vindle - Tally List"));
    setAccessibleName(windowTitle());
    // The selectors match the dynamic properties set on labels below: heading and count labels are
    // bold, titles bold at 11pt.
    setStyleSheet(QStringLiteral("QLabel[heading=\"true\"], QLabel[count=\"true\"] { font-weight: bold; }"
                                 "QLabel[title=\"true\"] { font-weight: bold; font-size: 11pt; }"));

    listbox_tally = makeList(QStringLiteral("listbox_tally"), QStringLiteral("Players Being Tallied"), this);
    listbox_tally->setAccessibleDescription(
        QStringLiteral("Select a player to see the tally; uncheck a player to delete the tally"));
    checklist = makeList(QStringLiteral("checklist"), QStringLiteral("Players In Current Game"), this);
    checklist->setAccessibleDescription(QStringLiteral("Check a player to start a tally"));
    // The seated list is used only through its check boxes, so selection is turned off.
    checklist->setSelectionMode(QAbstractItemView::NoSelection);

    auto *tallied = caption(QStringLiteral("Players Being Tallied"), this);
    tallied->setBuddy(listbox_tally);
    auto *seated = caption(QStringLiteral("Players In Current Game"), this);
    seated->setBuddy(checklist);
    auto *lists = new QGridLayout;
    lists->setHorizontalSpacing(12);
    lists->addWidget(tallied, 0, 0);
    lists->addWidget(seated, 0, 1);
    lists->addWidget(listbox_tally, 1, 0);
    lists->addWidget(checklist, 1, 1);

    // The own record.
    QFrame *own = panel(QStringLiteral("panel_mytally"), this);
    auto *ownGrid = new QGridLayout(own);
    ownGrid->setHorizontalSpacing(10);
    auto *ownTitle = new QLabel(QStringLiteral("Your Total Tally"), own);
    ownTitle->setProperty("title", true);
    ownGrid->addWidget(ownTitle, 0, 0, 1, 2);
    ownGrid->addWidget(caption(QStringLiteral(" "), own), 1, 0); // keeps the rows level with the other panel
    const QString ownCaptions[4] = {QStringLiteral("Total Games:"), QStringLiteral("Your Wins:"),
                                    QStringLiteral("Vindles:"), QStringLiteral("Pondles:")};
    // The four own counts are cells 1 to 4 of table column 0, in the order games, wins, Vindles,
    // Pondles.
    for (int i = 0; i < 4; ++i) {
        mylabel[i] = valueLabel(QStringLiteral("mylabel_%1").arg(i + 1));
        mylabel[i]->setAccessibleName(QStringLiteral("Your ") + ownCaptions[i].chopped(1));
        ownGrid->addWidget(new QLabel(ownCaptions[i], own), i + 2, 0);
        ownGrid->addWidget(mylabel[i], i + 2, 1);
    }
    ownGrid->setColumnStretch(0, 1);
    ownGrid->setRowStretch(6, 1);

    // The selected opponent.
    QFrame *detail = panel(QStringLiteral("panel_histally"), this);
    auto *detailGrid = new QGridLayout(detail);
    detailGrid->setHorizontalSpacing(14);
    label_hisnametop = new QLabel(NoSelectionTitle, detail);
    label_hisnametop->setObjectName(QStringLiteral("label_hisnametop"));
    label_hisnametop->setProperty("title", true);
    label_hisname = new QLabel(NoSelectionName, detail);
    label_hisname->setObjectName(QStringLiteral("label_hisname"));
    detailGrid->addWidget(label_hisnametop, 0, 0, 1, 3);
    detailGrid->addWidget(caption(QStringLiteral("Total"), detail), 1, 1, Qt::AlignRight);
    detailGrid->addWidget(caption(QStringLiteral("Session"), detail), 1, 2, Qt::AlignRight);
    // label_hisname is used as the second row's caption so listbox_tallyClick can rename it, for
    // example to "NAME Wins:".
    QWidget *rowCaptions[4] = {new QLabel(QStringLiteral("Number of Games"), detail), label_hisname,
                               new QLabel(QStringLiteral("Your Wins:"), detail),
                               new QLabel(QStringLiteral("Neither Won:"), detail)};
    const QString rowNames[4] = {QStringLiteral("games together"), QStringLiteral("the opponent's wins"),
                                 QStringLiteral("your wins"), QStringLiteral("neither won")};
    // label[0] to label[3] form the Total column and label[4] to label[7] the Session column.
    // listbox_tallyClick fills label[c - 1] from cell c for c = 1 to 8, so cells 1 to 4 are totals
    // and 5 to 8 session counts. For example, cell 6 shows the opponent's session wins.
    for (int i = 0; i < 4; ++i) {
        label[i] = valueLabel(QStringLiteral("label_%1").arg(i + 1));
        label[i]->setAccessibleName(QStringLiteral("Total ") + rowNames[i]);
        label[i + 4] = valueLabel(QStringLiteral("label_%1").arg(i + 5));
        label[i + 4]->setAccessibleName(QStringLiteral("Session ") + rowNames[i]);
        detailGrid->addWidget(rowCaptions[i], i + 2, 0);
        detailGrid->addWidget(label[i], i + 2, 1);
        detailGrid->addWidget(label[i + 4], i + 2, 2);
    }
    detailGrid->setColumnStretch(0, 1);
    detailGrid->setRowStretch(6, 1);

    auto *panels = new QHBoxLayout;
    panels->setSpacing(12);
    panels->addWidget(own, 2);
    panels->addWidget(detail, 3);

    button_reset = new QPushButton(QStringLiteral("Reset Tally"), this);
    button_reset->setObjectName(QStringLiteral("button_reset"));
    button_reset->setAccessibleName(QStringLiteral("Reset Tally"));
    button_done = new QPushButton(QStringLiteral("Done"), this);
    button_done->setObjectName(QStringLiteral("button_done"));
    button_done->setAccessibleName(QStringLiteral("Done"));
    button_done->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button_reset);
    buttons->addStretch();
    buttons->addWidget(button_done);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(12);
    layout->addLayout(lists, 1);
    layout->addLayout(panels);
    layout->addLayout(buttons);

    setTabOrder(listbox_tally, checklist);
    setTabOrder(checklist, button_reset);
    setTabOrder(button_reset, button_done);

    connect(button_reset, &QPushButton::clicked, this, &Ttallylist::button_resetClick);
    connect(button_done, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);
    // Clearing lists and setting check marks from code also raises these signals. The updating
    // flag keeps those changes from being handled as user clicks.
    connect(listbox_tally, &QListWidget::itemSelectionChanged, this, [this] {
        if (!updating) listbox_tallyClick();
    });
    connect(checklist, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!updating) checklistClickCheck(checklist->row(item));
    });
    connect(listbox_tally, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // Only unchecking in the tallied list leads to a removal; checking an item again does
        // nothing here.
        if (updating || item->checkState() != Qt::Unchecked) return;
        // The question and the removal wait until the list has finished with the click.
        QMetaObject::invokeMethod(
            this,
            [this, item] {
                // The item is found by pointer at the time the queued call runs, because its row
                // may have moved. If the list was rebuilt in between and the item is gone, nothing
                // happens.
                for (int i = 0; i < listbox_tally->count(); ++i) {
                    if (listbox_tally->item(i) != item) continue;
                    listbox_tallyClickCheck(i);
                    break;
                }
            },
            Qt::QueuedConnection);
    });

    // The load comes before loadtally, which reads the lists and counts from the table.
    QString error;
    if (!tally.load(path, &error)) messageBox(QMessageBox::Warning, error);
    loadtally();
}

// Saves to the same path the constructor loaded from.
Ttallylist::~Ttallylist()
{
    // Every change was saved when it was made and a failure then was reported, so this last save is quiet.
    tally.save(path, nullptr);
}

// Each value starts at "0" and is at least six digits wide, so counts up to six digits do not
// shift the panel layout. It is created on the window and moved into a panel grid when added to
// it.
QLabel *Ttallylist::valueLabel(const QString &name)
{
    auto *value = new QLabel(QStringLiteral("0"), this);
    value->setObjectName(name);
    value->setProperty("count", true);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

QMessageBox::StandardButton Ttallylist::messageBox(QMessageBox::Icon icon, const QString &text,
                                                   QMessageBox::StandardButtons buttons)
{
    return askBox(hook, this, icon, text, buttons);
}

// A failed save warns only the first time; later failures are silent because saveErrorShown stays
// set.
void Ttallylist::saveNow()
{
    QString error;
    if (tally.save(path, &error) || saveErrorShown) return;
    saveErrorShown = true;
    messageBox(QMessageBox::Warning,
               error + QStringLiteral("\n\nThe tally is kept while Vindle runs and saved again after every "
                                      "change; this warning is not repeated."));
}

// Rebuilds the tallied list from the table's names with the guard on, so checking each new item
// does not trigger a removal. clear() drops the selection, so the final listbox_tallyClick shows
// the placeholders.
void Ttallylist::loadtally()
{
    updating = true;
    listbox_tally->clear();
    for (const QString &name : tally.names())
        addTalliedItem(name);
    updating = false;
    showOwnRecord();
    syncChecklist();
    listbox_tallyClick();
}

// std::exchange restores the caller's guard value instead of forcing false, so calling this inside
// loadtally, where the guard is already on, keeps it on.
void Ttallylist::addTalliedItem(const QString &name)
{
    const bool wasUpdating = std::exchange(updating, true);
    auto *item = new QListWidgetItem(name, listbox_tally);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    updating = wasUpdating;
}

void Ttallylist::showOwnRecord()
{
    for (int i = 0; i < 4; ++i)
        mylabel[i]->setText(tally.cell(i + 1, 0));
}

// A seated name is checked exactly while it is tallied.
void Ttallylist::syncChecklist()
{
    const bool wasUpdating = std::exchange(updating, true);
    for (int i = 0; i < checklist->count(); ++i) {
        QListWidgetItem *item = checklist->item(i);
        item->setCheckState(tally.isTallied(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
    updating = wasUpdating;
}

// The table is told the seated names first, then the list is rebuilt unchecked and given its marks
// by syncChecklist.
void Ttallylist::loadchecklist(const QStringList &otherSeatedNames)
{
    tally.setCurrentGame(otherSeatedNames);
    const bool wasUpdating = std::exchange(updating, true);
    checklist->clear();
    for (const QString &name : otherSeatedNames) {
        auto *item = new QListWidgetItem(name, checklist);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    updating = wasUpdating;
    syncChecklist();
}

// Updates the table, both panels and the file after each finished game.
void Ttallylist::addgame(const QString &winnerOrAddtomine)
{
    tally.addgame(winnerOrAddtomine);
    showOwnRecord();
    listbox_tallyClick();
    saveNow();
}

// Changes only the own record, so the opponent panel is not refreshed.
void Ttallylist::addtomine(int column)
{
    tally.addtomine(column);
    showOwnRecord();
    saveNow();
}

// An item is added to the tallied list only when startTallying returns true. The following sync
// sets every mark from the table, so a click that unchecks a tallied name is undone.
void Ttallylist::checklistClickCheck(int index)
{
    QListWidgetItem *item = checklist->item(index);
    if (!item) return;
    // Unchecking here does not stop a tally (that is asked in the tallied list), so the mark returns.
    if (tally.startTallying(item->text())) {
        addTalliedItem(item->text());
        saveNow();
    }
    syncChecklist();
}

// Answering No, or closing the box, puts the check back under the guard, and nothing is removed.
void Ttallylist::listbox_tallyClickCheck(int index)
{
    QListWidgetItem *item = listbox_tally->item(index);
    if (!item || item->checkState() != Qt::Unchecked) return;
    const QString name = item->text();
    if (messageBox(QMessageBox::Question,
                   QStringLiteral("This will delete ") + name +
                       QStringLiteral("'s Tally, Are you want to delete it?"),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        const bool wasUpdating = std::exchange(updating, true);
        item->setCheckState(Qt::Checked);
        updating = wasUpdating;
        return;
    }
    // List item i stays the opponent of table row i + 1.
    const bool wasUpdating = std::exchange(updating, true);
    // The table row is removed before the list item, keeping list item i paired with table row i +
    // 1 for the items after it.
    tally.stopTallying(index + 1);
    delete listbox_tally->takeItem(index);
    updating = wasUpdating;
    syncChecklist();
    listbox_tallyClick();
    saveNow();
}

// Table row is the selected list index plus 1: no selection gives -1 and shows the placeholders,
// and the third item gives row 3. Rows at or beyond the table's row count also show the
// placeholders.
void Ttallylist::listbox_tallyClick()
{
    const QList<QListWidgetItem *> selected = listbox_tally->selectedItems();
    const int row = selected.isEmpty() ? -1 : listbox_tally->row(selected.first()) + 1;
    if (row < 1 || row >= tally.rowCount()) {
        label_hisnametop->setText(NoSelectionTitle);
        label_hisname->setText(NoSelectionName);
        for (QLabel *value : label)
            value->setText(QStringLiteral("0"));
        return;
    }
    const QString name = tally.cell(0, row);
    for (int c = 1; c <= 8; ++c)
        label[c - 1]->setText(tally.cell(c, row));
    label_hisname->setText(name + QStringLiteral(" Wins:"));
    label_hisnametop->setText(name + QStringLiteral("'s Tally"));
}

// After confirmation the table is reset, both lists and panels are rebuilt from it, and it is
// saved.
void Ttallylist::button_resetClick()
{
    if (messageBox(QMessageBox::Question, QStringLiteral("Are you sure you want to reset the Tally?"),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    tally.reset();
    loadtally();
    saveNow();
}
