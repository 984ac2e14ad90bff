// Tests of the save and load commands against an in-memory save slot.
#include "engine/saveload.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "codec/writer.h"
#include "engine/describe.h"
#include "engine/testing.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

using testing::builtin;
using testing::faultof;
using testing::Rig;

// Runs save and load against a Rig, whose in-memory store starts out missing and is filled through
// save or set, then checks the returned state, the message of any Fault and what reached the
// console. foyerstate supplies the sample state, and its timer is the one part a caller can vary.
// Tests that hand load a state with timer 3 do so to prove that the result comes from the store
// and not from the argument.
Gamestate foyerstate(std::int64_t timer = 17) {
  const Room& foyer = builtin("Foyer");
  return Gamestate{foyer,
                   builtin("Cellar"),
                   Itemlocs({{Item::Hat, Inv{}},
                             {Item::Baby, foyer},
                             {Item::Box, builtin("Attic")},
                             {Item::Whistle, Inv{}}}),
                   Portallocs({{Portal::Orange, foyer}, {Portal::Blue, Nowhere{}}}),
                   allrooms(),
                   timer};
}

TEST(SaveTest, WritesTheSaveTextAndPrintsNothing) {
  Rig rig;
  save(rig.io, foyerstate(17));
  save(rig.io, foyerstate(16));
  // The second save must replace the first: the content is the timer 16 text alone, although both
  // calls are counted.
  EXPECT_EQ(rig.store.content(), codec::show(foyerstate(16)));
  EXPECT_EQ(rig.store.writes(), 2);
  EXPECT_TRUE(rig.console.pieces().empty());
}

TEST(LoadTest, MissingSaveIsRefusedWithoutReading) {
  Rig rig;
  // The slot is still missing, so if load went on to read it, this armed fault would escape and
  // fail the test.
  rig.store.failread("must not be read");
  const Gamestate state = foyerstate();
  EXPECT_EQ(load(rig.io, state), state);
  EXPECT_EQ(rig.console.output(), "You can't do that.\n");
}

TEST(LoadTest, RoundTripPrintsTheLoadedRoom) {
  // The name ends in a surrogate held as three bytes (ED A0 80 is U+D800), and the description
  // contains a newline and quotes; all of it must come back byte for byte.
  const Room odd("\xC3\x84rger \xED\xA0\x80", "Two\nlines \"quoted\"", {{Direction::West, "Gone"}});
  // The room list is empty although the player stands in a room with an exit to "Gone", so load
  // must not insist that names resolve. The timer's magnitude, 2^63, does not fit in a positive
  // int64_t.
  Gamestate strange{odd,        odd,
                    Itemlocs(), Portallocs({{Portal::Blue, odd}}),
                    Roomlist(), std::numeric_limits<std::int64_t>::min()};
  const Gamestate kStates[] = {foyerstate(), strange};
  for (const Gamestate& state : kStates) {
    Rig rig;
    save(rig.io, state);
    EXPECT_EQ(load(rig.io, foyerstate(3)), state);
    EXPECT_EQ(rig.console.output(), describeroom(state) + "\n");
    ASSERT_EQ(rig.console.pieces().size(), 1u);
  }
}

TEST(LoadTest, WhiteSpaceAroundTheTextIsAccepted) {
  Rig rig;
  rig.store.set(" \n\t" + codec::show(foyerstate()) + "\r\n  ");
  EXPECT_EQ(load(rig.io, foyerstate(3)), foyerstate());
}

// ---- Failures: nothing is printed ----

TEST(LoadTest, TextThatIsNotOneState) {
  const std::string good = codec::show(foyerstate());
  // The 7 is the length of Foyer with both quotes, and find stops at the first match, so just one
  // occurrence changes.
  std::string twice = good;
  // A name as a parenthesised list of characters reads in two ways.
  twice.replace(twice.find("\"Foyer\""), 7, "(['F','o','y','e','r'])");
  const struct {
    std::string text;
    std::string message;
  } kCases[] = {
      {"", "read: no parse"},
      {" \n \n", "read: no parse"},
      {good + "x", "read: no parse"},
      {good + good, "read: no parse"},
      {good.substr(0, good.size() - 1), "read: no parse"},
      {twice, "read: ambiguous parse"},
  };
  for (const auto& c : kCases) {
    Rig rig;
    rig.store.set(c.text);
    EXPECT_EQ(faultof([&] { load(rig.io, foyerstate()); }), c.message) << c.text;
    EXPECT_TRUE(rig.console.pieces().empty()) << c.text;
  }
}

TEST(SaveloadTest, StoreFaultsGoOnUnchanged) {
  Rig reading;
  // Without content exists() would be false, and load would refuse before it reached the armed
  // read.
  reading.store.set("anything");
  reading.store.failread("tarn7.savegame: hGetContents: invalid argument (invalid byte sequence)");
  EXPECT_EQ(faultof([&] { load(reading.io, foyerstate()); }),
            "tarn7.savegame: hGetContents: invalid argument (invalid byte sequence)");
  EXPECT_TRUE(reading.console.pieces().empty());

  Rig writing;
  writing.store.failwrite("tarn7.savegame: openFile: inappropriate type (Is a directory)");
  EXPECT_EQ(faultof([&] { save(writing.io, foyerstate()); }),
            "tarn7.savegame: openFile: inappropriate type (Is a directory)");
  EXPECT_TRUE(writing.console.pieces().empty());
}

}  // namespace
}  // namespace quellstrom::engine
