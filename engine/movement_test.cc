// Tests of the direction words, and the go and look commands.
#include "engine/movement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/describe.h"
#include "engine/testing.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

using enum Direction;
using testing::builtin;
using testing::faultof;
using testing::Rig;

// The player in `player`, the character in `npc`, all items in the Bedroom.
Gamestate worldstate(std::string_view player, std::string_view npc, std::int64_t timer = 25) {
  // No player here starts in or reaches the Bedroom, so the room texts spelled out below contain
  // no item lines.
  return testing::worldstate(player, npc, "Bedroom", timer);
}

// "nort" and "northx" fall one letter either side of a real word, so neither a prefix nor a longer
// word may match. "North" names nothing because the word is expected to arrive lower-cased.
TEST(ParsedirectionTest, WholeWordsOnly) {
  const struct {
    std::string word;
    std::optional<Direction> dir;
  } kCases[] = {
      {"n", North},
      {"north", North},
      {"s", South},
      {"south", South},
      {"e", East},
      {"east", East},
      {"w", West},
      {"west", West},
      {"go", std::nullopt},
      {"up", std::nullopt},
      {"ne", std::nullopt},
      {"nort", std::nullopt},
      {"northx", std::nullopt},
      {"North", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(parsedirection(c.word), c.dir) << c.word;
}

TEST(MoveplayerTest, FirstExitThatWayLookedUpInTheStatesRooms) {
  // Two exits lead North, so the result tells whether the first one wins: the Loft, not the Den.
  const Room hall("Hall", "", {{North, "Loft"}, {North, "Den"}});
  // The description is part of what makes two rooms equal, so this text ties the result to the
  // record in the state's own list.
  const Room loft("Loft", "own copy", {});
  Gamestate state = worldstate("Foyer", "Attic");
  state.playerloc = hall;
  state.rooms = Roomlist({hall, loft, Room("Den", "", {})});
  const Gamestate moved = moveplayer(North, state);
  EXPECT_EQ(moved.playerloc, loft);
  // The timer stays as it was: spending the move is left to go.
  EXPECT_EQ(moved.timer, state.timer);
  EXPECT_EQ(moveplayer(West, state), state);
}

TEST(MoveplayerTest, MissingTargetIsAFault) {
  Gamestate state = worldstate("Foyer", "Attic");
  // The exit itself exists, so the lookup is reached and fails there. A direction without an exit
  // would instead give the state back unchanged.
  state.playerloc = Room("Hall", "", {{East, "Nowhere"}});
  EXPECT_EQ(faultof([&] { moveplayer(East, state); }), "No room named Nowhere");
}

// ---- go ----

TEST(GoTest, RefusalsCostNothingAndDrawNothing) {
  // The first three name no direction; "west" does, but the Foyer has exits only to the North,
  // East and South. Both kinds of refusal print the same line and leave the whole state, timer
  // included, equal.
  const char* kWords[] = {"up", "go", "nort", "west"};
  for (const char* word : kWords) {
    Rig rig;
    const Gamestate state = worldstate("Foyer", "Attic");
    EXPECT_EQ(go(rig.io, word, state), state) << word;
    EXPECT_EQ(rig.console.output(), "You can't do that.\n");
    // No range was asked for, so the character did not step either.
    EXPECT_TRUE(rig.random.ranges().empty());
  }
}

TEST(GoTest, MoveSpendsAMoveThenTheCharacterStepsThenTheRoomIsShown) {
  Rig rig({}, {1});  // the Attic's second exit: East, to the Cellar
  const Gamestate next = go(rig.io, "north", worldstate("Foyer", "Attic"));
  EXPECT_EQ(next.playerloc, builtin("Dungeon"));
  EXPECT_EQ(next.npcloc, builtin("Cellar"));
  EXPECT_EQ(next.timer, 24);
  // The Attic has two exits, so the step asks for one index in 0..1.
  EXPECT_EQ(rig.random.ranges(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 1}}));
  // The text already shows 24, so the move is spent before the room is printed. The character went
  // from the Attic to the Cellar, neither of them the player's room, and so adds no line.
  EXPECT_EQ(rig.console.output(),
            builtin("Dungeon").desc() +
                "\n\nThere is an exit to the East.\n"
                "There is an exit to the South.\n\nYou have 24 moves left.\n");
}

// The character's tests use the room the player has just entered.
TEST(GoTest, CharacterLinesAgainstTheNewRoom) {
  // In the first case the player arrives in the Dungeon, where the character stands, so its step
  // prints the leaving line. In the last two the player has just left the character behind in the
  // Dungeon: draw 1 takes it South into the Foyer after the player, draw 0 takes it East and
  // prints nothing. Tested against the old room, both would print the leaving line.
  const struct {
    const char* from;
    const char* word;
    const char* npc;
    std::int64_t draw;
    std::string line;
  } kCases[] = {
      {"Foyer", "north", "Dungeon", 0, "That call me maybe girl has left the room.\n"},
      {"Foyer", "e", "Cellar", 1, "That call me maybe girl has entered the room.\n"},
      {"Foyer", "s", "Cellar", 1, ""},
      {"Dungeon", "south", "Dungeon", 1, "That call me maybe girl has entered the room.\n"},
      {"Dungeon", "south", "Dungeon", 0, ""},
  };
  for (const auto& c : kCases) {
    Rig rig({}, {c.draw});
    const Gamestate next = go(rig.io, c.word, worldstate(c.from, c.npc));
    EXPECT_EQ(rig.console.output(), c.line + describeroom(next) + "\n") << c.from << c.word;
    // The character line is one write, and the room with its closing line feed is another.
    ASSERT_EQ(rig.console.pieces().size(), c.line.empty() ? 1u : 2u);
  }
}

TEST(GoTest, ExitBackIntoItsOwnRoom) {
  const Room loop("Loop", "", {{North, "Loop"}});
  Gamestate state = worldstate("Foyer", "Attic");
  state.playerloc = loop;

  // The record found equals the player's: no move.
  state.rooms = Roomlist({loop});
  // The rig gets no draws, since a refused move asks for none.
  Rig refused;
  EXPECT_EQ(go(refused.io, "n", state), state);
  EXPECT_EQ(refused.console.output(), "You can't do that.\n");

  // Another record of that name: a move.
  const Room other("Loop", "another", {{North, "Loop"}});
  state.rooms = Roomlist({other});
  // The character needs a room whose exit the one-room list can resolve. From the Attic, draw 0
  // would lead to the Foyer, which this list lacks, and the step would end in a fault.
  state.npcloc = other;
  Rig moved({}, {0});
  const Gamestate next = go(moved.io, "n", state);
  EXPECT_EQ(next.playerloc, other);
  EXPECT_EQ(next.timer, 24);
}

TEST(GoTest, MissingTargetFaultsBeforeAnythingIsPrinted) {
  Gamestate state = worldstate("Foyer", "Attic");
  // The list holds the room the player stands in but not the Dungeon, where its North exit leads.
  state.rooms = Roomlist({builtin("Foyer")});
  Rig rig({}, {0});
  EXPECT_EQ(faultof([&] { go(rig.io, "north", state); }), "No room named Dungeon");
  EXPECT_TRUE(rig.console.pieces().empty());
  // The draw supplied above stays unused: the player's move fails before the character steps.
  EXPECT_TRUE(rig.random.ranges().empty());
}

// ---- look ----

TEST(LookTest, CharacterLeavesThenTheRoomWithoutIt) {
  Rig rig({}, {2});  // the Foyer's third exit: South, to the Attic
  const Gamestate next = look(rig.io, worldstate("Foyer", "Foyer"));
  EXPECT_EQ(next.playerloc, builtin("Foyer"));
  EXPECT_EQ(next.npcloc, builtin("Attic"));
  EXPECT_EQ(next.timer, 24);
  // The leaving line comes first, and the room is then described from the state after the step, so
  // nothing in it mentions the character.
  EXPECT_EQ(rig.console.output(),
            "That call me maybe girl has left the room.\n" + builtin("Foyer").desc() +
                "\n\nThere is an exit to the North.\n"
                "There is an exit to the East.\n"
                "There is an exit to the South.\n\nYou have 24 moves left.\n");
}

TEST(LookTest, LastMoveShowsZero) {
  Rig rig({}, {0});
  // The timer goes from 1 to 0, and the room is still printed with the count at zero.
  const Gamestate next = look(rig.io, worldstate("Attic", "Cellar", 1));
  EXPECT_EQ(next.timer, 0);
  EXPECT_TRUE(rig.console.output().ends_with("\nYou have 0 moves left.\n"));
}

}  // namespace
}  // namespace quellstrom::engine
