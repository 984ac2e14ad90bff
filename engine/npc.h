// The wandering character's step, and the warp that the Whistle allows.
#ifndef QUELLSTROM_ENGINE_NPC_H_
#define QUELLSTROM_ENGINE_NPC_H_

#include "types/types.h"

namespace quellstrom::engine {

struct Io;

// The character takes a random exit of its room. Prints the leaving line when it was in
// the player's room, else the entering line when the exit names the player's room.
// Returns `state` with the new npcloc. When the step cannot be completed (no exits, or a
// destination that rooms lacks), npcloc becomes a failed room that raises on its first
// use; with no exits and the character elsewhere, the Fault is raised at once instead.
Gamestate movenpc(Io& io, const Gamestate& state);

// The warp command: refuses unless the Whistle is carried, else puts the player in a
// random room of the state's rooms and prints it; spends no move. Returns the next state.
// With no rooms, the player's room is a failed room and printing it raises.
Gamestate warp(Io& io, const Gamestate& state);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_NPC_H_
