// Picking up, dropping and listing the items.
#ifndef QUELLSTROM_ENGINE_ITEMS_H_
#define QUELLSTROM_ENGINE_ITEMS_H_

#include <optional>
#include <string_view>

#include "types/types.h"

namespace quellstrom::engine {

class Console;
struct Io;

// The item that the lower-cased `word` names exactly ("baby", "box", "hat", "whistle").
std::optional<Item> parseitem(std::string_view word);

// Get (`get` true) or drop `item`: every entry of the item that lies in the player's
// room (get) or is carried (drop) changes place. Prints the confirmation and spends a
// move when anything changed, else prints the refusal. Returns the next state.
Gamestate getdrop(Io& io, bool get, const Gamestate& state, std::optional<Item> item);

// Prints "INVENTORY: " and each carried entry's name followed by a blank, in list order.
void printinventory(Console& console, const Gamestate& state);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_ITEMS_H_
