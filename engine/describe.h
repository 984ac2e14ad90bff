// What the player sees: the room description of a state.
#ifndef QUELLSTROM_ENGINE_DESCRIBE_H_
#define QUELLSTROM_ENGINE_DESCRIBE_H_

#include <optional>
#include <string>

#include "types/types.h"

namespace quellstrom::engine {

class Console;

// Appends to `out` the description of the player's room in `state`: its desc, an empty
// line, the item, exit, portal and character lines, an empty line and the moves left,
// with no line feed at the end. With `npcfault` set (the deferred fault of the
// character's step), raises Fault(*npcfault) where the character line would be, `out`
// then holding the part before it.
void describeroom(const Gamestate& state, const std::optional<std::string>& npcfault, Text& out);

// The description of `state` as one text.
Text describeroom(const Gamestate& state);

// Prints the description of `state` and one line feed as one piece. With `npcfault` set,
// prints the part of the description before the character line, then raises it.
void printroom(Console& console, const Gamestate& state,
               const std::optional<std::string>& npcfault = std::nullopt);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_DESCRIBE_H_
