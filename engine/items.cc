// The get, drop and inventory commands.
#include "engine/items.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/io.h"
#include "engine/steps.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

constexpr std::array<std::pair<std::string_view, Item>, 4> kItemwords = {{
    {"baby", Item::Baby},
    {"box", Item::Box},
    {"hat", Item::Hat},
    {"whistle", Item::Whistle},
}};

}  // namespace

std::optional<Item> parseitem(std::string_view word) {
  for (const auto& [form, item] : kItemwords) {
    if (word == form) return item;
  }
  return std::nullopt;
}

Gamestate getdrop(Io& io, bool get, const Gamestate& state, std::optional<Item> item) {
  if (!item) {
    cantdo(io.console);
    return state;
  }
  const Itemloc here = state.playerloc;
  // Get and drop are the same change with the two places swapped, so the loop below needs no case
  // of its own for either.
  const Itemloc from = get ? here : Itemloc(Inv{});
  const Itemloc to = get ? Itemloc(Inv{}) : here;
  std::vector<std::pair<Item, Itemloc>> entries;
  entries.reserve(state.itemlocs.size());
  for (const auto& entry : state.itemlocs) {
    if (entry.first == *item && entry.second == from) {
      entries.emplace_back(entry.first, to);
    } else {
      entries.push_back(entry);
    }
  }
  Gamestate next = state;
  next.itemlocs = Itemlocs(std::move(entries));
  // Comparing whole states tells whether any entry moved. With the player in the Hall and the Baby
  // in the Den, get finds no entry at `from`, the rebuilt list equals the old one, and the refusal
  // costs no move.
  if (next == state) {
    cantdo(io.console);
    return state;
  }
  io.console.put((get ? "You got the " : "You dropped the ") + Text(show(*item)) + "\n");
  return ticktimer(next);
}

void printinventory(Console& console, const Gamestate& state) {
  // The line is collected first and put once. With nothing carried it is still printed, as the
  // heading and a line feed.
  Text out = "INVENTORY: ";
  for (const auto& [item, place] : state.itemlocs) {
    if (place == Itemloc(Inv{})) {
      out += show(item);
      out += ' ';
    }
  }
  out += '\n';
  console.put(out);
}

}  // namespace quellstrom::engine
