// The steps on a state that several commands share: a room looked up by name, a move spent.
#ifndef QUELLSTROM_ENGINE_STEPS_H_
#define QUELLSTROM_ENGINE_STEPS_H_

#include <string>
#include <string_view>

#include "types/types.h"

namespace quellstrom::engine {

// The message of the fault of a name that no room has: "No room named " + name.
std::string noroommessage(std::string_view name);

// The first room of `rooms`, in list order, whose name is exactly `name`. Raises
// Fault(noroommessage(name)) when there is none.
Room findroom(std::string_view name, const Roomlist& rooms);

// `state` with one move less.
Gamestate ticktimer(const Gamestate& state);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_STEPS_H_
