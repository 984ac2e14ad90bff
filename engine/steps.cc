// The room lookup and the spent move.
#include "engine/steps.h"

#include "types/fault.h"

namespace quellstrom::engine {

// Gives commands their lookup and move count as functions that return new values, so the caller's
// room list and state stay untouched.
std::string noroommessage(std::string_view name) { return "No room named " + Text(name); }

Room findroom(std::string_view name, const Roomlist& rooms) {
  const Room* found = rooms.find(name);
  if (found == nullptr) throw Fault(noroommessage(name));
  return *found;
}

Gamestate ticktimer(const Gamestate& state) {
  Gamestate next = state;
  // Not clamped here: 0 becomes -1.
  next.timer -= 1;
  return next;
}

}  // namespace quellstrom::engine
