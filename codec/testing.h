// Shared fixtures of the codec's tests: the worked example of a whole state and its text.
#ifndef QUELLSTROM_CODEC_TESTING_H_
#define QUELLSTROM_CODEC_TESTING_H_

#include <cstdint>
#include <ostream>
#include <string_view>

#include "codec/writer.h"
#include "types/types.h"
#include "types/utf8.h"

namespace quellstrom {

// Failure messages show values as save text. In the namespace of the types, where the
// test framework looks for them.
inline void PrintTo(const Room& room, std::ostream* os) { *os << codec::show(room); }
inline void PrintTo(const Gamestate& state, std::ostream* os) { *os << codec::show(state); }

}  // namespace quellstrom

namespace quellstrom::codec::testing {

// A text from code points, surrogates encoded like any other.
inline Text utf8(std::u32string_view codes) {
  Text out;
  for (char32_t c : codes) encode(c, out);
  return out;
}

// A room whose one exit leads back into itself, and its record form.
inline const Room kHall("Hall", "Dim.", {{Direction::North, "Hall"}});
inline constexpr std::string_view kHallText =
    R"(Room {name = "Hall", desc = "Dim.", exits = [(North,"Hall")]})";

// The worked example: the player and the character in the Hall, the Hat carried and the
// Box in the Hall, the Orange portal not placed and the Blue one in the Hall.
inline Gamestate workedexample(std::int64_t timer = 7) {
  return Gamestate{kHall,
                   kHall,
                   Itemlocs({{Item::Hat, Inv{}}, {Item::Box, kHall}}),
                   Portallocs({{Portal::Orange, Nowhere{}}, {Portal::Blue, kHall}}),
                   Roomlist({kHall}),
                   timer};
}

// The save text of workedexample(), 457 characters, written out by hand.
inline constexpr std::string_view kWorkedexample =
    R"(Gamestate {playerloc = Room {name = "Hall", desc = "Dim.", exits = [(North,"Hall")]}, )"
    R"(npcloc = Room {name = "Hall", desc = "Dim.", exits = [(North,"Hall")]}, )"
    R"(itemlocs = [(Hat,Inv),(Box,Itemloc (Room {name = "Hall", desc = "Dim.", )"
    R"(exits = [(North,"Hall")]}))], portallocs = [(Orange,Nowhere),(Blue,Portalloc )"
    R"((Room {name = "Hall", desc = "Dim.", exits = [(North,"Hall")]}))], )"
    R"(rooms = [Room {name = "Hall", desc = "Dim.", exits = [(North,"Hall")]}], timer = 7})";

}  // namespace quellstrom::codec::testing

#endif  // QUELLSTROM_CODEC_TESTING_H_
