// The help window: page buttons on the left, the page's title and text on the right.
#pragma once

#include <QDialog>

class QLabel;
class QStackedWidget;

class Thelp : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Pages = 6;

    explicit Thelp(QWidget *parent = nullptr);

    // The number of the page in front (1 to 6) and the title above it.
    int currentPage() const;
    QString caption() const;

public slots:
    // Brings page "memo" + number to the front under the given title.
    void showPage(int number, const QString &title);

signals:
    void aboutRequested();

private:
    QLabel *label_caption;
    QStackedWidget *pages; // page n at index n - 1
};

namespace helptext
{
// The rich text of page 1 to 6; empty for any other number.
QString page(int number);
} // namespace helptext
