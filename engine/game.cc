// Start-up and the turn loop.
//
// Each command hands back the state the next turn starts from, so the turns run as a loop
// rather than a chain of calls whose depth would grow with the number of turns.
#include "engine/game.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/describe.h"
#include "engine/interpreter.h"
#include "engine/io.h"
#include "engine/pick.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

// An empty item list counts as won.
bool won(const Gamestate& state) {
  return std::all_of(state.itemlocs.begin(), state.itemlocs.end(),
                     [](const auto& entry) { return entry.second == Itemloc(Inv{}); });
}

}  // namespace

Gamestate initialstate(Random& random) {
  const Roomlist& world = allrooms();
  const auto draw = [&] { return pickat(world.items(), randompick(random, world.size())); };
  Room player = draw();
  Room npc = draw();
  std::vector<std::pair<Item, Itemloc>> items;
  for (Item item : allitems()) items.emplace_back(item, draw());
  return Gamestate{
      std::move(player),
      std::move(npc),
      Itemlocs(std::move(items)),
      Portallocs({{Portal::Orange, Nowhere{}}, {Portal::Blue, Nowhere{}}}),
      world,
      kStartMoves,
  };
}

void gameloop(Io& io, Gamestate state) {
  for (;;) {
    if (won(state)) {
      wintext(io.console);
      return;
    }
    if (state.timer <= 0) {
      outoftimetext(io.console);
      return;
    }
    prompt(io.console);
    const Text line = io.console.getline();
    std::optional<Gamestate> next = runcommand(io, state, line);
    if (!next) return;
    state = std::move(*next);
  }
}

void play(Io& io) {
  titlebanner(io.console);
  welcometext(io.console);
  Gamestate start = initialstate(io.random);
  printroom(io.console, start);
  gameloop(io, std::move(start));
}

}  // namespace quellstrom::engine
