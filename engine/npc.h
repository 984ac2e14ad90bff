// The wandering character's step.
#ifndef QUELLSTROM_ENGINE_NPC_H_
#define QUELLSTROM_ENGINE_NPC_H_

#include <optional>
#include <string>

#include "types/types.h"

namespace quellstrom::engine {

struct Io;

// What the character's step leaves: the next state, and the fault of a step that could
// not be completed, which is not raised yet. It shows where the description reaches the
// character line (printroom), after whatever the step printed.
struct Npcstep {
  Gamestate state;                   // npcloc is the new room; unchanged when `fault` is set
  std::optional<std::string> fault;  // the message of the deferred fault, if any
};

// The character takes a random exit of its room. Prints the leaving line when it was in
// the player's room, else the entering line when the exit names the player's room. A step
// that cannot be completed (no exits, or a destination that rooms lacks) is returned as
// a deferred fault; with no exits and the character elsewhere, the Fault is raised at once
// instead, before anything is printed.
Npcstep movenpc(Io& io, const Gamestate& state);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_NPC_H_
