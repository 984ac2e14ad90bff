// The make ... portal and portal commands.
#include "engine/portals.h"

#include <utility>
#include <vector>

#include "engine/describe.h"
#include "engine/io.h"
#include "engine/world.h"

namespace quellstrom::engine {

// Carries out the two portal commands without touching the given Gamestate: changes are made to a
// copy, and a refused step returns the state as it was. makeportal rebuilds the portal list in its
// old order, which matters because useportal picks its destination by position in that list.
Gamestate makeportal(Io& io, Portal colour, const Gamestate& state) {
  io.console.put("You made the " + Text(show(colour)) + " portal.\n");
  const Portalloc here = state.playerloc;
  std::vector<std::pair<Portal, Portalloc>> entries;
  entries.reserve(state.portallocs.size());
  for (const auto& entry : state.portallocs) {
    entries.emplace_back(entry.first, entry.first == colour ? here : entry.second);
  }
  Gamestate next = state;
  next.portallocs = Portallocs(std::move(entries));
  return next;
}

Gamestate useportal(Io& io, const Gamestate& state) {
  const Portalloc here = state.playerloc;
  const auto& places = state.portallocs.items();
  std::size_t standing = 0;
  while (standing < places.size() && !(places[standing].second == here)) ++standing;
  if (standing == places.size()) {
    cantdo(io.console);
    return state;
  }
  // The destination is the first place once the one standing here is taken out.
  if (places.size() == 1) throw Fault("head: empty list");
  // With the match at index 0 the destination is index 1, and from index 1 or later it is index 0,
  // so later entries are never reached.
  const Portalloc& destination = places[standing == 0 ? 1 : 0].second;
  const Room* room = std::get_if<Room>(&destination);
  if (room == nullptr) {
    cantdo(io.console);
    return state;
  }
  Gamestate next = state;
  next.playerloc = *room;
  printroom(io.console, next);
  return next;
}

}  // namespace quellstrom::engine
