// The room description, built in the order the player reads it.
#include "engine/describe.h"

#include <charconv>

#include "engine/io.h"
#include "types/fault.h"

namespace quellstrom::engine {

void describeroom(const Gamestate& state, const std::optional<std::string>& npcfault, Text& out) {
  const Room& here = state.playerloc;
  out += here.desc();
  out += "\n\n";
  // The player's room is wrapped once, so each entry is compared as a whole place. An entry
  // holding Inv is a different alternative and can't match.
  const Itemloc itemhere = here;
  for (const auto& [item, place] : state.itemlocs) {
    if (place == itemhere) {
      out += "The ";
      out += show(item);
      out += " is here.\n";
    }
  }
  for (const Exit& exit : here.exits()) {
    out += "There is an exit to the ";
    out += show(exit.first);
    out += ".\n";
  }
  const Portalloc portalhere = here;
  for (const auto& [portal, place] : state.portallocs) {
    if (place == portalhere) {
      out += "The ";
      out += show(portal);
      out += " portal is here.\n";
    }
  }
  // Must stay after the portal lines and before the character line: callers rely on `out` already
  // holding everything above this point.
  if (npcfault) throw Fault(*npcfault);
  // A fixed line, not built from npcname.
  if (here == state.npcloc) out += "That call me maybe girl is here.\n";
  out += "\nYou have ";
  char digits[24];  // 20 characters hold any 64-bit value with its sign
  // to_chars writes no terminating NUL, so the append takes the range up to the returned end.
  out.append(digits, std::to_chars(digits, digits + sizeof digits, state.timer).ptr);
  out += " moves left.";
}

Text describeroom(const Gamestate& state) {
  Text out;
  describeroom(state, std::nullopt, out);
  return out;
}

void printroom(Console& console, const Gamestate& state,
               const std::optional<std::string>& npcfault) {
  Text out;
  try {
    describeroom(state, npcfault, out);
  } catch (const Fault&) {
    // Shows the part built before the fault; the rethrow then passes on the same exception. No
    // line feed is added on this path.
    if (!out.empty()) console.put(out);
    throw;
  }
  out += '\n';
  console.put(out);
}

}  // namespace quellstrom::engine
