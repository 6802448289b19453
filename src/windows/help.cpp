// The help window's frame: the page buttons and the pages.
#include "windows/help.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

// Builds a stacked widget with one text browser per help page, plus a column of buttons. Each
// button calls showPage with its page number and caption.
Thelp::Thelp(QWidget *parent)
    : QDialog(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      label_caption(new QLabel(this)), pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Vindle Help File"));
    setAccessibleName(windowTitle());
    // The selectors match the object names given to the column and the caption label below.
    setStyleSheet(QStringLiteral("QFrame#buttonColumn { background: #0f5557; border-radius: 6px; }"
                                 "QFrame#buttonColumn QPushButton { min-width: 118px; min-height: 26px; }"
                                 "QLabel#label_caption { font-weight: bold; color: #0f5557; }"));

    QFont titleFont = label_caption->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    label_caption->setFont(titleFont);
    label_caption->setObjectName(QStringLiteral("label_caption"));

    // Page n is named "memo" + n and added at index n - 1, the index showPage and currentPage rely
    // on.
    for (int n = 1; n <= Pages; ++n) {
        auto *page = new QTextBrowser(pages);
        page->setObjectName(QStringLiteral("memo%1").arg(n));
        // With link opening turned off, clicking a link does not replace the page's text.
        page->setOpenLinks(false);
        page->setHtml(helptext::page(n));
        page->document()->setDocumentMargin(10);
        pages->addWidget(page);
    }

    auto *column = new QFrame(this);
    column->setObjectName(QStringLiteral("buttonColumn"));
    auto *buttons = new QVBoxLayout(column);
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->setSpacing(6);
    struct Entry {
        const char *name;
        const char *caption;
        int page;
    };
    // The licence comes before the author's notes in the list but keeps its page number.
    const Entry entries[] = {
        {"button_overview", "Overview", 1},           {"button_connecting", "Connecting", 2},
        {"button_gameplay", "Game Play", 3},          {"button_scoring", "Scoring", 4},
        {"button_documentation", "Documentation", 6}, {"button_license", "License", 5}};
    for (const Entry &e : entries) {
        auto *button = new QPushButton(QLatin1String(e.caption), column);
        button->setObjectName(QLatin1String(e.name));
        // The page number and caption are captured by value, so each button keeps its own page.
        connect(button, &QPushButton::clicked, this,
                [this, page = e.page, caption = button->text()] { showPage(page, caption); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto *aboutButton = new QPushButton(QStringLiteral("About"), column);
    aboutButton->setObjectName(QStringLiteral("button_about"));
    // The window only emits the signal; whatever is connected to aboutRequested shows the about
    // text.
    connect(aboutButton, &QPushButton::clicked, this, &Thelp::aboutRequested);
    buttons->addWidget(aboutButton);
    auto *done = new QPushButton(QStringLiteral("Done"), column);
    done->setObjectName(QStringLiteral("button_done"));
    connect(done, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(done);

    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(label_caption);
    right->addWidget(pages, 1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(column);
    layout->addLayout(right, 1);
    resize(720, 500);

    // The window opens on the Overview page, so the caption is never empty when it is first shown.
    showPage(1, QStringLiteral("Overview"));
}

void Thelp::showPage(int number, const QString &title)
{
    // An out-of-range number, such as 0 or 7, changes nothing: the current page and title stay as
    // they were.
    if (number < 1 || number > Pages) return;
    pages->setCurrentIndex(number - 1);
    label_caption->setText(title);
}

int Thelp::currentPage() const
{
    // This turns the stack's zero-based index back into the page number, 1 to 6.
    return pages->currentIndex() + 1;
}

QString Thelp::caption() const
{
    return label_caption->text();
}
