// Tests of the random pick, the starting state, the turn loop and a whole game.
#include "engine/game.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/describe.h"
#include "engine/pick.h"
#include "engine/testing.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

using testing::builtin;
using testing::faultof;
using testing::Rig;
using testing::ScriptedRandom;
using Ranges = std::vector<std::pair<std::int64_t, std::int64_t>>;

using testing::kOutoftime;
using testing::kPrompt;
using testing::kQuit;
using testing::kWin;

TEST(RandompickTest, AsksZeroToLastInIncreasingOrder) {
  // A size of 6 asks for 0 to 5. For an empty list the last index is -1, so the bounds are
  // expected the other way round, as -1 to 0, with the lower one first. Either draw is handed back
  // unchanged, and it is left to pickat to refuse it.
  const struct {
    std::size_t size;
    std::int64_t draw;
    std::pair<std::int64_t, std::int64_t> range;
  } kCases[] = {{6, 5, {0, 5}}, {1, 0, {0, 0}}, {0, -1, {-1, 0}}, {0, 0, {-1, 0}}};
  for (const auto& c : kCases) {
    ScriptedRandom random({c.draw});
    EXPECT_EQ(randompick(random, c.size), c.draw);
    EXPECT_EQ(random.ranges(), (Ranges{c.range}));
  }
}

TEST(PickatTest, OutsideTheListIsAFault) {
  const std::vector<int> three = {7, 8, 9};
  EXPECT_EQ(pickat(three, 0), 7);
  EXPECT_EQ(pickat(three, 2), 9);
  // The sign of the index decides the message, not the list being empty: -1 is reported as
  // negative for both lists, while 0 on an empty list and 3 on three elements are too large. Both
  // messages end in a line feed.
  const struct {
    std::vector<int> list;
    std::int64_t index;
    std::string message;
  } kCases[] = {
      {{}, -1, "(!!): negative index\n"},
      {{}, 0, "(!!): index too large\n"},
      {three, 3, "(!!): index too large\n"},
      {three, -1, "(!!): negative index\n"},
  };
  for (const auto& c : kCases) EXPECT_EQ(faultof([&] { pickat(c.list, c.index); }), c.message);
}

TEST(InitialstateTest, SixDrawsInOrder) {
  // Six different draws give each position its own room, so two draws made in the wrong order
  // would swap rooms and fail the comparison.
  ScriptedRandom random({0, 1, 2, 3, 4, 5});
  const Gamestate start = initialstate(random);
  // Six requests, each for 0 to 5, one per position in a world of six rooms.
  EXPECT_EQ(random.ranges(), Ranges(6, {0, 5}));
  const Gamestate expected{builtin("Foyer"),
                           builtin("Dungeon"),
                           Itemlocs({{Item::Hat, builtin("Kitchen")},
                                     {Item::Baby, builtin("Attic")},
                                     {Item::Box, builtin("Cellar")},
                                     {Item::Whistle, builtin("Bedroom")}}),
                           Portallocs({{Portal::Orange, Nowhere{}}, {Portal::Blue, Nowhere{}}}),
                           allrooms(),
                           25};
  EXPECT_EQ(start, expected);
}

Gamestate kitchenstate(Itemlocs items, std::int64_t timer) {
  // The player and the character are in different rooms and no portal is placed, which leaves the
  // items and the timer as the only things that decide how a turn begins.
  return Gamestate{
      builtin("Kitchen"), builtin("Attic"),
      std::move(items),   Portallocs({{Portal::Orange, Nowhere{}}, {Portal::Blue, Nowhere{}}}),
      allrooms(),         timer};
}

// The win test comes first, then the moves, then the prompt.
TEST(GameloopTest, TurnHead) {
  const Itemlocs carried({{Item::Hat, Inv{}}, {Item::Box, Inv{}}});
  const Itemlocs oneleft({{Item::Hat, Inv{}}, {Item::Box, builtin("Foyer")}});
  const struct {
    Itemlocs items;
    std::int64_t timer;
    std::string output;
  } kCases[] = {
      {carried, 5, kWin},       {carried, 0, kWin},        {Itemlocs(), -4, kWin},
      {oneleft, 0, kOutoftime}, {oneleft, -3, kOutoftime}, {oneleft, 1, kPrompt + kQuit},
  };
  for (const auto& c : kCases) {
    // Only the last case reads this line; the others end before the prompt, so their output holds
    // the ending text alone.
    Rig rig({"quit"});
    gameloop(rig.io, kitchenstate(c.items, c.timer));
    EXPECT_EQ(rig.console.output(), c.output);
  }
}

TEST(GameloopTest, EndOfInputAtThePromptIsAFault) {
  // No input lines are scripted. One item left and 3 moves carry the loop past both endings, so
  // the first read is what fails.
  Rig rig;
  EXPECT_EQ(faultof([&] {
              gameloop(
                  rig.io,
                  kitchenstate(Itemlocs({{Item::Hat, Inv{}}, {Item::Box, builtin("Foyer")}}), 3));
            }),
            "<stdin>: hGetLine: end of file");
  // The prompt is printed before the read, so it is on the console when the fault leaves the loop.
  EXPECT_EQ(rig.console.output(), kPrompt);
}

// The turns run in a loop: a long game does not deepen the stack.
TEST(GameloopTest, ManyTurns) {
  std::vector<Text> lines(200000, "");
  lines.push_back("q");
  Rig rig(std::move(lines));
  gameloop(rig.io, kitchenstate(Itemlocs({{Item::Hat, builtin("Foyer")}}), 3));
  // One piece for each of the 200001 prompts and one for the quit text. Empty lines therefore
  // print nothing and cost no moves: with a timer of 3 the game would otherwise end after three of
  // them.
  EXPECT_EQ(rig.console.pieces().size(), 200001u + 1u);
}

// ---- Whole games ----

std::string startup(const std::string& room) {
  // Rebuilds the text expected from a start: banner lines, welcome text, then the room with the
  // single line feed printroom adds.
  std::string out;
  for (std::string_view line : titlebanner()) out += std::string(line) + "\n";
  out +=
      "\nWelcome to Quellstrom\n  a thrilling text adventure where you get 4 things and then "
      "win.\n\n";
  return out + room + "\n";
}

TEST(PlayTest, StartUpToTheFirstPrompt) {
  // The draws put the player, the character and the Hat in room 0, the Foyer, and the other three
  // items in rooms 1, 1 and 5. Only the Hat may therefore be listed. With no input lines, the game
  // stops at the first prompt.
  Rig rig({}, {0, 0, 0, 1, 1, 5});
  EXPECT_EQ(faultof([&] { play(rig.io); }), "<stdin>: hGetLine: end of file");
  const std::string foyer = builtin("Foyer").desc() +
                            "\n\n"
                            "The Hat is here.\n"
                            "There is an exit to the North.\n"
                            "There is an exit to the East.\n"
                            "There is an exit to the South.\n"
                            "That call me maybe girl is here.\n"
                            "\n"
                            "You have 25 moves left.";
  EXPECT_EQ(rig.console.output(), startup(foyer) + kPrompt);
}

TEST(PlayTest, GettingTheLastItemWithTheLastMoveWins) {
  // Everything starts in the Foyer; the character takes the Foyer's first exit.
  Rig rig({"get hat", "GET baby", "g box", "l", "get whistle"}, {0, 0, 0, 0, 0, 0, 0});
  // Takes the first six of the seven draws, so it has to run before the loop; the last one is left
  // for the character's step.
  const Gamestate start = initialstate(rig.random);
  Gamestate short_of_time = start;
  // Five moves for five commands: the first four bring the timer to 1, which the room text shows,
  // and the last "get" brings it to 0. The game still ends as won because the loop tests for that
  // first.
  short_of_time.timer = 5;
  gameloop(rig.io, short_of_time);
  const std::string& out = rig.console.output();
  // Only the beginning and the end of the output are compared; the room text printed by "l" lies
  // between them, apart from its last line.
  EXPECT_TRUE(out.starts_with(kPrompt + "You got the Hat\n" + kPrompt + "You got the Baby\n" +
                              kPrompt + "You got the Box\n" + kPrompt +
                              "That call me maybe girl has left the room.\n"))
      << out;
  EXPECT_TRUE(
      out.ends_with("\nYou have 1 moves left.\n" + kPrompt + "You got the Whistle\n" + kWin))
      << out;
}

TEST(PlayTest, LookWithTheLastMoveRunsOutOfTime) {
  Rig rig({"look"}, {1});
  // The Hat is still in the Foyer, so the game can't be won. Looking takes the timer from 1 to 0
  // and still prints the room; the loop ends the game only at the head of the next turn.
  gameloop(rig.io, kitchenstate(Itemlocs({{Item::Hat, builtin("Foyer")}}), 1));
  EXPECT_TRUE(rig.console.output().ends_with("\nYou have 0 moves left.\n" + kOutoftime));
}

}  // namespace
}  // namespace quellstrom::engine
