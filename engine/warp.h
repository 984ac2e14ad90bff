// The warp command, which the Whistle allows.
#ifndef QUELLSTROM_ENGINE_WARP_H_
#define QUELLSTROM_ENGINE_WARP_H_

#include "types/types.h"

namespace quellstrom::engine {

struct Io;

// The warp command: refuses unless the Whistle is carried, else puts the player in a
// random room of the state's rooms and prints it; spends no move. Returns the next state.
// With no rooms, raises the fault of the empty pick before anything is printed.
Gamestate warp(Io& io, const Gamestate& state);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_WARP_H_
