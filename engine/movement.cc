// The go and look commands.
#include "engine/movement.h"

#include <array>
#include <utility>

#include "engine/describe.h"
#include "engine/io.h"
#include "engine/npc.h"
#include "engine/steps.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

constexpr std::array<std::pair<std::string_view, Direction>, 8> kDirectionwords = {{
    {"n", Direction::North},
    {"north", Direction::North},
    {"s", Direction::South},
    {"south", Direction::South},
    {"e", Direction::East},
    {"east", Direction::East},
    {"w", Direction::West},
    {"west", Direction::West},
}};

}  // namespace

std::optional<Direction> parsedirection(std::string_view word) {
  for (const auto& [form, dir] : kDirectionwords) {
    if (word == form) return dir;
  }
  return std::nullopt;
}

// The first exit in the direction decides. Without one the state comes back unchanged, which go
// recognises by comparison and refuses.
Gamestate moveplayer(Direction dir, const Gamestate& state) {
  for (const Exit& exit : state.playerloc.exits()) {
    if (exit.first == dir) {
      Gamestate moved = state;
      moved.playerloc = findroom(exit.second, state.rooms);
      return moved;
    }
  }
  return state;
}

Gamestate go(Io& io, std::string_view word, const Gamestate& state) {
  const std::optional<Direction> dir = parsedirection(word);
  if (!dir) {
    cantdo(io.console);
    return state;
  }
  const Gamestate moved = moveplayer(*dir, state);
  // An exit back into an equal record is no move.
  if (moved == state) {
    cantdo(io.console);
    return state;
  }
  // The move is spent before the character acts, the reverse of look. Printing must come before
  // the return, because std::move may leave step.state emptied; the move itself spares a copy, as
  // a member is not moved from implicitly.
  Npcstep step = movenpc(io, ticktimer(moved));
  printroom(io.console, step.state, step.fault);
  return std::move(step.state);
}

Gamestate look(Io& io, const Gamestate& state) {
  const Npcstep step = movenpc(io, state);
  // Looking costs a move as well, and the tick comes before printing so that the room text shows
  // the new count: from 10, it says 9.
  Gamestate next = ticktimer(step.state);
  printroom(io.console, next, step.fault);
  return next;
}

}  // namespace quellstrom::engine
