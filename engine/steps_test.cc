// Tests of the room lookup and the spent move.
#include "engine/steps.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

using testing::faultof;

// Pins name matching as exact and case-sensitive with the first duplicate winning, the fault
// message built from the sought name, and a timer step that leaves the rest of the state alone.
TEST(FindroomTest, FirstExactMatchInListOrder) {
  const Room first("A", "first", {});
  const Room second("A", "second", {});
  const Roomlist rooms({Room("B", "", {}), first, second});
  EXPECT_EQ(findroom("A", rooms).desc(), "first");
  EXPECT_EQ(findroom("B", rooms).name(), "B");
}

// Exits hold names, not rooms, so a misspelled target would show only on lookup.
TEST(FindroomTest, EveryBuiltinExitIsFound) {
  for (const Room& room : allrooms()) {
    for (const Exit& exit : room.exits())
      EXPECT_EQ(findroom(exit.second, allrooms()).name(), exit.second);
  }
}

// Near misses: wrong case, a trailing blank, a prefix and the empty name, each echoed unaltered in
// the message.
TEST(FindroomTest, NoMatchIsAFaultNamingTheRoom) {
  const struct {
    std::string name;
    std::string message;
  } kCases[] = {
      {"foyer", "No room named foyer"},
      {"Foyer ", "No room named Foyer "},
      {"Foy", "No room named Foy"},
      {"", "No room named "},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(faultof([&] { findroom(c.name, allrooms()); }), c.message);
  }
  EXPECT_EQ(faultof([] { findroom("Foyer", Roomlist()); }), "No room named Foyer");
}

TEST(TicktimerTest, OnlyTheTimerChanges) {
  const Gamestate state = testing::worldstate("Kitchen", "Attic", "Bedroom", 5);
  Gamestate expected = state;
  expected.timer = 4;
  EXPECT_EQ(ticktimer(state), expected);
}

}  // namespace
}  // namespace quellstrom::engine
