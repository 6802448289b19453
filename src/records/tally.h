// The tally: the player's own record and the record against every tallied opponent, as a table of
// text cells, with its text form and the compressed file "vindletally.tld".
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// Row 0 is the player's own record: 1 games, 2 wins, 3 Vindles, 4 Pondles (5 to 8 stay "0").
// Row k >= 1 is one opponent: 0 name, 1 games together, 2 the opponent's wins, 3 the player's
// wins, 4 games a third player won; 5 to 8 the same counts for this run only.
class TallyTable
{
public:
    static constexpr int columnCount = 9;
    static constexpr int sessionColumn = 5; // first of the this-run counts
    static inline const QString fileName = QStringLiteral("vindletally.tld");
    // Passed to addgame in place of a winner's name: the player won.
    static inline const QString ownWin = QStringLiteral("addtomine");

    using Row = std::array<QString, columnCount>;

    TallyTable(); // row 0 all "0", nobody tallied

    int rowCount() const { return int(rows.size()); } // 1 + tallied opponents
    QString cell(int column, int row) const;          // empty outside the table
    QStringList names() const;                        // the tallied names, row 1 first
    // The first row (from 1) holding `name`; -1 when the name is not tallied. Players of the
    // same name share that row.
    int rowOf(const QString &name) const;
    bool isTallied(const QString &name) const { return rowOf(name) > 0; }

    // Appends a row for `name` with every count "0"; false (and no change) if it is tallied already.
    bool startTallying(const QString &name);
    // Removes opponent row `row` (1 to N); later rows move up.
    void stopTallying(int row);
    // Every count "0" and nobody tallied. The current game stays.
    void reset();
    // The this-run counts (columns 5 to 8) of every row back to "0".
    void clearSession();

    // The other seated players of the current game in seat order, the player's own seat and the
    // empty seats already left out by the caller.
    void setCurrentGame(const QStringList &otherSeatedNames) { current = otherSeatedNames; }
    QStringList currentGame() const { return current; }

    // One finished game of the current game: `winnerText` is the winner's name or ownWin.
    void addgame(const QString &winnerText);
    // Adds 1 to the own record in `column` (1 to 4); other columns are ignored.
    void addtomine(int column);

    // The text form in Windows-1252: the column count, the row count, then every cell column by
    // column (all rows of column 0 first), each line ending in CR LF.
    QByteArray toText() const;
    // Reads the text form. On a bad count or too few lines, sets *error and keeps the table as it was.
    bool fromText(const QByteArray &text, QString *error);

    // Reads the compressed file; a missing file is an empty tally. Session counts start at "0".
    // A damaged file leaves the tally empty, is renamed to path + ".bad" so that no later save
    // overwrites it, and *error says so for the user.
    bool load(const QString &path, QString *error);
    // Replaces the file atomically: a failed save keeps the previous file.
    bool save(const QString &path, QString *error) const;

private:
    static Row emptyRow(const QString &name = QStringLiteral("0"));
    void increment(int column, int row);

    QList<Row> rows;
    QStringList current;
};
