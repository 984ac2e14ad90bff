// Saving through the codec's writer and loading through its whole-text parse.
#include "engine/saveload.h"

#include <variant>

#include "codec/codec.h"
#include "engine/describe.h"
#include "engine/io.h"
#include "engine/world.h"

namespace quellstrom::engine {

// Carries a state to and from the store as codec text. When nothing is stored, load hands back the
// state it was given; otherwise the parsed state replaces it whole.
void save(Io& io, const Gamestate& state) { io.store.write(codec::show(state)); }

Gamestate load(Io& io, const Gamestate& state) {
  if (!io.store.exists()) {
    cantdo(io.console);
    return state;
  }
  std::variant<Gamestate, codec::Failure> result = codec::read(io.store.read());
  // Tested before the std::get below, which would throw std::bad_variant_access on a Failure.
  if (const codec::Failure* failure = std::get_if<codec::Failure>(&result)) {
    throw Fault(*failure == codec::Failure::kAmbiguous ? "read: ambiguous parse"
                                                       : "read: no parse");
  }
  Gamestate loaded = std::get<Gamestate>(std::move(result));
  printroom(io.console, loaded);
  return loaded;
}

}  // namespace quellstrom::engine
