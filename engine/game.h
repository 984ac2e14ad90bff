// A whole game: the starting state, the turn loop and the program's one entry.
#ifndef QUELLSTROM_ENGINE_GAME_H_
#define QUELLSTROM_ENGINE_GAME_H_

#include "types/types.h"

namespace quellstrom::engine {

class Random;
struct Io;

// A new game over the built-in world: six draws, in order the player's room, the
// character's room and one room for each of Hat, Baby, Box, Whistle; both portals not
// placed, Orange first; kStartMoves moves.
Gamestate initialstate(Random& random);

// Runs turns from `state` until the game is won, runs out of moves or is quit, each
// ending printing its text. Every failure leaves as a Fault.
void gameloop(Io& io, Gamestate state);

// The banner, the welcome text, a new game's first room, then its turns. Returns at any
// of the three endings; every failure leaves as a Fault.
void play(Io& io);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_GAME_H_
