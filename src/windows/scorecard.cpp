// The score card window: a read-only grid whose first row names the seats.
#include "windows/scorecard.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The grid starts with two rows: row 0 holds the headings and row 1 is the empty row the first
// finished game will fill.
Tscorecard::Tscorecard(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      stringgrid_players(new QTableWidget(2, Columns, this))
{
    setObjectName(QStringLiteral("scorecard"));
    setWindowTitle(QStringLiteral("Vindle - Scorecard"));
    setAccessibleName(windowTitle());

    stringgrid_players->setObjectName(QStringLiteral("stringgrid_players"));
    stringgrid_players->setAccessibleName(QStringLiteral("Scores of finished games"));
    stringgrid_players->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stringgrid_players->setSelectionMode(QAbstractItemView::NoSelection);
    stringgrid_players->setFocusPolicy(Qt::NoFocus);
    // Row 0 is the grid's own heading row, so the view's headers stay hidden.
    stringgrid_players->horizontalHeader()->hide();
    stringgrid_players->verticalHeader()->hide();
    stringgrid_players->horizontalHeader()->setDefaultSectionSize(88);
    stringgrid_players->verticalHeader()->setDefaultSectionSize(22);
    // 88 × 7 + 4 = 620 pixels wide and 22 × 8 + 4 = 180 pixels high, room for all seven columns
    // and eight rows without scrolling.
    stringgrid_players->setMinimumSize(88 * Columns + 4, 22 * 8 + 4);
    // Until the first game ends there are no names to show; the seats stand in for them.
    for (int column = 0; column < Columns - 1; ++column)
        setCell(0, column, QStringLiteral("Seat %1").arg(column + 1));
    setCell(0, Columns - 1, QStringLiteral("Winner"));
    for (int column = 0; column < Columns; ++column)
        setCell(1, column, {});

    auto *button_done = new QPushButton(QStringLiteral("Done"), this);
    button_done->setObjectName(QStringLiteral("button_done"));
    button_done->setDefault(true);
    connect(button_done, &QPushButton::clicked, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(stringgrid_players, 1);
    layout->addWidget(button_done, 0, Qt::AlignRight);
}

// Creates a missing item on first use and sets its look only then. Row 0 becomes bold on the
// button colour; score cells below it, except the winner column, are right-aligned. Later calls
// change only the text, so the formatting stays fixed for the life of the item.
void Tscorecard::setCell(int row, int column, const QString &text)
{
    QTableWidgetItem *item = stringgrid_players->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        if (row == 0) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setBackground(palette().button());
        }
        if (row > 0 && column < Columns - 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        stringgrid_players->setItem(row, column, item);
    }
    item->setText(text);
}

// Overwrites the headings with this game's names, so row 0 always names the seats of the latest
// game. The scores and winner go into the empty last row, and a fresh empty row is appended. For
// example, the first game fills row 1 and the row count goes from 2 to 3. Missing names or scores
// leave empty cells.
void Tscorecard::addGame(const QStringList &names, const QStringList &scores, const QString &winner)
{
    const int last = stringgrid_players->rowCount() - 1;
    for (int column = 0; column < Columns - 1; ++column) {
        setCell(0, column, names.value(column));
        setCell(last, column, scores.value(column));
    }
    setCell(last, Columns - 1, winner);
    stringgrid_players->insertRow(last + 1);
    for (int column = 0; column < Columns; ++column)
        setCell(last + 1, column, {});
    stringgrid_players->scrollToBottom();
}

// Returns an empty string for a cell without an item, including positions outside the grid.
QString Tscorecard::cell(int row, int column) const
{
    const QTableWidgetItem *item = stringgrid_players->item(row, column);
    return item ? item->text() : QString();
}

int Tscorecard::rows() const
{
    return stringgrid_players->rowCount();
}
