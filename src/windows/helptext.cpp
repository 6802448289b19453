// The help window's page texts.
#include "windows/help.h"

namespace
{

// Page 1 of helptext::page, the overview of the game. Its figures (six playing seats, sixteen
// players in one game, targets from 5000 to 20000 in steps of 1000, the Black Team in seats 1, 3
// and 5) are plain text. Nothing in this file reads them from the values the game uses, so a
// change to the rules must be copied here by hand. The raw literal starts with a newline after R"(
// and runs to the first )" pair, so a page may hold quotes and backslashes freely but must never
// contain that pair.
const char Overview[] = R"(
<h3>Vindle</h3>
<p>Vindle is a dice game for one to six players. In your turn you throw the dice, keep the dice that
score and decide whether to throw the rest again or to bank the points of the turn. The first player
to reach the target score (10000 unless the host chooses another) starts the closing round, and the
highest total after it wins. Throw all the dice showing the same number and you win on the spot:
that is a <b>Vindle</b>.</p>
<p>You can play alone against the computer player, Vave, or with up to five others over your local
network or the internet. Multi-player games are usually arranged through the Quob11 Lobby, which
starts the game for every player; you can also host or join a game yourself (see
<i>Connecting</i>). Up to sixteen players can join one game: the first six seats play, the others
watch and chat. Watchers are listed under View, <i>Spy List</i>.</p>
<p>The player in seat 1 is the host. The host starts each game (the <i>Start Game</i> button on the
board or File, <i>Start Game</i>) and chooses:</p>
<ul>
<li>the target score, from 5000 to 20000 in steps of 1000;</li>
<li>a game with five or with six dice;</li>
<li>a Mondle game, in which the points of a lost turn wait for the next player who can win them;</li>
<li>a team game: the Black Team (seats 1, 3 and 5) against the Orange Team (seats 2, 4 and 6).</li>
</ul>
<p>A right click on a player's name gives the host a menu to remove that player or to set the seat
to just watch, in which case the computer plays it.</p>
)";

// Page 2, on how a game is reached: alone, as host, by joining, from the command line, and on the
// headless server. The text gives the port, the three-parameter command forms and the rule that a
// name may not contain "+" as fixed facts. They must be kept in step with the code that parses the
// command line and opens the server. The <pre> blocks keep their line breaks and spacing, so each
// command form shows on a line of its own.
const char Connecting[] = R"(
<h3>Playing alone</h3>
<p>Start Vindle without anything on the command line and it sets up a solo game on your own
computer: press <b>Start Game</b> on the board and play against Vave, the computer player. No
internet connection is needed.</p>
<h3>Hosting a game</h3>
<p>The host's copy of Vindle runs the game server, which listens on <b>TCP port 7772</b>. Every
player, the host included, connects to it. Choose <b>File, Host a Game...</b>, enter your name and
press <b>Host</b>: Vindle starts again as the host, and the chat shows the addresses at which others
can join you. Other players must be able to reach port 7772 on your computer: allow Vindle through
your firewall, and if you are behind a router, forward TCP port 7772 to your computer and give the
others your router's internet address. Even a solo game uses this port on your own computer, so the
firewall must let Vindle listen on it.</p>
<h3>Joining a game</h3>
<p>Choose <b>File, Join a Game...</b>, enter your name and the host's address (a name or an IP
address) and press <b>Join</b>. When the six playing seats are taken you watch the game; a full
game (sixteen players) turns you away.</p>
<p>Leaving a game this way ends it for you; Vindle asks first. The name and the address you used
are offered again next time.</p>
<h3>From the command line</h3>
<p>The lobby and scripts start Vindle with three parameters, which is what the menu does too:</p>
<pre>vindle NAME HOST true
vindle NAME HOST join</pre>
<p>The first hosts a game as NAME (HOST is your own address); the second joins the game hosted at
HOST as NAME. A name may not contain "+".</p>
<h3>A game without a host player</h3>
<p>The headless server runs a game that no player hosts, for example on an always-on machine:</p>
<pre>vindle-server [--port N]</pre>
<p>It listens on port 7772 unless you give another; players join it with <tt>vindle NAME HOST
join</tt> as above. <tt>vindle-server --help</tt> lists its other options.</p>
<h3>The Quob11 Lobby</h3>
<p>The lobby finds players and starts Vindle for each of them with the right command line. When you
start a solo game, Vindle offers to download and install the lobby, or to open it if you already
have it.</p>
)";

// Page 3, the flow of a turn: keeping dice, throwing or banking, losing the turn, the first score
// of at least 350, hot dice, the closing round, the Mondle pool, the alert, the keys and spoken
// events. The key table says Ctrl+0 sends phrase 10. That matches the phrase editor, whose tenth
// edit is labelled with 10 % 10 = 0. The table, the Options and View item names and the
// five-minute turn limit are text only and are not taken from the menus or the game.
const char GamePlay[] = R"(
<h3>Your turn</h3>
<p>When your turn begins the dice are thrown for you. Click the dice that score to keep them; a kept
die moves to the side, and clicking it again puts it back. Then either:</p>
<ul>
<li><b>Throw Dice</b>: the kept dice are scored and the others are thrown again. You may go on as
long as every throw gives you something that scores.</li>
<li><b>End Turn</b>: the kept dice are scored and the points of the whole turn are added to your
total (banked).</li>
</ul>
<p>Only the dice you keep from the latest throw count, and every combination must come from that one
throw. Kept dice that score nothing are simply thrown again.</p>
<h3>Losing the turn</h3>
<p>If you throw or end your turn while your kept dice score nothing, the turn is over and every point
gathered in it is lost. A turn that ends with no points at all is a <b>Pondle</b>. A turn also ends
when its five minutes run out; its points are then lost too.</p>
<h3>Getting on the board</h3>
<p>Your first banked score must be at least <b>350</b>. Ending a turn with fewer points is refused,
and the points of that turn are lost.</p>
<h3>Hot dice</h3>
<p>When every die has been kept and scored, all the dice are thrown again and the turn goes on.
If that fresh throw shows the same number on every die, it is a Vindle.</p>
<h3>The closing round</h3>
<p>When a player's total reaches the target, every other player has one more turn (in a team game,
one player of the other team). Then the highest total wins. If the best totals are tied, play goes on
until the tie is broken.</p>
<h3>The Mondle game</h3>
<p>In a Mondle game the points of a lost turn go into the Mondle pool, shown on the board. The next
player who throws again at least once and then banks wins the pool on top of the turn's points. A
turn that banks without throwing again, or whose first score is refused, empties the pool. The pool
never counts towards the first 350.</p>
<h3>The alert</h3>
<p>Before a throw and before ending a turn Vindle asks whether you are sure, because dice you have
not kept are thrown again or not counted. Switch this off under Options, <i>Dice Must be Selected
Alert</i>.</p>
<h3>Keyboard</h3>
<p>These keys work even while you type in the chat:</p>
<table cellspacing="2" cellpadding="2">
<tr><td><b>Alt+1</b> to <b>Alt+6</b></td><td>click die 1 to 6 (keep it, or put a kept die back)</td></tr>
<tr><td><b>Alt+T</b></td><td>Throw Dice</td></tr>
<tr><td><b>Alt+E</b></td><td>End Turn</td></tr>
<tr><td><b>Alt+S</b></td><td>Start Game (host)</td></tr>
<tr><td><b>Alt+D</b></td><td>tells the dice: on the table, kept and set aside</td></tr>
<tr><td><b>Alt+R</b></td><td>tells every seat's score and whose turn it is</td></tr>
<tr><td><b>Ctrl+1</b> to <b>Ctrl+9</b>, <b>Ctrl+0</b></td><td>send phrase 1 to 10</td></tr>
<tr><td><b>Ctrl+I</b></td><td>quick instructions in the chat</td></tr>
<tr><td><b>Ctrl+T</b></td><td>the tally of your games</td></tr>
<tr><td><b>F1</b></td><td>this help</td></tr>
</table>
<p>In the chat, type a line and press Enter. A line starting with <tt>/me </tt> is sent as an
action: <tt>/me waves</tt> shows as <i>NAME waves</i>. The ten small buttons beside the chat send
your phrases; change them under View, <i>Phrase List</i>. Tab from the chat line reaches them too.</p>
<h3>Playing by ear</h3>
<p>Under Options, <i>Speak Game Events</i> speaks the game as it goes through the system's speech
service (speech-dispatcher, the one screen readers use, with your voice and rate): your turn and
its dice with their numbers, each throw, each die kept or put back, every turn's result and why a
turn was lost, the chat, and the winner. It is on at the start when a screen reader is running.
Alt+D and Alt+R answer aloud; with speech off their answer, and the reason a key could not act,
appear in the status line under the dice.</p>
)";

// Page 4, the scoring table and worked examples. Each example is computed from the table and the
// stated order of checks, so changing one means redoing the others. For instance 4 4 4 4 1 1 is
// four 4s, 200 × 4 = 800, plus two single 1s at 100 each, giving 1000. Likewise 2 2 2 2 3 3 gives
// 200 × 2 = 400 and not 750, because four of a kind is checked before three pairs. The &times;
// entity shows the multiplication sign where the page is rendered as HTML.
const char Scoring[] = R"(
<h3>Scoring table</h3>
<table border="1" cellspacing="0" cellpadding="4">
<tr><th align="left">Kept dice</th><th>5 dice</th><th>6 dice</th><th align="left">Points</th></tr>
<tr><td>each single 1</td><td align="center">yes</td><td align="center">yes</td><td>100</td></tr>
<tr><td>each single 5</td><td align="center">yes</td><td align="center">yes</td><td>50</td></tr>
<tr><td>three of a kind</td><td align="center">yes</td><td align="center">yes</td><td>100 &times; the number; three 1s: 1000</td></tr>
<tr><td>four of a kind</td><td align="center">yes</td><td align="center">yes</td><td>200 &times; the number; four 1s: 2000</td></tr>
<tr><td>five of a kind</td><td align="center">no</td><td align="center">yes</td><td>300 &times; the number; five 1s: 3000</td></tr>
<tr><td>three pairs</td><td align="center">no</td><td align="center">yes</td><td>750</td></tr>
<tr><td>straight</td><td align="center">1-2-3-4-5 or 2-3-4-5-6</td><td align="center">1-2-3-4-5-6</td><td>1500</td></tr>
<tr><td>all dice the same number in one throw</td><td align="center">yes</td><td align="center">yes</td><td><b>Vindle</b>: you win the game at once</td></tr>
</table>
<p>Combinations are checked in a fixed order and the first one that scores decides: the straight,
then (six dice) five of a kind, four of a kind, three pairs, three of a kind, and last the single 1s
and 5s. A 1 or a 5 left over beside four or five of a kind, or beside three of a kind, still counts.
With six dice, two sets of three of a kind in one throw both count.</p>
<h3>Examples with five dice</h3>
<table cellspacing="0" cellpadding="3">
<tr><td>1 5 3 4 3</td><td>150</td><td>the 1 and the 5; the 3, 4 and 3 score nothing</td></tr>
<tr><td>4 4 4 6 2</td><td>400</td><td>three 4s</td></tr>
<tr><td>5 5 5 5 1</td><td>1100</td><td>four 5s (1000) and the 1</td></tr>
<tr><td>2 3 4 5 6</td><td>1500</td><td>a straight</td></tr>
<tr><td>3 3 3 3 3</td><td>Vindle</td><td>all five dice the same: the game is won</td></tr>
</table>
<h3>Examples with six dice</h3>
<table cellspacing="0" cellpadding="3">
<tr><td>1 2 3 4 5 6</td><td>1500</td><td>a straight</td></tr>
<tr><td>2 2 3 3 6 6</td><td>750</td><td>three pairs</td></tr>
<tr><td>4 4 4 4 1 1</td><td>1000</td><td>four 4s (800) and two 1s</td></tr>
<tr><td>2 2 2 2 3 3</td><td>400</td><td>four 2s; four of a kind comes before three pairs, so the 3s score nothing</td></tr>
<tr><td>1 1 1 5 5 5</td><td>1500</td><td>three 1s (1000) and three 5s (500)</td></tr>
<tr><td>3 3 3 5 1 2</td><td>450</td><td>three 3s, the 5 and the 1</td></tr>
<tr><td>6 6 6 6 6 2</td><td>1800</td><td>five 6s</td></tr>
<tr><td>2 3</td><td>0</td><td>nothing scores: the turn and its points are lost</td></tr>
</table>
<h3>The Vindle</h3>
<p>A Vindle needs every die in one throw: the first throw of a turn, or the fresh throw after hot dice.
It wins the game immediately, whatever the scores.</p>
<h3>Mondle points</h3>
<p>In a Mondle game the points of the last lost turn wait in the Mondle pool. The next player who
throws again at least once in a turn and then banks adds the whole pool to the turn's points.</p>
)";

// Page 5, the license text. It is kept word for word because its own conditions require the notice
// to be included in copies.
const char License[] = R"(
<h3>MIT License</h3>
<p>Copyright (c) the Vindle developers</p>
<p>Permission is hereby granted, free of charge, to any person obtaining a copy of this software and
associated documentation files (the "Software"), to deal in the Software without restriction,
including without limitation the rights to use, copy, modify, merge, publish, distribute,
sublicense, and/or sell copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:</p>
<p>The above copyright notice and this permission notice shall be included in all copies or
substantial portions of the Software.</p>
<p>THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT
NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND
NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES
OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN
CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.</p>
)";

// Page 6, notes on the preference and tally files, the score card, the tally and the version
// history. The tally file is named here as literal text; Ttallylist builds its path from
// TallyTable::fileName instead. The two only agree while both are kept the same. The version lines
// are text too and must be updated with each release.
const char Documentation[] = R"(
<h3>Notes</h3>
<p>Vindle keeps your preferences (window place, chat colours and text size, sounds, options, your
phrases and the last game choices) in <tt>quoblobby.ini</tt>, and the tally of your games in
<tt>vindletally.tld</tt>. Both live beside the program, or in your user data folder when the
program's folder cannot be written to.</p>
<p>The score card (View, <i>Score Card</i>) lists the final scores of every game you have seen end
since Vindle was started; team games are not listed. The tally (View, <i>Tally List</i>) keeps your
wins, Vindles and Pondles, and your record against the players you choose, from one run to the
next.</p>
<p>Chat colours are chosen under Options, <i>Text Color</i> and <i>Action Color</i>; links that
others post in the chat open in your browser with a click.</p>
<h3>Version history</h3>
<p><b>3.0.7</b> (this release, build 3.0.7.6)</p>
<ul>
<li>Solo games against Vave, hosted and joined games for up to six players and ten watchers, and
the headless <tt>vindle-server</tt>.</li>
<li>Five- and six-dice games, Mondle and team games, targets from 5000 to 20000.</li>
<li>Keyboard moves that work while you chat, the score card, the tally, phrase buttons you can
edit, the spy list and this help.</li>
</ul>
)";

} // namespace

// Converts the UTF-8 bytes of the chosen page into a new QString on every call; the page arrays
// themselves are never changed.
QString helptext::page(int number)
{
    // The case numbers fix the page order: 1 overview, 2 connecting, 3 game play, 4 scoring, 5
    // license, 6 notes. A new page needs both a new array and a new case here.
    switch (number) {
    case 1:
        return QString::fromUtf8(Overview);
    case 2:
        return QString::fromUtf8(Connecting);
    case 3:
        return QString::fromUtf8(GamePlay);
    case 4:
        return QString::fromUtf8(Scoring);
    case 5:
        return QString::fromUtf8(License);
    case 6:
        return QString::fromUtf8(Documentation);
    // Any other number, such as 0, 7 or a negative one, gives an empty string instead of a page.
    default:
        return {};
    }
}
