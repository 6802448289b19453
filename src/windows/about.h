// The about window: the program's name, version and web page.
#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;

namespace about
{
// The build number shown after the protocol's version.
inline constexpr char Build[] = ".6";
// The project's web page. The project has no public site yet; until it has one, the README shipped
// beside the program stands in for it (see pageUrl).
inline constexpr char ProjectPage[] = "";

// ProjectPage when set; otherwise the README found beside the program (its folder, its share/doc
// folder, or the source tree above a build folder); empty when there is none.
QUrl pageUrl(const QString &programDir);
} // namespace about

class Tabout : public QDialog
{
    Q_OBJECT

public:
    using Opener = std::function<void(const QUrl &url)>;

    // Without a page the link line is left out; without an opener the desktop opens the page.
    explicit Tabout(const QUrl &page = {}, Opener opener = {}, QWidget *parent = nullptr);

private:
    QUrl page;
    Opener opener;
};
