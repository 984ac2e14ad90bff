// The character's random step.
#include "engine/npc.h"

#include <utility>

#include "engine/io.h"
#include "engine/pick.h"
#include "engine/steps.h"
#include "engine/world.h"

namespace quellstrom::engine {

Npcstep movenpc(Io& io, const Gamestate& state) {
  const Exits& exits = state.npcloc.exits();
  const std::int64_t drawn = randompick(io.random, exits.size());
  std::optional<std::string> fault = pickfault(exits.size(), drawn);
  // Whole rooms are compared here, but only names below, since an exit holds just the name of its
  // destination.
  if (state.playerloc == state.npcloc) {
    io.console.put(Text(npcname()) + " has left the room.\n");
  } else {
    // With no exits this raises the fault at once, before any line is printed.
    const Text& destination = pickat(exits, drawn).second;
    if (state.playerloc.name() == destination) {
      io.console.put(Text(npcname()) + " has entered the room.\n");
    }
  }
  // Past this point the drawn index is inside the list, so it can be used unchecked.
  if (fault) return {state, std::move(fault)};
  const Text& destination = exits[static_cast<std::size_t>(drawn)].second;
  const Room* found = state.rooms.find(destination);
  if (found == nullptr) return {state, noroommessage(destination)};
  Npcstep step{state, std::nullopt};
  step.state.npcloc = *found;
  return step;
}

}  // namespace quellstrom::engine
