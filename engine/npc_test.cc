// Tests of the wandering character's step and of warp.
#include "engine/npc.h"

#include <gtest/gtest.h>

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
using testing::faultof;
using testing::Rig;
using Ranges = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Checks the character's step and the warp with scripted draws, which fix each random choice
// beforehand. The Rig hands out the draws, records the ranges asked for and gathers the printed
// text. The failure tests check when a Fault is raised, inside the command or only when printroom
// uses the stored room, and what was printed before it. kEmptyPicks gives those with an empty list
// both possible draws.
const std::string kLeft = "That call me maybe girl has left the room.\n";
const std::string kEntered = "That call me maybe girl has entered the room.\n";

// All items in the Cellar.
Gamestate worldstate(std::string_view player, std::string_view npc) {
  return testing::worldstate(player, npc, "Cellar");
}

TEST(MovenpcTest, StepsAndLines) {
  // A draw is a position in the character's exit list. The Foyer has three exits, so the range is
  // 0 to 2, and draw 1 takes the second, to the Kitchen. The last two rows differ only in the
  // draw: the entering line appears when the exit names the player's room.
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
    // Only npcloc may differ: the step itself spends no move.
    Gamestate expected = state;
    expected.npcloc = builtin(c.to);
    EXPECT_EQ(movenpc(rig.io, state), expected) << c.player << " " << c.npc;
    EXPECT_EQ(rig.console.output(), c.line);
    EXPECT_EQ(rig.random.ranges(), (Ranges{{0, c.last}}));
  }
}

// A record that shares only the name with the character's room is another room.
TEST(MovenpcTest, SameNameOtherRecord) {
  // The descriptions differ, so the two records are unequal and no leaving line is due. The
  // entering line goes by name alone, and the exit's "Hall" is also the name of the player's room.
  const Room hall("Hall", "one", {{North, "Hall"}});
  const Room copy("Hall", "two", {{North, "Hall"}});
  const Gamestate state{copy, hall, Itemlocs(), Portallocs(), Roomlist({hall}), 3};
  Rig rig({}, {0});
  EXPECT_EQ(movenpc(rig.io, state).npcloc, hall);
  EXPECT_EQ(rig.console.output(), kEntered);
}

TEST(MovenpcTest, ExitListedTwiceCountsTwice) {
  Gamestate state = worldstate("Foyer", "Attic");
  // Three entries give the range 0 to 2 although they name only two rooms, so the Attic is twice
  // as likely as the Foyer.
  state.npcloc = Room("Yard", "", {{North, "Foyer"}, {East, "Attic"}, {East, "Attic"}});
  Rig rig({}, {2});
  EXPECT_EQ(movenpc(rig.io, state).npcloc, builtin("Attic"));
  EXPECT_EQ(rig.random.ranges(), (Ranges{{0, 2}}));
}

// ---- Pending failures ----

// The two draws a pick from an empty list can make, and the fault each raises where the
// drawn element is used.
struct EmptyPick {
  std::int64_t draw;
  std::string message;
};
// For an empty list the range asked for is -1 to 0, so either value can come out and each has its
// own message.
const EmptyPick kEmptyPicks[] = {{-1, "(!!): negative index\n"}, {0, "(!!): index too large\n"}};

TEST(MovenpcTest, NoExitsAwayFromThePlayerFaultsAtOnce) {
  for (const EmptyPick& c : kEmptyPicks) {
    Gamestate state = worldstate("Foyer", "Attic");
    state.npcloc = Room("Pit", "", {});
    Rig rig({}, {c.draw});
    // Away from the player, the step must read the destination's name to decide on the entering
    // line, so the Fault cannot wait.
    EXPECT_EQ(faultof([&] { movenpc(rig.io, state); }), c.message);
    EXPECT_TRUE(rig.console.pieces().empty());
    EXPECT_EQ(rig.random.ranges(), (Ranges{{-1, 0}}));
  }
}

// With both in the same room, the leaving line needs no destination. movenpc therefore returns
// normally, with the fault kept in npcloc.
TEST(MovenpcTest, NoExitsWithThePlayerFaultsWhereTheRoomIsDescribed) {
  const Room bare("Pit", "Deep.", {});
  for (const EmptyPick& c : kEmptyPicks) {
    Gamestate state = worldstate("Foyer", "Foyer");
    state.playerloc = bare;
    state.npcloc = bare;
    Rig rig({}, {c.draw});
    const Gamestate next = movenpc(rig.io, state);
    EXPECT_EQ(rig.console.output(), kLeft);
    EXPECT_EQ(faultof([&] { printroom(rig.console, next); }), c.message);
    // The description is already out when the failed room is used, so the text stops after it.
    EXPECT_EQ(rig.console.output(), kLeft + "Deep.\n\n");
  }
}

TEST(MovenpcTest, MissingDestinationFaultsWhereTheRoomIsDescribed) {
  Gamestate state = worldstate("Foyer", "Foyer");
  // The list lacks the Dungeon. The Fault from findroom is caught in movenpc and kept as a failed
  // room.
  state.rooms = Roomlist({builtin("Foyer")});
  Rig rig({}, {0});  // North, to the Dungeon, which the list lacks
  const Gamestate next = movenpc(rig.io, state);
  EXPECT_EQ(rig.console.output(), kLeft);
  EXPECT_EQ(faultof([&] { printroom(rig.console, next); }), "No room named Dungeon");
  // The exits are still printed, since showing them does not touch the character's room. The
  // moves-left line is never reached.
  EXPECT_EQ(rig.console.output(), kLeft + builtin("Foyer").desc() +
                                      "\n\nThere is an exit to the North.\n"
                                      "There is an exit to the East.\n"
                                      "There is an exit to the South.\n");
}

// ---- warp ----

TEST(WarpTest, NeedsACarriedWhistle) {
  const Room& cellar = builtin("Cellar");
  // A Whistle lying in the Cellar does not help, and neither do other carried items or an empty
  // list.
  const Itemlocs kRefused[] = {
      Itemlocs({{Item::Whistle, cellar}, {Item::Hat, Inv{}}}),
      Itemlocs({{Item::Hat, Inv{}}, {Item::Box, Inv{}}}),
      Itemlocs(),
  };
  for (const Itemlocs& items : kRefused) {
    Gamestate state = worldstate("Foyer", "Attic");
    state.itemlocs = items;
    Rig rig;
    EXPECT_EQ(warp(rig.io, state), state);
    EXPECT_EQ(rig.console.output(), "You can't do that.\n");
    // The refusal comes before the draw.
    EXPECT_TRUE(rig.random.ranges().empty());
  }
}

TEST(WarpTest, MovesToADrawnRoomAndNothingElse) {
  const Room& cellar = builtin("Cellar");
  // Draws are positions in the room list, whose six rooms give the range 0 to 5. In the last row
  // one Whistle lies in the Cellar and the other is carried, which is enough.
  const struct {
    Itemlocs items;
    std::int64_t draw;
    const char* to;
  } kCases[] = {
      {Itemlocs({{Item::Whistle, Inv{}}}), 2, "Kitchen"},
      {Itemlocs({{Item::Whistle, Inv{}}}), 0, "Foyer"},  // the room the player is in
      {Itemlocs({{Item::Whistle, cellar}, {Item::Whistle, Inv{}}}), 5, "Bedroom"},
  };
  for (const auto& c : kCases) {
    Gamestate state = worldstate("Foyer", "Attic");
    state.itemlocs = c.items;
    // The timer is copied unchanged, because a warp is free. Drawing the player's own room is no
    // refusal, unlike in go.
    Gamestate expected = state;
    expected.playerloc = builtin(c.to);
    Rig rig({}, {c.draw});
    EXPECT_EQ(warp(rig.io, state), expected);
    EXPECT_EQ(rig.console.output(), describeroom(expected) + "\n");
    EXPECT_EQ(rig.random.ranges(), (Ranges{{0, 5}}));
  }
}

TEST(WarpTest, NoRoomsFaultsBeforeTheDescription) {
  for (const EmptyPick& c : kEmptyPicks) {
    Gamestate state = worldstate("Foyer", "Attic");
    state.itemlocs = Itemlocs({{Item::Whistle, Inv{}}});
    state.rooms = Roomlist();
    Rig rig({}, {c.draw});
    // warp stores the failed room as the player's and prints it at once. The description needs
    // that room first, so the Fault leaves no output behind.
    EXPECT_EQ(faultof([&] { warp(rig.io, state); }), c.message);
    EXPECT_TRUE(rig.console.pieces().empty());
    EXPECT_EQ(rig.random.ranges(), (Ranges{{-1, 0}}));
  }
}

}  // namespace
}  // namespace quellstrom::engine
