// Tests of the warp command.
#include "engine/warp.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/describe.h"
#include "engine/testing.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

using testing::builtin;
using testing::EmptyPick;
using testing::faultof;
using testing::kEmptyPicks;
using testing::Rig;
using Ranges = std::vector<std::pair<std::int64_t, std::int64_t>>;

// All items in the Cellar.
Gamestate worldstate(std::string_view player, std::string_view npc) {
  // The Whistle lies in the Cellar too, so each test below puts its own list in itemlocs.
  return testing::worldstate(player, npc, "Cellar");
}

TEST(WarpTest, NeedsACarriedWhistle) {
  const Room& cellar = builtin("Cellar");
  // In turn: a Whistle that is there but not carried, other items carried with no Whistle entry,
  // and no entries at all.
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
    EXPECT_TRUE(rig.random.ranges().empty());
  }
}

TEST(WarpTest, MovesToADrawnRoomAndNothingElse) {
  const Room& cellar = builtin("Cellar");
  // A draw is an index into the room list, so 2 is Kitchen and 5 is Bedroom. In the last case a
  // Whistle in the Cellar comes before the carried one, and the search must go on past it.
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
    // Starting from a full copy makes the comparison cover the timer, character, items and portals
    // as well.
    Gamestate expected = state;
    expected.playerloc = builtin(c.to);
    Rig rig({}, {c.draw});
    EXPECT_EQ(warp(rig.io, state), expected);
    EXPECT_EQ(rig.console.output(), describeroom(expected) + "\n");
    // Six rooms give one request with inclusive bounds 0 and 5.
    EXPECT_EQ(rig.random.ranges(), (Ranges{{0, 5}}));
  }
}

TEST(WarpTest, NoRoomsFaultsBeforeTheDescription) {
  for (const EmptyPick& c : kEmptyPicks) {
    Gamestate state = worldstate("Foyer", "Attic");
    state.itemlocs = Itemlocs({{Item::Whistle, Inv{}}});
    state.rooms = Roomlist();
    Rig rig({}, {c.draw});
    EXPECT_EQ(faultof([&] { warp(rig.io, state); }), c.message);
    // Checks the pieces, not the output, so that even a put of empty text would fail.
    EXPECT_TRUE(rig.console.pieces().empty());
    EXPECT_EQ(rig.random.ranges(), (Ranges{{-1, 0}}));
  }
}

}  // namespace
}  // namespace quellstrom::engine
