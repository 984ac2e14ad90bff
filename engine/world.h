// The built-in world and every fixed text the console shows.
#ifndef QUELLSTROM_ENGINE_WORLD_H_
#define QUELLSTROM_ENGINE_WORLD_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "types/types.h"

namespace quellstrom::engine {

class Console;

// The moves of a new game.
inline constexpr std::int64_t kStartMoves = 25;

// The six built-in rooms in their order (Foyer, Dungeon, Kitchen, Attic, Cellar,
// Bedroom); built on first use and shared for the run.
const Roomlist& allrooms();

// Hat, Baby, Box, Whistle: the order in which a new game places the items.
std::span<const Item> allitems();

// The wandering character's name.
std::string_view npcname();

// The 13 lines of the help text, without line feeds.
std::span<const std::string_view> helptext();

// The nine lines of the title banner, without line feeds.
std::span<const std::string_view> titlebanner();

// Each prints its text as one piece: the refusal line, the prompt (no line end), the
// three endings, the welcome text with its extra empty line, the banner's nine lines and
// the help text's 13, each of those with its line feed.
void cantdo(Console& console);
void prompt(Console& console);
void wintext(Console& console);
void quittext(Console& console);
void outoftimetext(Console& console);
void welcometext(Console& console);
void titlebanner(Console& console);
void printhelp(Console& console);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_WORLD_H_
