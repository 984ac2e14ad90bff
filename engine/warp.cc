// The warp command.
#include "engine/warp.h"

#include <algorithm>
#include <utility>

#include "engine/describe.h"
#include "engine/io.h"
#include "engine/pick.h"
#include "engine/world.h"

namespace quellstrom::engine {

// Looks for the carried item before drawing, so a refusal uses up no random draw; the move is made
// on a copy of the state.
Gamestate warp(Io& io, const Gamestate& state) {
  // The pair matches on item and place together, so a Whistle lying in a room does not count.
  const std::pair<Item, Itemloc> whistle(Item::Whistle, Inv{});
  if (std::find(state.itemlocs.begin(), state.itemlocs.end(), whistle) == state.itemlocs.end()) {
    cantdo(io.console);
    return state;
  }
  Gamestate next = state;
  next.playerloc = pickat(state.rooms.items(), randompick(io.random, state.rooms.size()));
  printroom(io.console, next);
  return next;
}

}  // namespace quellstrom::engine
