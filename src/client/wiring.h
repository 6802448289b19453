// How the program's pieces are connected beyond the player window's own three: used by the
// program entry and by the tests that check the pieces together.
#pragma once

class BoardModel;
class Tchat;
class Ttallylist;

// The tally follows the board (seats, finished games, Pondles) and opens from the window's menu.
void connectTally(BoardModel &board, Tchat &chat, Ttallylist &tally);
