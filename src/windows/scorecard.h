// The score card: the final scores of every decided game of the run.
#pragma once

#include <QDialog>

class QTableWidget;

class Tscorecard : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Columns = 7; // seats 1 to 6 and the winner

    explicit Tscorecard(QWidget *parent = nullptr);

    // Names (row 0) and scores of seats 1 to 6 in the last row, the winner beside them; then a
    // new empty last row for the next game.
    void addGame(const QStringList &names, const QStringList &scores, const QString &winner);
    QString cell(int row, int column) const;
    int rows() const;

private:
    void setCell(int row, int column, const QString &text);

    QTableWidget *stringgrid_players;
};
