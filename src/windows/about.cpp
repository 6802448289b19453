// The about window.
#include "windows/about.h"

#include "client/boardart.h"
#include "net/protocol.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// A non-empty ProjectPage wins outright. Otherwise the first README found among the three places
// relative to programDir, tried in the order listed, comes back as a local file URL. An empty URL
// means none was found.
QUrl about::pageUrl(const QString &programDir)
{
    if (ProjectPage[0] != '\0') return QUrl(QString::fromLatin1(ProjectPage));
    if (programDir.isEmpty()) return {};
    const QDir dir(programDir);
    for (const char *candidate : {"README.md", "../share/doc/vindle/README.md", "../README.md"}) {
        const QFileInfo file(dir.filePath(QLatin1String(candidate)));
        // canonicalFilePath resolves the ".." steps and symbolic links, so the link and its
        // tooltip show the real location.
        if (file.isFile()) return QUrl::fromLocalFile(file.canonicalFilePath());
    }
    return {};
}

Tabout::Tabout(const QUrl &page, Opener opener, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      page(page), opener(std::move(opener))
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("Vindle - About"));
    setAccessibleName(windowTitle());

    auto *icon = new QLabel(this);
    icon->setPixmap(boardart::programIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);

    auto *title = new QLabel(QStringLiteral("Vindle"), this);
    title->setObjectName(QStringLiteral("label_title"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 2.2);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    auto *tagline = new QLabel(QStringLiteral("A dice game for one to six players"), this);
    tagline->setAlignment(Qt::AlignCenter);

    // Build is appended right after the protocol's version with no separator, so it carries its
    // own leading dot.
    auto *version = new QLabel(
        QStringLiteral("Version %1%2").arg(QLatin1String(proto::Version), QLatin1String(about::Build)), this);
    version->setObjectName(QStringLiteral("label_version"));
    version->setAlignment(Qt::AlignCenter);

    auto *button_done = new QPushButton(QStringLiteral("Done"), this);
    button_done->setObjectName(QStringLiteral("button_done"));
    button_done->setDefault(true);
    button_done->setMinimumWidth(90);
    connect(button_done, &QPushButton::clicked, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 16);
    layout->setSpacing(8);
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addWidget(tagline);
    // An invalid (empty) page leaves the link line out entirely, and the version line then follows
    // the tagline.
    if (page.isValid()) {
        const QString text =
            page.isLocalFile() ? QStringLiteral("About this program (README)") : page.toDisplayString();
        // Both the encoded URL and the visible text are HTML-escaped, so quotes or ampersands
        // cannot break the anchor markup of the rich-text label.
        auto *link =
            new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(page.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()),
                       this);
        link->setObjectName(QStringLiteral("label_link"));
        link->setAlignment(Qt::AlignCenter);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        link->setToolTip(page.isLocalFile() ? QDir::toNativeSeparators(page.toLocalFile()) : page.toString());
        // The handler ignores the href the label passes and opens the stored page, through the
        // opener when one was given.
        connect(link, &QLabel::linkActivated, this, [this] {
            if (this->opener)
                this->opener(this->page);
            else
                QDesktopServices::openUrl(this->page);
        });
        layout->addWidget(link);
    }
    layout->addWidget(version);
    layout->addSpacing(8);
    layout->addWidget(button_done, 0, Qt::AlignCenter);
    // SetFixedSize pins the dialog to the layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
