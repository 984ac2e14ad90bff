// The save and load commands.
#ifndef QUELLSTROM_ENGINE_SAVELOAD_H_
#define QUELLSTROM_ENGINE_SAVELOAD_H_

#include "types/types.h"

namespace quellstrom::engine {

struct Io;

// Writes the save text of `state` as the whole content of the store; prints nothing.
void save(Io& io, const Gamestate& state);

// Refuses when the store holds no save; else reads and parses the whole save, prints the
// loaded room and returns the loaded state. Raises Fault("read: no parse") or
// Fault("read: ambiguous parse") before printing anything when the text is not exactly
// one state, and whatever the store raises.
Gamestate load(Io& io, const Gamestate& state);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_SAVELOAD_H_
