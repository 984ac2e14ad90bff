// Tests of the room description and its printing.
#include "engine/describe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/testing.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

using testing::builtin;
using testing::faultof;
using testing::ScriptedConsole;

// The exit order matters: descriptions list exits as stored, and the tests below expect North
// before East.
const Room kHall("Hall", "Dim.", {{Direction::North, "Loft"}, {Direction::East, "Den"}});
const Room kLoft("Loft", "Up.", {{Direction::South, "Hall"}});

// The player in the Hall with nothing else there.
Gamestate hallstate(std::int64_t timer = 7) {
  // One item is carried and one is elsewhere, one portal is not placed and one is elsewhere, and
  // the character is in the Loft. The description therefore has only the exits and the moves line,
  // and a test adds just what it wants to see.
  return Gamestate{kHall,
                   kLoft,
                   Itemlocs({{Item::Hat, Inv{}}, {Item::Box, kLoft}}),
                   Portallocs({{Portal::Orange, Nowhere{}}, {Portal::Blue, kLoft}}),
                   Roomlist({kHall, kLoft}),
                   timer};
}

TEST(DescribeTest, EveryPieceInOrder) {
  const Room& foyer = builtin("Foyer");
  // Each kind of line appears at least once. Baby and the Orange portal are listed but have no
  // room, so they must leave no trace in the text.
  const Gamestate state{foyer,
                        foyer,
                        Itemlocs({{Item::Hat, foyer}, {Item::Baby, Inv{}}}),
                        Portallocs({{Portal::Orange, Nowhere{}}, {Portal::Blue, foyer}}),
                        allrooms(),
                        24};
  EXPECT_EQ(describeroom(state), foyer.desc() +
                                     "\n\n"
                                     "The Hat is here.\n"
                                     "There is an exit to the North.\n"
                                     "There is an exit to the East.\n"
                                     "There is an exit to the South.\n"
                                     "The Blue portal is here.\n"
                                     "That call me maybe girl is here.\n"
                                     "\n"
                                     "You have 24 moves left.");
}

TEST(DescribeTest, MovesLeftLine) {
  // The wording doesn't change with the number: 1 still gives "moves". The two limits are the
  // longest values the digit buffer has to take.
  const struct {
    std::int64_t timer;
    std::string line;
  } kCases[] = {
      {1, "You have 1 moves left."},
      {0, "You have 0 moves left."},
      {-3, "You have -3 moves left."},
      {std::numeric_limits<std::int64_t>::min(), "You have -9223372036854775808 moves left."},
      {std::numeric_limits<std::int64_t>::max(), "You have 9223372036854775807 moves left."},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(describeroom(hallstate(c.timer)),
              "Dim.\n\nThere is an exit to the North.\nThere is an exit to the East.\n\n" + c.line)
        << c.timer;
  }
}

// Presence is structural equality with the player's record, not a name match.
TEST(DescribeTest, CopiesThatDifferInAnyFieldAreElsewhere) {
  // Each copy differs in one field only: a trailing space in the desc, the order of the same two
  // exits, and the case of the name. A comparison by name would wrongly accept the first two.
  const Room kCopies[] = {
      Room("Hall", "Dim. ", kHall.exits()),
      Room("Hall", "Dim.", {{Direction::East, "Den"}, {Direction::North, "Loft"}}),
      Room("hall", "Dim.", kHall.exits()),
  };
  for (const Room& copy : kCopies) {
    Gamestate state = hallstate();
    // The copy is used for the character, an item and a portal at once, so a loose comparison in
    // any of the three checks would add a line to the expected text.
    state.npcloc = copy;
    state.itemlocs = Itemlocs({{Item::Hat, copy}});
    state.portallocs = Portallocs({{Portal::Blue, copy}});
    EXPECT_EQ(describeroom(state),
              "Dim.\n\nThere is an exit to the North.\nThere is an exit to the East.\n\n"
              "You have 7 moves left.");
  }
}

TEST(DescribeTest, DuplicatesGiveDuplicateLinesInListOrder) {
  // Both exits are identical, direction and target alike, and still give two lines, as nothing
  // merges equal entries.
  const Room twice("Hall", "Dim.", {{Direction::West, "Loft"}, {Direction::West, "Loft"}});
  // The carried Hat sits between the two Boxes, so the loop has to skip an entry and go on to find
  // the second match.
  const Gamestate state{twice,
                        kLoft,
                        Itemlocs({{Item::Box, twice}, {Item::Hat, Inv{}}, {Item::Box, twice}}),
                        Portallocs({{Portal::Orange, twice}, {Portal::Blue, twice}}),
                        Roomlist({twice}),
                        3};
  EXPECT_EQ(describeroom(state),
            "Dim.\n\n"
            "The Box is here.\n"
            "The Box is here.\n"
            "There is an exit to the West.\n"
            "There is an exit to the West.\n"
            "The Orange portal is here.\n"
            "The Blue portal is here.\n"
            "\nYou have 3 moves left.");
}

TEST(DescribeTest, BareRoomsAndTheirDescriptions) {
  const struct {
    std::string desc;
    std::string text;
  } kCases[] = {
      {"Bare.", "Bare.\n\n\nYou have 2 moves left."},
      {"Ends with a line feed.\n", "Ends with a line feed.\n\n\n\nYou have 2 moves left."},
      {"", "\n\n\nYou have 2 moves left."},
  };
  for (const auto& c : kCases) {
    const Room bare("Cell", c.desc, {});
    const Gamestate state{bare, kLoft, Itemlocs(), Portallocs(), Roomlist(), 2};
    EXPECT_EQ(describeroom(state), c.text);
  }
}

TEST(DescribeTest, PrintroomAddsOneLineFeedInOnePiece) {
  ScriptedConsole console;
  printroom(console, hallstate());
  // Counting pieces proves what the output alone can't: the final line feed is joined to the
  // description before printing, not sent as a second write.
  ASSERT_EQ(console.pieces().size(), 1u);
  EXPECT_EQ(console.output(),
            "Dim.\n\nThere is an exit to the North.\nThere is an exit to the East.\n\n"
            "You have 7 moves left.\n");
}

// ---- Deferred failures ----

TEST(DescribeTest, TheCharactersFaultShowsAtTheCharacterLine) {
  Gamestate state = hallstate();
  // An item and a portal are put in the player's room so that the prefix covers every section
  // ahead of the character line. The character stays in the Loft, which shows that the fault is
  // raised whether or not that line would have been printed.
  state.itemlocs = Itemlocs({{Item::Hat, kHall}});
  state.portallocs = Portallocs({{Portal::Blue, kHall}});
  const std::optional<std::string> fault = "No room named Attic";
  // Ends with the portal line's own line feed; the empty line and the moves left come after the
  // fault and are absent.
  const std::string prefix =
      "Dim.\n\nThe Hat is here.\nThere is an exit to the North.\nThere is an exit to the East.\n"
      "The Blue portal is here.\n";

  // Declared outside the lambda so that the partial text can be examined after the exception has
  // left describeroom.
  Text out;
  EXPECT_EQ(faultof([&] { describeroom(state, fault, out); }), "No room named Attic");
  EXPECT_EQ(out, prefix);

  ScriptedConsole console;
  EXPECT_EQ(faultof([&] { printroom(console, state, fault); }), "No room named Attic");
  // The console receives the same prefix, without the line feed that a successful print adds.
  EXPECT_EQ(console.output(), prefix);
}

}  // namespace
}  // namespace quellstrom::engine
