// The phrase editor window: ten edits on the board's felt and a "Done" button.
#include "windows/phrases.h"

#include "client/boardground.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds ten labelled edits in a two-column grid on the felt ground, with a hint and a Done button
// below them. All widgets and the outer layout belong to the ground widget, not directly to the
// dialog.
Tphrases::Tphrases(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("phrases"));
    setWindowTitle(QStringLiteral("Vindle - Phrase Buttons"));
    setAccessibleName(windowTitle());

    // The same felt as the player window behind the edits.
    auto *ground = feltWindowGround(this);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // Counts from 1 so the label text shows the button's own number; grid row and array slot are n
    // - 1.
    for (int n = 1; n <= PhraseCount; ++n) {
        QLineEdit *edit = new QLineEdit(ground);
        edit->setObjectName(QStringLiteral("phrase%1").arg(n));
        edit->setMaxLength(MaxLength);
        // Wide enough for about 46 average characters, close to the 50-character limit that
        // setMaxLength enforces.
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 46);
        // Button 10 is the one under the 0 key.
        auto *label = new QLabel(QStringLiteral("Phrase Button %1:").arg(n % 10), ground);
        label->setBuddy(edit);
        // chopped(1) drops the trailing colon, so a screen reader hears for example "Phrase Button
        // 3".
        edit->setAccessibleName(label->text().chopped(1));
        grid->addWidget(label, n - 1, 0);
        grid->addWidget(edit, n - 1, 1);
        phrase[n - 1] = edit;
    }

    auto *hint = new QLabel(QStringLiteral("Start a phrase with \"/me \" to send it as an action."), ground);
    hint->setObjectName(QStringLiteral("hint"));

    auto *done = new QPushButton(QStringLiteral("Done"), ground);
    done->setObjectName(QStringLiteral("SelButton8"));
    done->setDefault(true);
    done->setMinimumWidth(90);
    connect(done, &QPushButton::clicked, this, &Tphrases::SelButton8Click);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(done);

    auto *layout = new QVBoxLayout(ground);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    // Taken after the layout is complete, so the dialog is fixed at the size that fits all ten
    // rows and cannot be resized.
    setFixedSize(sizeHint());
}

void Tphrases::edit(const QStringList &phrases)
{
    // value(n) gives an empty string past the end of the list, so a list shorter than ten blanks
    // the remaining edits; entries beyond ten are ignored.
    for (int n = 0; n < PhraseCount; ++n)
        phrase[n]->setText(phrases.value(n));
    phrase[0]->setFocus();
}

QStringList Tphrases::texts() const
{
    QStringList list;
    // Always returns exactly PhraseCount texts, in button order, including empty ones.
    for (const QLineEdit *edit : phrase)
        list.append(edit->text());
    return list;
}

void Tphrases::SelButton8Click()
{
    // Emits before closing so receivers get the texts while the dialog still exists.
    emit phrasesChosen(texts());
    close();
}
