// What the player sees: the room description of a state.
#ifndef QUELLSTROM_ENGINE_DESCRIBE_H_
#define QUELLSTROM_ENGINE_DESCRIBE_H_

#include "types/types.h"

namespace quellstrom::engine {

class Console;

// Appends to `out` the description of the player's room in `state`: its desc, an empty
// line, the item, exit, portal and character lines, an empty line and the moves left,
// with no line feed at the end. Appends piece by piece, so when a pending room raises
// its Fault, `out` holds the part before the point of failure.
void describeroom(const Gamestate& state, Text& out);

// The description of `state` as one text; raises what describeroom raises.
Text describeroom(const Gamestate& state);

// Prints the description of `state` and one line feed as one piece. On a Fault, prints
// the part of the description made before it, then lets the Fault go on.
void printroom(Console& console, const Gamestate& state);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_DESCRIBE_H_
