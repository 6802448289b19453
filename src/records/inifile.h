// An INI file read and written the way the Windows private-profile functions treat it, so files
// made by those functions read the same and keep their other sections, comments and line order.
#pragma once

#include <QString>
#include <QStringList>

class IniFile
{
public:
    // Reads the file if it exists; a missing or unreadable file is empty.
    explicit IniFile(QString path);

    QString path() const { return m_path; }

    // Reads the file again, dropping changes not yet saved.
    void reload();

    // Section and key match without regard to case; the first of duplicates wins. The value is the
    // rest of the line after the first "=", blanks trimmed, commas kept; a value in matching quotes
    // loses them.
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    bool contains(const QString &section, const QString &key) const;

    // Changes the key in place (keeping its line and its spelling), or appends it at the end of its
    // section, or appends the section at the end of the file. Line breaks in the value become blanks.
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes the whole file atomically with CRLF line ends; false, and the old file untouched, when
    // it cannot be written.
    bool save();

    // The file's text as save() writes it.
    QByteArray toBytes() const;

private:
    // Index of the section's header line, or -1.
    qsizetype findSection(const QString &section) const;
    // Index of the key's line within the section starting at header line `start`, or -1.
    qsizetype findKey(qsizetype start, const QString &key) const;

    QString m_path;
    QStringList m_lines;
};
