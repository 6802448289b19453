// INI text kept as its lines, so a write changes only the line of its key.
#include "records/inifile.h"

#include <QFile>
#include <QSaveFile>

namespace
{

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// The section name when the line is a header.
std::optional<QStringView> headerName(QStringView line)
{
    line = trimBlanks(line);
    if (!line.startsWith(u'[')) return std::nullopt;
    const qsizetype close = line.indexOf(u']');
    return trimBlanks(close < 0 ? line.mid(1) : line.mid(1, close - 1));
}

struct Entry {
    QStringView key;
    QStringView value;
};

// Key and value when the line holds a key; comments and lines without "=" hold none.
std::optional<Entry> entryOf(QStringView line)
{
    const QStringView t = trimBlanks(line);
    if (t.startsWith(u';')) return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0) return std::nullopt;
    const QStringView key = trimBlanks(t.left(eq));
    if (key.isEmpty()) return std::nullopt;
    return Entry{key, trimBlanks(t.mid(eq + 1))};
}

bool sameName(QStringView a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    reload();
}

void IniFile::reload()
{
    m_lines.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return;
    m_lines = QString::fromLatin1(file.readAll()).split(u'\n');
    // A final line end leaves an empty piece behind.
    if (m_lines.last().isEmpty()) m_lines.removeLast();
    for (QString &line : m_lines) {
        if (line.endsWith(u'\r')) line.chop(1);
    }
}

qsizetype IniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto name = headerName(m_lines[i]);
        if (name && sameName(*name, section)) return i;
    }
    return -1;
}

qsizetype IniFile::findKey(qsizetype start, const QString &key) const
{
    for (qsizetype i = start + 1; i < m_lines.size() && !headerName(m_lines[i]); ++i) {
        const auto entry = entryOf(m_lines[i]);
        if (entry && sameName(entry->key, key)) return i;
    }
    return -1;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    const qsizetype s = findSection(section);
    const qsizetype k = s < 0 ? -1 : findKey(s, key);
    if (k < 0) return fallback;
    QStringView v = entryOf(m_lines[k])->value;
    if (v.size() >= 2 && isQuote(v.front()) && v.back() == v.front()) v = v.mid(1, v.size() - 2);
    return v.toString();
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const qsizetype s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    QString v = value;
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    // Blanks at the ends and a quoted value would not read back as written; quotes keep them.
    if (!v.isEmpty() && (isBlank(v.front()) || isBlank(v.back()) ||
                         (v.size() >= 2 && isQuote(v.front()) && v.back() == v.front())))
        v = u'"' + v + u'"';

    const qsizetype s = findSection(section);
    if (s < 0) {
        if (!m_lines.isEmpty() && !trimBlanks(m_lines.last()).isEmpty()) m_lines.append(QString());
        m_lines.append(u'[' + section + u']');
        m_lines.append(key + u'=' + v);
        return;
    }
    const qsizetype k = findKey(s, key);
    if (k >= 0) {
        m_lines[k] = entryOf(m_lines[k])->key.toString() + u'=' + v;
        return;
    }
    // After the section's last non-blank line, so the blank line before the next section stays.
    qsizetype at = s + 1;
    for (qsizetype i = s + 1; i < m_lines.size() && !headerName(m_lines[i]); ++i) {
        if (!trimBlanks(m_lines[i]).isEmpty()) at = i + 1;
    }
    m_lines.insert(at, key + u'=' + v);
}

QByteArray IniFile::toBytes() const
{
    QByteArray bytes;
    for (const QString &line : m_lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

bool IniFile::save()
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size()) return false;
    return file.commit();
}
