// Tests of word cutting, the command table, its short forms and the help text.
#include "engine/interpreter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codec/writer.h"
#include "engine/testing.h"
#include "engine/world.h"
#include "types/chars.h"

namespace quellstrom::engine {
namespace {

using enum Direction;
using testing::kHelp;
using testing::kQuit;
using testing::Rig;
using Words = std::vector<Text>;

// Comparing whole lists pins both the cut points and the spelling: white space at either end must
// add no empty word, and U+0130 shrinks from two bytes to the single byte of i.
TEST(WordsTest, CutAtWhiteSpaceAndLowerCased) {
  const struct {
    std::string line;
    Words words;
  } kCases[] = {
      {"", {}},
      {" \t \r", {}},
      {"  LoOk  ", {"look"}},
      {"look\r", {"look"}},
      {"go\t\tNORTH now", {"go", "north", "now"}},
      {"\xC4\xB0NV", {"inv"}},
      // Characters that are not white space stay inside their word.
      {"a\x1C"
       "b\x1F"
       "c",
       {"a\x1C"
        "b\x1F"
        "c"}},
      {"go\xC2\x85north", {"go\xC2\x85north"}},
      {"go\xE2\x80\x8Bnorth", {"go\xE2\x80\x8Bnorth"}},
      {"go\xE2\x80\xA8north", {"go\xE2\x80\xA8north"}},
      {"go\xE2\x80\xA9north", {"go\xE2\x80\xA9north"}},
      {"go\xEF\xBB\xBFnorth", {"go\xEF\xBB\xBFnorth"}},
      {"\xED\xA0\x80 x", {"\xED\xA0\x80", "x"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(words(c.line), c.words) << c.line;
}

TEST(WordsTest, EachOfTheWhiteSpaceCharactersSeparates) {
  const char* kWhite[] = {
      "\t",           "\n",           "\v",
      "\f",           "\r",           " ",
      "\xC2\xA0",     "\xE1\x9A\x80", "\xE1\xA0\x8E",
      "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
      "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
      "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
      "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xAF",
      "\xE2\x81\x9F", "\xE3\x80\x80",
  };
  for (const char* white : kWhite) {
    // The trailing separator checks that no empty word follows the last one. A failure shows the
    // separator's first byte as a number, because white space would be invisible; the step through
    // unsigned char keeps 0xC2 at 194 where plain char may be negative.
    EXPECT_EQ(words(std::string("go") + white + "north" + white), (Words{"go", "north"}))
        << static_cast<int>(static_cast<unsigned char>(white[0]));
  }
  int count = 0;
  // The scan covers the entire code point range, surrogates included. With the 23 separators tried
  // above, a total of 23 leaves no room for another: one more character accepted by iswhite would
  // make it 24.
  for (char32_t c = 0; c <= 0x10FFFF; ++c) count += iswhite(c) ? 1 : 0;
  EXPECT_EQ(count, 23);
}

// A small world whose descriptions fit in a table: the Hall has exits to the Loft and
// the Den; the character stands in the Den, whose only exit leads back to the Hall.
const Room kHall("Hall", "Hall.", {{North, "Loft"}, {East, "Den"}});
const Room kLoft("Loft", "Loft.", {{South, "Hall"}});
const Room kDen("Den", "Den.", {{West, "Hall"}});

// Neither portal is in the Hall, so the portal command is refused there. Exits name their target
// as text, so all three rooms must be in the Roomlist for a move to find them. Their order matters
// too: the warp case expects a draw of 2 to reach the Den, third in the list.
Gamestate hallstate() {
  return Gamestate{
      kHall,
      kDen,
      Itemlocs(
          {{Item::Hat, kHall}, {Item::Baby, kDen}, {Item::Box, Inv{}}, {Item::Whistle, Inv{}}}),
      Portallocs({{Portal::Orange, Nowhere{}}, {Portal::Blue, kLoft}}),
      Roomlist({kHall, kLoft, kDen}),
      10};
}

// Expected after look with a draw of 0: the character leaves the Den by its only exit and enters
// the Hall, and the move spent takes the timer from 10 to 9.
const std::string kLookHall =
    "That call me maybe girl has entered the room.\n"
    "Hall.\n\nThe Hat is here.\nThere is an exit to the North.\nThere is an exit to the East.\n"
    "That call me maybe girl is here.\n\nYou have 9 moves left.\n";
const std::string kLoftroom =
    "Loft.\n\nThere is an exit to the South.\nThe Blue portal is here.\n\nYou have 9 moves left.\n";
const std::string kRefused = "You can't do that.\n";

// The defaults are hallstate's own values, so a case spells out only what changes: {kRefused} also
// demands timer 10 and room Hall. After quit there is no state to read, which run reports as timer
// 0 and an empty room.
struct Outcome {
  std::string output;
  bool ended = false;
  std::int64_t timer = 10;
  std::string room = "Hall";
};

Outcome run(const std::string& line, std::vector<std::int64_t> draws = {}) {
  Rig rig({}, std::move(draws));
  const std::optional<Gamestate> next = runcommand(rig.io, hallstate(), line);
  // A draw left over means the command asked for fewer random numbers than the case scripted.
  EXPECT_EQ(rig.random.left(), 0u) << line;
  if (!next) return {rig.console.output(), true, 0, ""};
  return {rig.console.output(), false, next->timer, next->playerloc.name()};
}

// Refusal and silence tell two paths apart. A lone word without a row of its own is run as a
// direction, so "get" becomes "go get" and is refused. Two or more words that fit no row print
// nothing. U+2028 does not separate, so the last case is one word and is refused.
TEST(RuncommandTest, EachRowOfTheTable) {
  const struct {
    std::string line;
    std::vector<std::int64_t> draws;
    Outcome outcome;
  } kCases[] = {
      {"load", {}, {kRefused}},  // no save yet
      {"make blue portal", {}, {"You made the Blue portal.\n"}},
      {"make orange portal", {}, {"You made the Orange portal.\n"}},
      {"portal", {}, {kRefused}},
      {"save", {}, {""}},
      {"get hat", {}, {"You got the Hat\n", false, 9}},
      {"get baby", {}, {kRefused}},
      {"drop box", {}, {"You dropped the Box\n", false, 9}},
      {"look", {0}, {kLookHall, false, 9}},
      {"quit", {}, {kQuit, true, 0, ""}},
      {"inventory", {}, {"INVENTORY: Box Whistle \n"}},
      {"go north", {0}, {kLoftroom, false, 9, "Loft"}},
      {"go west", {}, {kRefused}},
      {"help", {}, {kHelp}},
      {"warp",
       {2},
       {"Den.\n\nThe Baby is here.\nThere is an exit to the West.\n"
        "That call me maybe girl is here.\n\nYou have 10 moves left.\n",
        false, 10, "Den"}},
      // A single word that names no command goes to the go command.
      {"north", {0}, {kLoftroom, false, 9, "Loft"}},
      {"xyzzy", {}, {kRefused}},
      {"??", {}, {kRefused}},
      {"get", {}, {kRefused}},
      {"go", {}, {kRefused}},
      {"drop", {}, {kRefused}},
      {"make", {}, {kRefused}},
      {"g", {}, {kRefused}},
      {"d", {}, {kRefused}},
      {"g look", {}, {kRefused}},
      // Lines that name no command are ignored.
      {"", {}, {""}},
      {" \t ", {}, {""}},
      {"look around", {}, {""}},
      {"get hat now", {}, {""}},
      {"make portal", {}, {""}},
      {"make blue portal now", {}, {""}},
      {"help me", {}, {""}},
      {"quit now", {}, {""}},
      {"save game", {}, {""}},
      {"load game", {}, {""}},
      {"go north now", {}, {""}},
      {"go\xE2\x80\xA8north", {}, {kRefused}},
  };
  for (const auto& c : kCases) {
    const Outcome got = run(c.line, c.draws);
    EXPECT_EQ(got.output, c.outcome.output) << "line: " << c.line;
    EXPECT_EQ(got.ended, c.outcome.ended) << "line: " << c.line;
    EXPECT_EQ(got.timer, c.outcome.timer) << "line: " << c.line;
    EXPECT_EQ(got.room, c.outcome.room) << "line: " << c.line;
  }
}

// Lines far longer than any pattern: only their first words decide, and lower-casing that
// changes a word's length in bytes shifts none of the words after it.
TEST(RuncommandTest, LongLinesAndWordsThatChangeLength) {
  std::string manywords;
  // Each round adds a blank and a word, so "a" plus this makes 1,000,001 words. runcommand returns
  // at the fourth, so even make blue portal, complete in its first three, does nothing here.
  for (int i = 0; i < 1'000'000; ++i) manywords += " a";
  // The Kelvin sign takes three bytes and becomes the one byte k, so runcommand's buffer holds
  // "makeblueportal" with bounds 0, 4, 8 and 14. Bounds taken from the raw words would cut "blue"
  // two bytes too late.
  const struct {
    std::string line;
    Outcome outcome;
  } kCases[] = {
      {"a" + manywords, {""}},
      {"get hat" + manywords, {""}},
      {"make blue portal" + manywords, {""}},
      {std::string(1'000'000, ' ') + "MAKE BLUE PORTAL" + std::string(1'000'000, '\t'),
       {"You made the Blue portal.\n"}},
      {"g " + std::string(1'000'000, 'X'), {kRefused}},
      {"DROP WH\xC4\xB0STLE", {"You dropped the Whistle\n", false, 9}},
      {"MA\u212AE BLUE PORTAL", {"You made the Blue portal.\n"}},  // the Kelvin sign
      {"MA\u212AE \u212A PORTAL", {""}},
  };
  for (const auto& c : kCases) {
    const Outcome got = run(c.line);
    // Some lines run to about two million bytes, so a failure message shows only the first 40.
    const std::string shown = c.line.substr(0, 40);
    EXPECT_EQ(got.output, c.outcome.output) << "line: " << shown;
    EXPECT_EQ(got.ended, c.outcome.ended) << "line: " << shown;
    EXPECT_EQ(got.timer, c.outcome.timer) << "line: " << shown;
  }
}

// A short form, or any mix of capitals, acts exactly like the full command typed out.
TEST(RuncommandTest, ShortFormsActLikeTheFullCommand) {
  const struct {
    std::string typed;
    std::string full;
    std::vector<std::int64_t> draws;
  } kCases[] = {
      {"g hat", "get hat", {}},
      {"G HAT", "get hat", {}},
      {"d box", "drop box", {}},
      {"D Box", "drop box", {}},
      {"l", "look", {0}},
      {"L", "look", {0}},
      {"LoOk", "look", {0}},
      {"  look  ", "look", {0}},
      {"look\r", "look", {0}},
      {"q", "quit", {}},
      {"Q", "quit", {}},
      {"i", "inventory", {}},
      {"inv", "inventory", {}},
      {"INV", "inventory", {}},
      {"\xC4\xB0NV", "inventory", {}},
      {"h", "help", {}},
      {"?", "help", {}},
      {"north", "go north", {0}},
      {"n", "go north", {0}},
      {"N", "go north", {0}},
      {"e", "go east", {0}},
      {"s", "go south", {}},
      {"w", "go west", {}},
      {"xyzzy", "go xyzzy", {}},
      {"go\tnorth", "go north", {0}},
      {"go\xC2\xA0north", "go north", {0}},
      {"go\xE3\x80\x80north", "go north", {0}},
      {"MAKE Orange PORTAL", "make orange portal", {}},
      {"Warp", "warp", {1}},
  };
  for (const auto& c : kCases) {
    // Two rigs are needed because a command uses up scripted draws and writes to its console; both
    // start from the same script and an equal state.
    Rig typed({}, c.draws);
    Rig full({}, c.draws);
    const std::optional<Gamestate> a = runcommand(typed.io, hallstate(), c.typed);
    const std::optional<Gamestate> b = runcommand(full.io, hallstate(), c.full);
    // For quit both results are empty optionals, which compare equal.
    EXPECT_EQ(a, b) << c.typed;
    EXPECT_EQ(typed.console.output(), full.console.output()) << c.typed;
    EXPECT_EQ(typed.random.ranges(), full.random.ranges()) << c.typed;
  }
}

TEST(RuncommandTest, SaveThenLoadWithinOneTurnEach) {
  Rig rig;
  const Gamestate state = hallstate();
  ASSERT_EQ(runcommand(rig.io, state, "SAVE"), state);
  EXPECT_EQ(rig.store.content(), codec::show(state));
  EXPECT_EQ(rig.console.output(), "");
  // A timer of 2 makes the two states differ, so the load below passes only if it brings back the
  // saved 10 instead of its argument.
  Gamestate other = state;
  other.timer = 2;
  EXPECT_EQ(runcommand(rig.io, other, "Load"), state);
  EXPECT_EQ(rig.console.output(),
            "Hall.\n\nThe Hat is here.\nThere is an exit to the North.\n"
            "There is an exit to the East.\n\nYou have 10 moves left.\n");
}

}  // namespace
}  // namespace quellstrom::engine
