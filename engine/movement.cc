// The go and look commands and the room lookup they share with the character.
#include "engine/movement.h"

#include <array>
#include <utility>

#include "engine/describe.h"
#include "engine/io.h"
#include "engine/npc.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

// Maps direction words to directions, finds rooms by name and runs the go and look commands. go
// refuses or moves the player, spends the move, lets the character step and prints; look steps the
// character first and then spends the move. Each function that changes a state returns a changed
// copy, so a Fault on the way leaves the caller's state as it was.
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

Room findroom(std::string_view name, const Roomlist& rooms) {
  const Room* found = rooms.find(name);
  if (found == nullptr) throw Fault("No room named " + Text(name));
  return *found;
}

Gamestate ticktimer(const Gamestate& state) {
  Gamestate next = state;
  next.timer -= 1;
  return next;
}

std::optional<Direction> parsedirection(std::string_view word) {
  for (const auto& [form, dir] : kDirectionwords) {
    if (word == form) return dir;
  }
  return std::nullopt;
}

Gamestate moveplayer(Direction dir, const Gamestate& state) {
  for (const Exit& exit : state.playerloc.exits()) {
    if (exit.first == dir) {
      Gamestate moved = state;
      // The first exit that way decides: if its room is missing, findroom throws and later exits
      // are not tried.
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
  // movenpc gets the state after the move, so its leaving and entering lines are judged against
  // the room just entered.
  Gamestate next = movenpc(io, ticktimer(moved));
  printroom(io.console, next);
  return next;
}

Gamestate look(Io& io, const Gamestate& state) {
  Gamestate next = ticktimer(movenpc(io, state));
  printroom(io.console, next);
  return next;
}

}  // namespace quellstrom::engine
