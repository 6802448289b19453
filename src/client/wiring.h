// How the program's pieces are connected beyond the player window's own three: used by the
// program entry and by the tests that check the pieces together.
#pragma once

class BoardModel;
class Tabout;
class Tchat;
class Tdownload;
class Thelp;
class Tphrases;
class Tscorecard;
class Tspylist;
class Ttallylist;

// The tally follows the board (seats, finished games, Pondles) and opens from the window's menu.
void connectTally(BoardModel &board, Tchat &chat, Ttallylist &tally);
// The spy list follows the board's watchers; its pop-up removes one through the board.
void connectSpyList(BoardModel &board, Tchat &chat, Tspylist &spylist);
// The phrase editor opens with the buttons' phrases and hands the edited ones back.
void connectPhrases(Tchat &chat, Tphrases &phrases);
// Every decided game adds a row to the score card.
void connectScoreCard(BoardModel &board, Tchat &chat, Tscorecard &scorecard);
// Help and about open from the Help menu; the help window's "About" opens the about window.
void connectHelp(Tchat &chat, Thelp &help, Tabout &about);
// The download window shows at a solo start; starting the lobby or its installer closes the program.
void connectDownload(Tchat &chat, Tdownload &download);
