// The game protocol: every message name with its fields, in one place.
//
// A message is the command word, then each field preceded by "+", then the byte 0xFF.
// No length prefix, no escaping; text is 8-bit. A message without "+" is dropped, so even a
// message without fields carries one "+". A name or chat text may hold "+" only as the last
// field (the receiver takes the rest of the message there). Numbers are plain decimal text.
// Flags: Mondle "z"/"n", team "t"/"f", watching "1"/"2", dice count "5"/"6".
#pragma once

namespace proto {

// Sent with logins and compared by the server; also the about window's version caption.
inline constexpr char Version[] = "3.0.7";
inline constexpr int GamePort = 7772;
inline constexpr int LobbyPort = 9001;

// ---- Player window to server ----------------------------------------------------------------
// CMD_logininfo   seat; version text; name (rest)                  answer to CMD_sendlogininfo
inline constexpr char LoginInfo[] = "CMD_logininfo";
// CMD_kickhim     requesting seat; seat to remove; "" (trailing +) host's "Remove From Game"
inline constexpr char KickHim[] = "CMD_kickhim";
// CMD_chat        seat; text "|" colour text (rest)                 a chat line
inline constexpr char Chat[] = "CMD_chat";
// CMD_action      seat; text "|" colour text (rest)                 "/me" line or phrase button
inline constexpr char Action[] = "CMD_action";
// CMD_startgame   "z"|"n"; "t"|"f"; target; "5"|"6"; starter's name (rest)
inline constexpr char StartGame[] = "CMD_startgame";
// CMD_usedice     seat; die (rest)                                  select a free die
inline constexpr char UseDice[] = "CMD_usedice";
// CMD_unsetdice   seat; die (rest)                                  unselect a selected die
inline constexpr char UnsetDice[] = "CMD_unsetdice";
// CMD_throwdice   seat (rest)                                       throw again
inline constexpr char ThrowDice[] = "CMD_throwdice";
// CMD_turndone    seat (rest)                                       end the turn
inline constexpr char TurnDone[] = "CMD_turndone";
// CMD_justwatch   target seat 1-6; "1" watch | "2" play again (rest)
inline constexpr char JustWatch[] = "CMD_justwatch";

// ---- Server to player windows ---------------------------------------------------------------
// CMD_sendlogininfo      seat                                         to the new connection
inline constexpr char SendLoginInfo[] = "CMD_sendlogininfo";
// CMD_full               "" (exactly "CMD_full+")                     refused connection
inline constexpr char Full[] = "CMD_full";
// CMD_newplayerinfo      seat; name (rest)                            all, after a login
inline constexpr char NewPlayerInfo[] = "CMD_newplayerinfo";
// CMD_existingplayers    seat; name (rest)                            newcomer, one per other seat
inline constexpr char ExistingPlayers[] = "CMD_existingplayers";
// CMD_havewrongversion   newcomer's name (rest)                       seat 1
inline constexpr char HaveWrongVersion[] = "CMD_havewrongversion";
// CMD_wrongversion       "" (exactly "CMD_wrongversion+")             newcomer
inline constexpr char WrongVersion[] = "CMD_wrongversion";
// CMD_nextplayer         current seat                                 all at turn start; newcomer
inline constexpr char NextPlayer[] = "CMD_nextplayer";
// CMD_loadscores         totals of seats 1 to 7 (seven fields)        newcomer while a game runs
inline constexpr char LoadScores[] = "CMD_loadscores";
// CMD_loadstats          "z"|"n"; "t"|"f"; target; dice; turns taken; "" (trailing +)  newcomer
inline constexpr char LoadStats[] = "CMD_loadstats";
// CMD_startgame          starter's name; "z"|"n"; "t"|"f"; target; dice; "" (trailing +)  all
//                        (same word as the request, other field order)
// CMD_dice               die; face; "0" free | "1" selected           all
inline constexpr char Dice[] = "CMD_dice";
// CMD_udice              die; face (rest)                             all, die set aside
inline constexpr char UDice[] = "CMD_udice";
// CMD_rolldice           throwing seat                                all but the thrower
inline constexpr char RollDice[] = "CMD_rolldice";
// CMD_turnscore          seat; turn points (rest)                     all, after a scoring throw
inline constexpr char TurnScore[] = "CMD_turnscore";
// CMD_hisscore           seat; total; points kept this turn (rest)    all, end of turn
inline constexpr char HisScore[] = "CMD_hisscore";
// CMD_notenough          seat (rest)                                  all, first score below 350
inline constexpr char NotEnough[] = "CMD_notenough";
// CMD_pondle             seat (rest)                                  all, turn with no points
inline constexpr char Pondle[] = "CMD_pondle";
// CMD_mondlepoints       points in the pool (rest)                    all, Mondle games
inline constexpr char MondlePoints[] = "CMD_mondlepoints";
// CMD_teammatescore      team total; three seats; "" (trailing +)     all, team games
inline constexpr char TeammateScore[] = "CMD_teammatescore";
// CMD_fwinner            seat that threw a Vindle (rest)              all
inline constexpr char FWinner[] = "CMD_fwinner";
// CMD_winner             winning seat (rest)                          all
inline constexpr char Winner[] = "CMD_winner";
// CMD_teamwinner         "The Black Team" | "The Orange Team" (rest)  all
inline constexpr char TeamWinner[] = "CMD_teamwinner";
// CMD_timeup             "" (exactly "CMD_timeup+")                   all, turn clock ran out
inline constexpr char TimeUp[] = "CMD_timeup";
// CMD_justwatching       seat; "1" watching | "2" playing (rest)      all
inline constexpr char JustWatching[] = "CMD_justwatching";
// CMD_playerdisconnected seat; name (rest)                            all other seats
inline constexpr char PlayerDisconnected[] = "CMD_playerdisconnected";
// CMD_chat               "You chat: " text, or name " chats: " text (rest)   all
// CMD_me                 name " " text (rest)                         all
inline constexpr char Me[] = "CMD_me";
// CMD_endturn            (ignored by the window)
inline constexpr char EndTurn[] = "CMD_endturn";

} // namespace proto
