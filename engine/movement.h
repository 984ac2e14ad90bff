// Moving the player by compass direction, and looking around.
#ifndef QUELLSTROM_ENGINE_MOVEMENT_H_
#define QUELLSTROM_ENGINE_MOVEMENT_H_

#include <optional>
#include <string_view>

#include "types/types.h"

namespace quellstrom::engine {

struct Io;

// The direction that the lower-cased `word` names ("n" or "north", ...), if any.
std::optional<Direction> parsedirection(std::string_view word);

// `state` with the player in the room that the first exit towards `dir` names, looked up
// in the state's rooms; `state` itself when no exit goes that way. Raises findroom's Fault.
Gamestate moveplayer(Direction dir, const Gamestate& state);

// The go command on the lower-cased `word`: refuses, or moves, spends a move, lets the
// character step and prints the new room. Returns the next state.
Gamestate go(Io& io, std::string_view word, const Gamestate& state);

// The look command: the character steps, a move is spent, the room is printed. Returns
// the next state.
Gamestate look(Io& io, const Gamestate& state);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_MOVEMENT_H_
