// The player window: builds the board, chat and menus, shows the board model, and turns clicks
// and keys into model and link calls. Split by concern: tchat.cpp (creation, menus, showing the
// model), tchatlayout.cpp (widgets), tchatconnection.cpp (start-up and closing), tchatchat.cpp
// (chat), tchatactions.cpp (the player's moves, the host's controls, keys and options).
#pragma once

#include "client/clientoptions.h"

#include <QMainWindow>
#include <QPixmap>
#include <QRect>
#include <array>
#include <functional>
#include <memory>

class Announcer;
class BoardModel;
class IniFile;
struct Settings;
class ChatInput;
class ChatView;
class GameLink;
class QAction;
class QFrame;
class QLabel;
class QLockFile;
class QMenu;
class QPushButton;
class QShortcut;
class SoundPlayer;
class Speech;
class TServer;
class Tgamestartform;
namespace links
{
struct Link;
}

class Tchat : public QMainWindow
{
    Q_OBJECT
public:
    Tchat(BoardModel &board, GameLink &link, ClientOptions options, QWidget *parent = nullptr);
    ~Tchat() override;

    // The in-process game server, created right after this window. The window switches it on
    // when it hosts and hands it the computer player's speed.
    void attachServer(TServer *server);
    // The game-start window this window shows for "Start Game"; it lives as long as the program.
    void setGameStartWindow(Tgamestartform *form);

    // ---- Start-up (tchatconnection.cpp) -------------------------------------------------------
    // Reads the command line once: solo game, host, join, or stay unconnected.
    void processparams();
    // Switches the server on and connects to it; false (after a message box) when it cannot listen.
    bool hostpress();
    void joinpress();
    bool isClosed() const { return closed; }
    // Every box of the program goes through here: the game queue waits while it is open, and
    // tests answer it through the options. `parent` defaults to this window.
    QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, const QString &text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QWidget *parent = nullptr);

    // ---- The player's moves and the host's controls (tchatactions.cpp) ------------------------
    void button_throwdiceClick();
    void button_endturnClick();
    void FlatButton1Click(); // the start button on the board
    void StartGame1Click();  // File, "Start Game"
    // File, "Host a Game..." and "Join a Game...": the dialog, then the program starts anew with
    // the chosen name and address and this copy ends.
    void HostGame1Click();
    void JoinGame1Click();
    // The seat pop-up opens on seat's name label: remembers the seat, enables the items for the host.
    void label_playername2ContextPopup(int seat);
    void RemoveFromGame1Click();
    void SetToJustWatch1Click();
    void UnsetJustWatch1Click();

    // Options the settings file restores; each updates its menu item as well.
    void setPlaySounds(bool on);
    void setTurnSounds(int choice);
    void setBotSpeed(int ms); // 1000, 500, or anything else for 750
    int botSpeed() const;
    // "Speak Game Events": false when speech cannot be switched on (the item then says why).
    bool setSpeakEvents(bool on);
    bool speakEvents() const;
    // Says a line for the player: spoken with speech on, otherwise in the status line.
    void tellPlayer(const QString &text);

    // ---- Chat (tchatchat.cpp) -----------------------------------------------------------------
    // The one way anything is printed in the chat: bold up to the first ":", in a colour number.
    void addlinetochat(const QString &text, quint32 colour);
    void sendit();
    void b_phrase1Click(int button);
    // The phrases of buttons 1 to 10, and the phrase editor's "Done": the buttons take the texts,
    // which are also written to the settings file.
    QStringList phrases() const;
    void setPhrases(const QStringList &phrases);
    void PhraseList1Click(); // View, "Phrase List"
    void QuickInstructions1Click();
    void TextColor1Click();
    void ActionColor1Click();
    void setTextSize(int points);
    void setScrollChatOff(bool on);
    // The player's own chat colour (also the input line's) and action colour, as colour numbers.
    quint32 textColour() const { return textColor; }
    void setTextColour(quint32 colour);
    quint32 actionColour() const { return actionColor; }
    void setActionColour(quint32 colour) { actionColor = colour; }

    // ---- Settings file (tchatsettings.cpp) -------------------------------------------------
    // Reads the settings file and applies every preference (the own playing seat was announced).
    void loadinifile();
    // Writes every preference but the phrases. Nothing is written before the first load, so a run
    // that never takes a playing seat cannot overwrite the player's file with the designed defaults.
    void saveinifile();
    // Where the settings and tally files live, and the settings file's full path; empty when the
    // program keeps no files (tests).
    QString recordsDir() const;
    QString settingsPath() const;
    void button_changesClick(); // "OK" on the scoring-changes notice

signals:
    // Requests to parts of the program that other windows provide.
    void settingsChanged(); // a setting changed that the settings file keeps
    void tallyWindowRequested();
    void gameStartWindowRequested();
    void downloadWindowRequested();
    void scoreCardWindowRequested();
    void spyListWindowRequested();
    void phraseWindowRequested(const QStringList &phrases);
    void helpWindowRequested();
    void aboutWindowRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // tchat.cpp
    void FormCreate();
    void buildMenus();
    void showBoard();
    void setWindowFrame(int left, int top, int width, int height);
    void ResetScreenLocation1Click();
    // tchatlayout.cpp
    void buildBoard();
    void buildChat(QWidget *parent);
    // tchatactions.cpp
    void buildKeys();
    bool confirmed(const QString &question);
    void nameDie(int n); // what a screen reader calls die n
    void speechUnavailable(const QString &reason, bool wasOn);
    void offerGame(bool hosting);
    bool gameInProgress() const;
    void restartWith(const QStringList &arguments);
    // tchatconnection.cpp
    void closeWindow();
    // tchatsettings.cpp
    Settings currentSettings(const QRect &place) const;
    void writeSettingsFile(const QRect &place);
    // Writes into the settings file through `write`, which answers an error text; a failure is shown.
    void writeToSettingsFile(const std::function<QString(IniFile &)> &write);
    void applySettings(const Settings &settings);
    void keepPlaceOnClosing();
    // tchatchat.cpp
    void openLink(const links::Link &link);
    void setPhrase(int n, const QString &phrase); // button n's phrase: its tooltip and its name

    BoardModel &board;
    GameLink &link;
    ClientOptions options;
    TServer *server = nullptr;
    Tgamestartform *gamestartform = nullptr;
    std::unique_ptr<QLockFile> runningMarker;
    bool paramsProcessed = false;
    bool closed = false;
    quint32 textColor;
    quint32 actionColor;
    int defaultWidth = 654;
    int defaultHeight = 526;
    // The window's place as last read or saved; null until the settings are first loaded.
    QRect remembered;
    mutable QString recordsFolder; // found on first use
    SoundPlayer *sounds = nullptr;
    Announcer *announcer = nullptr;
    Speech *speech = nullptr;
    bool speakChosen = false; // the player chose speech on or off; kept in the settings file

    // Widgets, named as the game names them; each carries its name as its object name too.
    QWidget *panel_board1 = nullptr;
    QFrame *panel_scores = nullptr;
    std::array<QLabel *, 7> label_playername{}; // seats 1 to 6
    std::array<QLabel *, 7> label_score{};
    std::array<QLabel *, 7> image_eyes{};
    QLabel *image_turn = nullptr;
    QLabel *light_turn = nullptr;
    QLabel *label_throws = nullptr;
    QLabel *status0 = nullptr;
    QLabel *status1 = nullptr;
    QLabel *label_stats = nullptr;
    QLabel *label_mondle = nullptr;
    QFrame *panel_winner = nullptr;
    QLabel *label_winner1 = nullptr;
    QLabel *label_winner2 = nullptr;
    QFrame *panel_dicepanel = nullptr;
    std::array<QLabel *, 7> dice{};        // dice 1 to 6
    std::array<QPixmap, 7> imagelist_dice; // picture 0 blank, 1 to 6 with that many pips
    QFrame *panel_changes = nullptr; // the scoring-changes notice
    QFrame *panel_5 = nullptr;
    QFrame *panel_6 = nullptr;
    QPushButton *button_throwdice = nullptr;
    QPushButton *button_endturn = nullptr;
    QPushButton *button_start = nullptr;
    ChatView *mainchat = nullptr;
    ChatInput *mychat = nullptr;
    std::array<QPushButton *, 11> b_phrase{}; // buttons 1 to 10
    std::array<QShortcut *, 7> diceKeys{};    // Alt+1 to Alt+6

    // Menu items.
    QAction *StartGame1 = nullptr;
    QAction *Playsounds1 = nullptr;
    QAction *Classic1 = nullptr;
    QAction *New1 = nullptr;
    QAction *Dice1 = nullptr;
    QAction *Slow1 = nullptr;
    QAction *Normal1 = nullptr;
    QAction *Fast1 = nullptr;
    QAction *throwStraight = nullptr; // "Throw Dice Straight", object name "throw"
    QMenu *computerMenu = nullptr;    // "Computer Player", only where this copy hosts
    QAction *ClassicComputer1 = nullptr;
    QAction *StrongComputer1 = nullptr;
    QAction *EndTurnAlert1 = nullptr;
    QAction *SpeakEvents1 = nullptr;
    std::array<QAction *, 4> textSizeItems{}; // N8, N10, N12, N14
    QAction *ScrollOff1 = nullptr;
    QAction *JustWatch1 = nullptr;
    QMenu *PopupMenu1 = nullptr; // on the name labels of seats 2 to 6
    QAction *RemoveFromGame1 = nullptr;
    QAction *SetToJustWatch1 = nullptr;
    QAction *UnsetJustWatch1 = nullptr;
    QMenu *chatPopup = nullptr; // on the chat display
    QAction *ScrollChatOff1 = nullptr;
    QMenu *inputPopup = nullptr; // on the chat input
};
