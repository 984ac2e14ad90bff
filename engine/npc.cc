// The character's random step and the warp command.
#include "engine/npc.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/describe.h"
#include "engine/io.h"
#include "engine/movement.h"
#include "engine/pick.h"
#include "engine/world.h"

namespace quellstrom::engine {

// Moves the character through a random exit, and the player to a random room when the Whistle is
// carried. Both commands draw an index with randompick and check it with pickfault before using it
// on a list. A failed pick or lookup can be stored as a failed room that raises on its first use,
// so lines due before that are still printed.
Gamestate movenpc(Io& io, const Gamestate& state) {
  const Exits& exits = state.npcloc.exits();
  const std::int64_t drawn = randompick(io.random, exits.size());
  const std::optional<std::string> fault = pickfault(exits.size(), drawn);
  if (state.playerloc == state.npcloc) {
    io.console.put(Text(npcname()) + " has left the room.\n");
  } else {
    // With no exits pickat raises here, before anything is printed. The branch above never reads
    // the destination, so there the fault stays pending.
    const Text& destination = pickat(exits, drawn).second;
    if (state.playerloc.name() == destination) {
      io.console.put(Text(npcname()) + " has entered the room.\n");
    }
  }
  Gamestate next = state;
  if (fault) {
    next.npcloc = Room::failed(*fault);
    return next;
  }
  // The lookup's failure shows where the description reaches the character line.
  try {
    next.npcloc = findroom(exits[static_cast<std::size_t>(drawn)].second, state.rooms);
  } catch (const Fault& lookup) {
    next.npcloc = Room::failed(lookup.message());
  }
  return next;
}

Gamestate warp(Io& io, const Gamestate& state) {
  const std::pair<Item, Itemloc> whistle(Item::Whistle, Inv{});
  // Searches for the exact pair, so a Whistle lying in a room does not count.
  if (std::find(state.itemlocs.begin(), state.itemlocs.end(), whistle) == state.itemlocs.end()) {
    cantdo(io.console);
    return state;
  }
  const std::int64_t drawn = randompick(io.random, state.rooms.size());
  Gamestate next = state;
  if (std::optional<std::string> fault = pickfault(state.rooms.size(), drawn)) {
    next.playerloc = Room::failed(*fault);
  } else {
    next.playerloc = state.rooms[static_cast<std::size_t>(drawn)];
  }
  printroom(io.console, next);
  return next;
}

}  // namespace quellstrom::engine
