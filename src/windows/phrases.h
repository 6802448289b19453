// The phrase editor: the ten canned chat phrases of the phrase buttons.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

class QLineEdit;

class Tphrases : public QDialog
{
    Q_OBJECT

public:
    static constexpr int PhraseCount = 10;
    static constexpr int MaxLength = 50;

    explicit Tphrases(QWidget *parent = nullptr);

    // Fills edit n with the phrase of button n.
    void edit(const QStringList &phrases);
    QStringList texts() const;

public slots:
    // "Done": hands the texts to the player window, then closes.
    void SelButton8Click();

signals:
    void phrasesChosen(const QStringList &phrases);

private:
    std::array<QLineEdit *, PhraseCount> phrase{};
};
