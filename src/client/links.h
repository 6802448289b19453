// Finding a link in a line of chat text at a character position, and how a link is opened.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace links
{

struct Link {
    qsizetype start = 0; // position of the link's first character in the line
    QString text;        // the link as written, case kept
    QString prefix;      // the prefix that made it a link, lower case
};

// The link inside the word (delimited by blanks, carriage returns and line feeds) that holds the
// character at `pos` of `line`; nothing when that word holds no link or `pos` is outside the line.
std::optional<Link> linkAt(const QString &line, qsizetype pos);

// Only web, ftp, news and mail links are handed to the desktop; local files and old protocols
// (file://, telnet://, gopher://) are shown as links but never opened.
bool mayOpen(const Link &link);

// The address to open: a "www." link is taken as a web address.
QUrl urlOf(const Link &link);

} // namespace links
