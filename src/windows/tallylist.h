// The tally window: the player's own record and the record against each opponent the player
// chose to tally. It lives for the whole run and writes the tally file after every change.
#pragma once

#include "records/tally.h"
#include "windows/askbox.h"

#include <QMessageBox>
#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class Ttallylist : public QWidget
{
    Q_OBJECT

public:
    using MessageBoxHook = ::MessageBoxHook;

    // Loads `directory`/vindletally.tld; a damaged file is reported in a box.
    explicit Ttallylist(const QString &directory, MessageBoxHook hook = {}, QWidget *parent = nullptr);
    ~Ttallylist() override;

    const TallyTable &table() const { return tally; }
    QString filePath() const { return path; }

    // Fed by the player window at the end of every game.
    void addgame(const QString &winnerOrAddtomine); // a name, or TallyTable::ownWin
    void addtomine(int column);                     // 1 games, 3 Vindles, 4 Pondles
    // The other seated players of seats 1 to 6 in seat order, without the own seat and empty seats.
    void loadchecklist(const QStringList &otherSeatedNames);

public slots:
    void checklistClickCheck(int index);     // starts tallying that name
    void listbox_tallyClickCheck(int index); // asks, then stops tallying an unchecked name
    void listbox_tallyClick();               // shows the selected opponent's counts
    void button_resetClick();

private:
    QLabel *valueLabel(const QString &name);
    void loadtally();
    void showOwnRecord();
    void syncChecklist();
    void addTalliedItem(const QString &name);
    void saveNow();
    QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, const QString &text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    TallyTable tally;
    QString path;
    MessageBoxHook hook;
    bool saveErrorShown = false;
    bool updating = false; // list changes made by the program are no clicks

    QListWidget *listbox_tally;
    QListWidget *checklist;
    QLabel *mylabel[4];
    QLabel *label[8];
    QLabel *label_hisname;
    QLabel *label_hisnametop;
    QPushButton *button_reset;
    QPushButton *button_done;
};
