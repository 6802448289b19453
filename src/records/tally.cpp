// The tally table, its text form and its compressed file.
#include "records/tally.h"

#include "net/cp1252.h"
#include "records/lzrw1.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <limits>

namespace
{

// Names are Windows-1252 text, as on the wire and in files written by earlier versions.
QString decodeLine(QByteArrayView bytes)
{
    // Every cell, including the two count lines, goes through Windows-1252.
    return cp1252::decode(bytes.toByteArray());
}

// Every cell ends with CRLF; fromText splits on LF and drops one trailing CR, so each cell reads
// back as one line.
void appendLine(QByteArray &out, QString text)
{
    // A line break in a cell would shift every later cell.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    out.append(cp1252::encode(text));
    out.append("\r\n");
}

// A count cell as a number; text that is none counts as 0.
qint64 count(const QString &text)
{
    // Surrounding blanks are ignored, so "  7 " gives 7; empty text, words and numbers too big for
    // qint64 give 0.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

// Row 0 is the player's own row, with an empty name. It always exists, and every list of tallied
// names starts at row 1.
TallyTable::TallyTable() : rows{emptyRow()} {}

TallyTable::Row TallyTable::emptyRow(const QString &name)
{
    Row row;
    row.fill(QStringLiteral("0"));
    row[0] = name;
    return row;
}

QString TallyTable::cell(int column, int row) const
{
    // Out-of-range cells read as empty text instead of failing.
    if (column < 0 || column >= columnCount || row < 0 || row >= rows.size()) return {};
    return rows[row][column];
}

QStringList TallyTable::names() const
{
    QStringList list;
    for (qsizetype r = 1; r < rows.size(); ++r)
        list << rows[r][0];
    return list;
}

int TallyTable::rowOf(const QString &name) const
{
    // The match is exact and case-sensitive, and the first match wins; row 0 is never searched, so
    // -1 means the name is not tallied.
    for (qsizetype r = 1; r < rows.size(); ++r)
        if (rows[r][0] == name) return int(r);
    return -1;
}

bool TallyTable::startTallying(const QString &name)
{
    if (isTallied(name)) return false;
    rows.append(emptyRow(name));
    return true;
}

void TallyTable::stopTallying(int row)
{
    // Row 0 cannot be removed, and rows out of range are ignored.
    if (row >= 1 && row < rows.size()) rows.removeAt(row);
}

void TallyTable::reset()
{
    rows = {emptyRow()};
}

void TallyTable::clearSession()
{
    // Every row is cleared, including row 0.
    for (Row &row : rows)
        for (int c = sessionColumn; c < columnCount; ++c)
            row[c] = QStringLiteral("0");
}

void TallyTable::increment(int column, int row)
{
    // No bounds check: callers pass a valid row and column. A cell that is not a number becomes
    // "1".
    rows[row][column] = QString::number(count(rows[row][column]) + 1);
}

void TallyTable::addtomine(int column)
{
    // Only the own row's columns 1 to 4 can be bumped this way; any other column is ignored.
    if (column >= 1 && column <= 4) increment(column, 0);
}

void TallyTable::addgame(const QString &winnerText)
{
    addtomine(1);
    const bool ownWin = winnerText == TallyTable::ownWin;
    if (ownWin) addtomine(2);
    // A name seated twice shares one row and so counts twice, as both players played.
    for (const QString &name : std::as_const(current)) {
        const int row = rowOf(name);
        // Names seated but not tallied are skipped.
        if (row < 1) continue;
        for (int c = 1; c < columnCount; ++c)
            if (rows[row][c].isEmpty()) rows[row][c] = QStringLiteral("0");
        int outcome = 4; // a third player won
        if (rows[row][0] == winnerText)
            outcome = 2;
        else if (ownWin)
            outcome = 3;
        // Each game adds to column 1 and to one outcome column, and to the same columns in the
        // session block. Example: when the tallied player won, columns 1 and 2 are bumped, then
        // sessionColumn and sessionColumn + 1.
        for (int column : {1, outcome}) {
            increment(column, row);
            increment(column + sessionColumn - 1, row);
        }
    }
}

QByteArray TallyTable::toText() const
{
    QByteArray out;
    // The layout is the column count, then the row count, then the cells column by column: every
    // row's name first, then every row's column 1, and so on. Two rows give 2 + 2 * columnCount
    // lines.
    appendLine(out, QString::number(columnCount));
    appendLine(out, QString::number(rows.size()));
    for (int c = 0; c < columnCount; ++c)
        for (const Row &row : rows)
            appendLine(out, row[c]);
    return out;
}

bool TallyTable::fromText(const QByteArray &text, QString *error)
{
    QList<QByteArrayView> lines;
    // A final line without a newline is still kept, while a trailing newline adds no empty line.
    // Empty text gives no lines and fails on the column count.
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) end = text.size();
        QByteArrayView line(text.constData() + start, end - start);
        if (line.endsWith('\r')) line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    const auto fail = [error](const QString &why) {
        if (error) *error = QStringLiteral("The tally file could not be read: %1").arg(why);
        return false;
    };
    // A count line: a whole number from `lowest` to `highest`.
    const auto number = [&](int index, const QString &what, int lowest, int highest, int *value) {
        if (index >= lines.size()) return fail(QStringLiteral("it ends before the %1.").arg(what));
        bool ok = false;
        const QString line = decodeLine(lines[index]);
        *value = line.trimmed().toInt(&ok);
        if (ok && *value >= lowest && *value <= highest) return true;
        if (ok)
            return fail(QStringLiteral("line %1 gives %2 as the %3, which a tally never has.")
                            .arg(index + 1)
                            .arg(*value)
                            .arg(what));
        return fail(QStringLiteral("line %1 should hold the %2 but holds \"%3\".")
                        .arg(QString::number(index + 1), what, line.left(40)));
    };

    int columns = 0, rowsAnnounced = 0;
    // The column count must equal columnCount exactly, and there must be at least one row, the own
    // row.
    if (!number(0, QStringLiteral("number of columns"), columnCount, columnCount, &columns)) return false;
    if (!number(1, QStringLiteral("number of rows"), 1, std::numeric_limits<int>::max(), &rowsAnnounced))
        return false;
    // The product is taken in qint64 because the row count may be as large as INT_MAX. Lines
    // beyond the needed count are ignored.
    const qint64 needed = 2 + qint64(columns) * rowsAnnounced;
    if (lines.size() < needed)
        return fail(QStringLiteral("it announces %1 rows of %2 cells but holds only %3 of its %4 lines.")
                        .arg(rowsAnnounced)
                        .arg(columns)
                        .arg(lines.size())
                        .arg(needed));

    // The cells are filled in the same column-major order that toText writes them. rows is
    // replaced only after every cell is read, so a failed read leaves the table as it was.
    QList<Row> read(rowsAnnounced);
    qsizetype at = 2;
    for (int c = 0; c < columns; ++c)
        for (Row &row : read)
            row[c] = decodeLine(lines[at++]);
    rows = std::move(read);
    return true;
}

bool TallyTable::load(const QString &path, QString *error)
{
    // Resetting first means every failure below leaves an empty table; a missing file is a fresh
    // start and not an error.
    reset();
    if (!QFile::exists(path)) return true;

    QString why;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("The tally file %1 could not be opened: %2")
                  .arg(QDir::toNativeSeparators(path), file.errorString());
    } else {
        const QByteArray packed = file.readAll();
        file.close();
        try {
            // The file is parsed into a separate table, so a read that fails partway cannot change
            // this one.
            TallyTable read;
            if (read.fromText(lzrw1::decompress(packed, QDir::toNativeSeparators(path)), &why)) {
                rows = std::move(read.rows);
                // Session counts never carry over from one run to the next.
                clearSession();
                return true;
            }
        } catch (const lzrw1::Error &e) {
            why = e.text;
        }
    }

    // Keep the damaged file out of the way of the next save, so the old counts can still be rescued.
    const QString aside = path + QStringLiteral(".bad");
    // The old copy is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        why += QStringLiteral("\n\nThe tally starts empty; the damaged file was kept as %1.")
                   .arg(QDir::toNativeSeparators(aside));
    else
        why += QStringLiteral("\n\nThe tally starts empty, and the damaged file could not be renamed to %1, "
                              "so it will be replaced when the tally is saved.")
                   .arg(QDir::toNativeSeparators(aside));
    if (error) *error = why;
    return false;
}

bool TallyTable::save(const QString &path, QString *error) const
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Your tally could not be saved to %1: %2")
                         .arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    QByteArray packed;
    try {
        // compress throws only when the text is larger than lzrw1::maxSize or when memory runs
        // out.
        packed = lzrw1::compress(toText());
    } catch (const lzrw1::Error &e) {
        return fail(e.text);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    // A short write cancels the save, so commit never replaces the old file with a partial one.
    if (file.write(packed) != packed.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    // Until commit succeeds, the previous tally file stays in place.
    if (!file.commit()) return fail(file.errorString());
    return true;
}
