// Making the two portals and stepping through them.
#ifndef QUELLSTROM_ENGINE_PORTALS_H_
#define QUELLSTROM_ENGINE_PORTALS_H_

#include "types/types.h"

namespace quellstrom::engine {

struct Io;

// Prints the confirmation and places every entry of `colour` in the player's room.
// Never refuses. Returns the next state.
Gamestate makeportal(Io& io, Portal colour, const Gamestate& state);

// The portal command: from a room that holds a portal, to the room stored in the first
// other entry of the portal list, printing it; refuses when no portal stands here or that
// entry is not placed. Raises Fault("head: empty list") when the list has one entry only.
// Returns the next state.
Gamestate useportal(Io& io, const Gamestate& state);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_PORTALS_H_
