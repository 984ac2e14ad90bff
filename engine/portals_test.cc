// Tests of making portals and stepping through them.
#include "engine/portals.h"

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
using testing::faultof;
using testing::Rig;
using Entries = std::vector<std::pair<Portal, Portalloc>>;

// Drives makeportal and useportal from a state with the player in the Foyer, varying the portal
// list from case to case. Each case gets its own Rig, whose console records the output, so both
// the returned state and the printed text are checked. The order of the entries in a list is part
// of the case, since the destination depends on it.
const Room& kFoyer = builtin("Foyer");
const Room& kKitchen = builtin("Kitchen");
const Room& kCellar = builtin("Cellar");

// The last field is the number of moves left, which shows up as "You have 12 moves left." in the
// expected room text.
Gamestate foyerstate(Entries entries) {
  return Gamestate{kFoyer,
                   builtin("Attic"),
                   Itemlocs({{Item::Hat, kCellar}}),
                   Portallocs(std::move(entries)),
                   allrooms(),
                   12};
}

TEST(MakeportalTest, PlacesEveryEntryOfTheColourHere) {
  const struct {
    Portal colour;
    Entries before;
    Entries after;
    std::string line;
  } kCases[] = {
      {Portal::Blue,
       {{Portal::Orange, Nowhere{}}, {Portal::Blue, Nowhere{}}},
       {{Portal::Orange, Nowhere{}}, {Portal::Blue, kFoyer}},
       "You made the Blue portal.\n"},
      {Portal::Orange,
       {{Portal::Orange, kKitchen}, {Portal::Blue, kFoyer}},
       {{Portal::Orange, kFoyer}, {Portal::Blue, kFoyer}},
       "You made the Orange portal.\n"},
      {Portal::Blue,
       {{Portal::Blue, kKitchen}, {Portal::Orange, Nowhere{}}, {Portal::Blue, kCellar}},
       {{Portal::Blue, kFoyer}, {Portal::Orange, Nowhere{}}, {Portal::Blue, kFoyer}},
       "You made the Blue portal.\n"},
      {Portal::Blue, {}, {}, "You made the Blue portal.\n"},
  };
  for (const auto& c : kCases) {
    Rig rig;
    // Comparing whole states also shows that nothing but the portal list changed. The third case
    // has two Blue entries, and both must move.
    EXPECT_EQ(makeportal(rig.io, c.colour, foyerstate(c.before)), foyerstate(c.after));
    EXPECT_EQ(rig.console.output(), c.line);
  }
}

// With both portals in the Foyer the match is index 0 and the destination index 1, again the
// Foyer: the step is allowed and prints the room. A single entry elsewhere is an ordinary refusal,
// because the search for a portal here fails before the length of the list matters.
TEST(UseportalTest, ToTheFirstOtherPlace) {
  const struct {
    const char* name;
    Entries entries;
    const Room* to;  // null: refused
  } kCases[] = {
      {"no portal", {{Portal::Orange, Nowhere{}}, {Portal::Blue, Nowhere{}}}, nullptr},
      {"other not made", {{Portal::Orange, Nowhere{}}, {Portal::Blue, kFoyer}}, nullptr},
      {"both elsewhere", {{Portal::Orange, kCellar}, {Portal::Blue, kKitchen}}, nullptr},
      {"orange here", {{Portal::Orange, kFoyer}, {Portal::Blue, kKitchen}}, &kKitchen},
      {"blue here", {{Portal::Orange, kCellar}, {Portal::Blue, kFoyer}}, &kCellar},
      {"both here", {{Portal::Orange, kFoyer}, {Portal::Blue, kFoyer}}, &kFoyer},
      {"three entries",
       {{Portal::Blue, kCellar}, {Portal::Orange, kFoyer}, {Portal::Blue, kKitchen}},
       &kCellar},
      {"one entry elsewhere", {{Portal::Blue, kKitchen}}, nullptr},
  };
  for (const auto& c : kCases) {
    Rig rig;
    const Gamestate state = foyerstate(c.entries);
    const Gamestate next = useportal(rig.io, state);
    Gamestate expected = state;
    if (c.to != nullptr) expected.playerloc = *c.to;
    EXPECT_EQ(next, expected) << c.name;
    EXPECT_EQ(rig.console.output(),
              c.to == nullptr ? "You can't do that.\n" : describeroom(expected) + "\n")
        << c.name;
    // Neither a step nor a refusal may draw a random number.
    EXPECT_TRUE(rig.random.ranges().empty());
  }
}

// The stored record is used as it stands, not looked up by its name.
TEST(UseportalTest, ArrivesInTheStoredCopy) {
  // Shares its name with the built-in Kitchen but has another description, so the text printed
  // below tells which of the two was used.
  const Room copy("Kitchen", "A stale copy.", {});
  Rig rig;
  const Gamestate next =
      useportal(rig.io, foyerstate({{Portal::Orange, kFoyer}, {Portal::Blue, copy}}));
  EXPECT_EQ(next.playerloc, copy);
  EXPECT_EQ(rig.console.output(),
            "A stale copy.\n\nThe Blue portal is here.\n\nYou have 12 moves left.\n");
}

TEST(UseportalTest, ThereAndBack) {
  Rig rig;
  const Gamestate there =
      useportal(rig.io, foyerstate({{Portal::Orange, kKitchen}, {Portal::Blue, kFoyer}}));
  EXPECT_EQ(there.playerloc, kKitchen);
  // The way out matched Blue at index 1 and led to index 0; the way back matches Orange at index 0
  // and leads to index 1.
  EXPECT_EQ(useportal(rig.io, there).playerloc, kFoyer);
}

TEST(UseportalTest, OneEntryHereIsAFaultBeforeAnyOutput) {
  Rig rig;
  // The player stands at the only entry, so no other place is left to go to and the fault comes
  // before anything is printed.
  EXPECT_EQ(faultof([&] {
              useportal(rig.io, foyerstate({{Portal::Blue, kFoyer}}));
            }),
            "head: empty list");
  EXPECT_TRUE(rig.console.pieces().empty());
}

}  // namespace
}  // namespace quellstrom::engine
