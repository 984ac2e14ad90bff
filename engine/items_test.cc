// Tests of the item word, get, drop and the inventory line.
#include "engine/items.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

using testing::builtin;
using testing::Rig;
using testing::ScriptedConsole;
using Entries = std::vector<std::pair<Item, Itemloc>>;

// Checks the item words, the entries changed by get and drop, their refusals and the inventory
// line. foyerstate builds states that differ only in their item entries, and the tests of getdrop
// and printinventory start from them. The tests of getdrop compare the returned state as well as
// the printed text. kFoyercopy has the Foyer's name and exits but another description, which shows
// that entries are matched by the whole room record and not by its name.
const Room& kFoyer = builtin("Foyer");
const Room& kAttic = builtin("Attic");
// The Foyer's name and exits with another desc: not the Foyer.
const Room kFoyercopy("Foyer", "A copy.", builtin("Foyer").exits());

// The timer starts at 10, so one successful command leaves 9 and two leave 8.
Gamestate foyerstate(Entries entries) {
  return Gamestate{kFoyer,
                   kAttic,
                   Itemlocs(std::move(entries)),
                   Portallocs({{Portal::Orange, Nowhere{}}, {Portal::Blue, Nowhere{}}}),
                   allrooms(),
                   10};
}

// The misses include a longer word, a cut-off word and a word with a prefix. "Hat" misses too,
// because parseitem compares exactly and does no lower-casing of its own.
TEST(ParseitemTest, WholeLowerCaseWordsOnly) {
  const struct {
    const char* word;
    std::optional<Item> item;
  } kCases[] = {
      {"baby", Item::Baby},       {"box", Item::Box},     {"hat", Item::Hat},
      {"whistle", Item::Whistle}, {"hats", std::nullopt}, {"bo", std::nullopt},
      {"thehat", std::nullopt},   {"Hat", std::nullopt},  {"look", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(parseitem(c.word), c.item) << c.word;
}

// The doubled Baby row has two carried entries: both land in the Foyer, yet one line is printed
// and one move spent. In the Whistle row only the middle entry is in the player's room, so its
// neighbours keep their places.
TEST(GetdropTest, ChangesEveryMatchingEntryAndSpendsAMove) {
  const struct {
    const char* name;
    bool get;
    Item item;
    Entries before;
    Entries after;
    std::string line;
  } kCases[] = {
      {"get",
       true,
       Item::Hat,
       {{Item::Hat, kFoyer}, {Item::Box, kFoyer}},
       {{Item::Hat, Inv{}}, {Item::Box, kFoyer}},
       "You got the Hat\n"},
      {"drop",
       false,
       Item::Box,
       {{Item::Hat, kAttic}, {Item::Box, Inv{}}},
       {{Item::Hat, kAttic}, {Item::Box, kFoyer}},
       "You dropped the Box\n"},
      {"drop a doubled entry",
       false,
       Item::Baby,
       {{Item::Baby, Inv{}}, {Item::Hat, Inv{}}, {Item::Baby, Inv{}}},
       {{Item::Baby, kFoyer}, {Item::Hat, Inv{}}, {Item::Baby, kFoyer}},
       "You dropped the Baby\n"},
      {"get only the entry here",
       true,
       Item::Whistle,
       {{Item::Whistle, kAttic}, {Item::Whistle, kFoyer}, {Item::Whistle, kFoyercopy}},
       {{Item::Whistle, kAttic}, {Item::Whistle, Inv{}}, {Item::Whistle, kFoyercopy}},
       "You got the Whistle\n"},
  };
  for (const auto& c : kCases) {
    Rig rig;
    const Gamestate next = getdrop(rig.io, c.get, foyerstate(c.before), c.item);
    Gamestate expected = foyerstate(c.after);
    // One move per command, however many entries changed: 10 - 1 = 9.
    expected.timer = 9;
    EXPECT_EQ(next, expected) << c.name;
    EXPECT_EQ(rig.console.output(), c.line) << c.name;
  }
}

// The first row is refused before the entries are looked at. In the others the list is rebuilt
// without a change, which getdrop detects by comparing the states.
TEST(GetdropTest, RefusalsChangeNothing) {
  const struct {
    const char* name;
    bool get;
    std::optional<Item> item;
    Entries entries;
  } kCases[] = {
      {"no item word", true, std::nullopt, {{Item::Hat, kFoyer}}},
      {"already carried", true, Item::Hat, {{Item::Hat, Inv{}}}},
      {"in another room", true, Item::Hat, {{Item::Hat, kAttic}}},
      {"in a copy of this room", true, Item::Hat, {{Item::Hat, kFoyercopy}}},
      {"no entry", true, Item::Box, {{Item::Hat, kFoyer}}},
      {"drop not carried", false, Item::Hat, {{Item::Hat, kFoyer}}},
      {"drop no entry", false, Item::Box, {{Item::Hat, Inv{}}}},
      {"drop empty list", false, Item::Box, {}},
  };
  for (const auto& c : kCases) {
    Rig rig;
    const Gamestate state = foyerstate(c.entries);
    EXPECT_EQ(getdrop(rig.io, c.get, state, c.item), state) << c.name;
    EXPECT_EQ(rig.console.output(), "You can't do that.\n") << c.name;
  }
}

// The second call takes the state returned by the first, so the timer goes 10, 9, 8. Both calls
// share one Rig, whose console gathers both lines.
TEST(GetdropTest, DropThenGetInTheSameRoom) {
  Rig rig;
  const Gamestate dropped = getdrop(rig.io, false, foyerstate({{Item::Hat, Inv{}}}), Item::Hat);
  const Gamestate got = getdrop(rig.io, true, dropped, Item::Hat);
  EXPECT_EQ(got.itemlocs, Itemlocs({{Item::Hat, Inv{}}}));
  EXPECT_EQ(got.timer, 8);
  EXPECT_EQ(rig.console.output(), "You dropped the Hat\nYou got the Hat\n");
}

// Each name is followed by a blank, so the line ends in a blank before the newline even when
// nothing is carried.
TEST(InventoryTest, CarriedEntriesInListOrder) {
  const struct {
    Entries entries;
    std::string line;
  } kCases[] = {
      {{{Item::Hat, Inv{}}, {Item::Baby, kFoyer}, {Item::Box, Inv{}}}, "INVENTORY: Hat Box \n"},
      {{{Item::Hat, kFoyer}}, "INVENTORY: \n"},
      {{}, "INVENTORY: \n"},
      {{{Item::Box, Inv{}}, {Item::Box, Inv{}}}, "INVENTORY: Box Box \n"},
  };
  for (const auto& c : kCases) {
    ScriptedConsole console;
    printinventory(console, foyerstate(c.entries));
    EXPECT_EQ(console.output(), c.line);
  }
}

}  // namespace
}  // namespace quellstrom::engine
