// Tests of the wandering character's step.
#include "engine/npc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/describe.h"
#include "engine/testing.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

using enum Direction;
using testing::builtin;
using testing::EmptyPick;
using testing::faultof;
using testing::kEmptyPicks;
using testing::Rig;
using Ranges = std::vector<std::pair<std::int64_t, std::int64_t>>;

const std::string kLeft = "That call me maybe girl has left the room.\n";
const std::string kEntered = "That call me maybe girl has entered the room.\n";

// All items in the Cellar.
Gamestate worldstate(std::string_view player, std::string_view npc) {
  // The player is never in the Cellar in these tests, so the printed rooms have no item lines.
  return testing::worldstate(player, npc, "Cellar");
}

TEST(MovenpcTest, StepsAndLines) {
  // The Foyer and the Kitchen have three exits, so their top index is 2; the Attic has two, so its
  // top is 1. In the third case the character goes from the Attic to the Cellar while the player
  // is in the Foyer, so neither line is due.
  const struct {
    const char* player;
    const char* npc;
    std::int64_t draw;
    const char* to;
    std::int64_t last;  // the top of the range asked
    std::string line;
  } kCases[] = {
      {"Foyer", "Foyer", 1, "Kitchen", 2, kLeft},
      {"Foyer", "Attic", 0, "Foyer", 1, kEntered},
      {"Foyer", "Attic", 1, "Cellar", 1, ""},
      {"Bedroom", "Kitchen", 2, "Cellar", 2, ""},
      {"Bedroom", "Kitchen", 1, "Bedroom", 2, kEntered},
  };
  for (const auto& c : kCases) {
    Rig rig({}, {c.draw});
    const Gamestate state = worldstate(c.player, c.npc);
    // Starting from a copy and changing only the character's room shows that the step leaves the
    // player, items, rooms and timer alone.
    Gamestate expected = state;
    expected.npcloc = builtin(c.to);
    const Npcstep step = movenpc(rig.io, state);
    EXPECT_EQ(step.state, expected) << c.player << " " << c.npc;
    EXPECT_EQ(step.fault, std::nullopt);
    EXPECT_EQ(rig.console.output(), c.line);
    EXPECT_EQ(rig.random.ranges(), (Ranges{{0, c.last}}));
  }
}

// A record that shares only the name with the character's room is another room.
TEST(MovenpcTest, SameNameOtherRecord) {
  const Room hall("Hall", "one", {{North, "Hall"}});
  // The player's room differs from the character's in its description alone. The rooms are
  // therefore unequal and no leaving line is printed, but the exit's name "Hall" matches the
  // player's room and gives the entering line.
  const Room copy("Hall", "two", {{North, "Hall"}});
  const Gamestate state{copy, hall, Itemlocs(), Portallocs(), Roomlist({hall}), 3};
  Rig rig({}, {0});
  EXPECT_EQ(movenpc(rig.io, state).state.npcloc, hall);
  EXPECT_EQ(rig.console.output(), kEntered);
}

TEST(MovenpcTest, ExitListedTwiceCountsTwice) {
  Gamestate state = worldstate("Foyer", "Attic");
  // Three entries make the range 0..2, and draw 2 picks the repeated Attic. Duplicates are not
  // merged, so the Attic is twice as likely as the Foyer.
  state.npcloc = Room("Yard", "", {{North, "Foyer"}, {East, "Attic"}, {East, "Attic"}});
  Rig rig({}, {2});
  EXPECT_EQ(movenpc(rig.io, state).state.npcloc, builtin("Attic"));
  EXPECT_EQ(rig.random.ranges(), (Ranges{{0, 2}}));
}

// ---- Deferred failures ----

TEST(MovenpcTest, NoExitsAwayFromThePlayerFaultsAtOnce) {
  // An empty list asks for a draw from -1..0, and neither value is a valid index: -1 gives the
  // "negative index" message, 0 the "index too large" one.
  for (const EmptyPick& c : kEmptyPicks) {
    Gamestate state = worldstate("Foyer", "Attic");
    state.npcloc = Room("Pit", "", {});
    Rig rig({}, {c.draw});
    EXPECT_EQ(faultof([&] { movenpc(rig.io, state); }), c.message);
    // The destination is looked up before the entering line could be printed, so the fault leaves
    // the console empty.
    EXPECT_TRUE(rig.console.pieces().empty());
    EXPECT_EQ(rig.random.ranges(), (Ranges{{-1, 0}}));
  }
}

TEST(MovenpcTest, NoExitsWithThePlayerFaultsWhereTheRoomIsDescribed) {
  const Room bare("Pit", "Deep.", {});
  for (const EmptyPick& c : kEmptyPicks) {
    Gamestate state = worldstate("Foyer", "Foyer");
    // Both must hold the same record, or the step would take the other branch and raise the fault
    // at once.
    state.playerloc = bare;
    state.npcloc = bare;
    Rig rig({}, {c.draw});
    const Npcstep step = movenpc(rig.io, state);
    // The fault comes back as a value, after the leaving line has gone out.
    EXPECT_EQ(step.fault, c.message);
    EXPECT_EQ(rig.console.output(), kLeft);
    EXPECT_EQ(faultof([&] { printroom(rig.console, step.state, step.fault); }), c.message);
    // The description and its blank line are printed before the fault is raised. The room has no
    // exits, so no exit lines stand between them.
    EXPECT_EQ(rig.console.output(), kLeft + "Deep.\n\n");
  }
}

TEST(MovenpcTest, MissingDestinationFaultsWhereTheRoomIsDescribed) {
  Gamestate state = worldstate("Foyer", "Foyer");
  state.rooms = Roomlist({builtin("Foyer")});
  Rig rig({}, {0});  // North, to the Dungeon, which the list lacks
  const Npcstep step = movenpc(rig.io, state);
  EXPECT_EQ(step.fault, "No room named Dungeon");
  EXPECT_EQ(rig.console.output(), kLeft);
  EXPECT_EQ(faultof([&] { printroom(rig.console, step.state, step.fault); }),
            "No room named Dungeon");
  // The three exit lines still appear, but the count of moves left does not: the fault is raised
  // between the two.
  EXPECT_EQ(rig.console.output(), kLeft + builtin("Foyer").desc() +
                                      "\n\nThere is an exit to the North.\n"
                                      "There is an exit to the East.\n"
                                      "There is an exit to the South.\n");
}

}  // namespace
}  // namespace quellstrom::engine
