// Tests of the built-in world and the fixed console texts.
#include "engine/world.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing.h"

namespace quellstrom::engine {
namespace {

using enum Direction;
using testing::ScriptedConsole;

// Pins the built-in world and the fixed texts down to byte counts, blanks at line ends and order.
// The helper here cuts a text at its line feeds and keeps what follows the last one, so "a\n"
// gives "a" and an empty string. The room tests use it on descriptions and then lay the exits out
// on a grid. The console tests compare the pieces that a ScriptedConsole recorded, so a text split
// over two puts fails even when its characters agree.
std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', start)) {
    out.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  out.emplace_back(text.substr(start));
  return out;
}

TEST(AllroomsTest, NamesDescriptionsAndExitOrder) {
  const struct {
    std::string name;
    std::size_t size;
    std::string heading;
    std::vector<bool> endsblank;  // per line
    std::vector<Direction> exits;
  } kRooms[] = {
      {"Foyer", 239, "-- THE FOYER --", {false, false, true, true}, {North, East, South}},
      {"Dungeon", 96, "-- THE DUNGEON --", {false, false}, {East, South}},
      {"Kitchen", 88, "-- THE KITCHEN --", {false, true, true, false}, {West, North, South}},
      {"Attic", 130, "-- THE ATTIC --", {false, false, false}, {North, East}},
      {"Cellar", 131, "-- THE CELLAR --", {false, true, false}, {West, North}},
      {"Bedroom", 131, "-- THE BEDROOM --", {false, false, false}, {West, South}},
  };
  // Must end the test on a mismatch, because the loop uses the row number as an index into
  // allrooms().
  ASSERT_EQ(allrooms().size(), std::size(kRooms));
  for (std::size_t i = 0; i < std::size(kRooms); ++i) {
    const auto& want = kRooms[i];
    const Room& room = allrooms()[i];
    EXPECT_EQ(room.name(), want.name);
    EXPECT_EQ(room.desc().size(), want.size) << want.name;
    const std::vector<std::string> got = lines(room.desc());
    // Also fixes the number of lines, and has to hold before endsblank is indexed by line.
    ASSERT_EQ(got.size(), want.endsblank.size()) << want.name;
    EXPECT_EQ(got[0], want.heading);
    for (std::size_t l = 0; l < got.size(); ++l) {
      EXPECT_NE(got[l].front(), ' ') << want.name << " line " << l + 1;
      EXPECT_EQ(got[l].back() == ' ', want.endsblank[l]) << want.name << " line " << l + 1;
      // Finds two blanks in a row, at a line's end too, where the check above sees only the last
      // character.
      EXPECT_EQ(got[l].find("  "), std::string::npos) << want.name << " line " << l + 1;
    }
    // Only the directions are compared here; TheGrid checks where they lead.
    std::vector<Direction> dirs;
    for (const Exit& exit : room.exits()) dirs.push_back(exit.first);
    EXPECT_EQ(dirs, want.exits) << want.name;
  }
}

// Two columns and three rows, north at the top: every exit is one step on the grid, and
// every two neighbours are joined both ways.
TEST(AllroomsTest, TheGrid) {
  const std::map<std::string, std::pair<int, int>> kPlace = {
      {"Dungeon", {0, 0}}, {"Bedroom", {1, 0}}, {"Foyer", {0, 1}},
      {"Kitchen", {1, 1}}, {"Attic", {0, 2}},   {"Cellar", {1, 2}},
  };
  // Pairs are column and row, and rows grow southward, so North takes 1 from the row: from Foyer
  // at {0, 1} to Dungeon at {0, 0}.
  const std::map<Direction, std::pair<int, int>> kStep = {
      {North, {0, -1}}, {South, {0, 1}}, {East, {1, 0}}, {West, {-1, 0}}};
  std::set<std::pair<std::string, std::string>> joined;
  for (const Room& room : allrooms()) {
    const auto [x, y] = kPlace.at(room.name());
    for (const auto& [dir, target] : room.exits()) {
      // Stops before the at() below, which would throw std::out_of_range for an unknown name.
      ASSERT_TRUE(kPlace.contains(target)) << target;
      const auto [dx, dy] = kStep.at(dir);
      EXPECT_EQ(kPlace.at(target), std::make_pair(x + dx, y + dy)) << room.name() << "->" << target;
      // The set refuses a pair it already holds, so two exits from one room to the same target
      // fail here.
      EXPECT_TRUE(joined.emplace(room.name(), target).second) << "twice: " << room.name();
    }
  }
  // Three rows give 3 neighbours side by side and two columns give 4 one above the other; 7
  // passages seen from both ends make 14. As each pair is distinct and one step long, reaching 14
  // means that no passage is left out.
  EXPECT_EQ(joined.size(), 14u);
  for (const auto& [from, to] : joined) EXPECT_TRUE(joined.contains({to, from})) << from << to;
}

TEST(WorldTest, ItemsAndCharacter) {
  EXPECT_EQ(std::vector<Item>(allitems().begin(), allitems().end()),
            (std::vector<Item>{Item::Hat, Item::Baby, Item::Box, Item::Whistle}));
  EXPECT_EQ(npcname(), "That call me maybe girl");
}

TEST(HelptextTest, LinesAndColumns) {
  // 0 for a heading, 1 for a command line, 19 for a continuation line.
  const struct {
    std::size_t lead;
    std::size_t size;
  } kLines[] = {{0, 19}, {1, 43}, {1, 60}, {19, 61}, {19, 61}, {19, 30}, {1, 59},
                {1, 61}, {1, 58}, {1, 39}, {1, 33},  {1, 61},  {19, 28}};
  ASSERT_EQ(helptext().size(), std::size(kLines));
  for (std::size_t i = 0; i < std::size(kLines); ++i) {
    const std::string_view line = helptext()[i];
    EXPECT_EQ(line.size(), kLines[i].size) << "line " << i + 1;
    EXPECT_EQ(line.find_first_not_of(' '), kLines[i].lead) << "line " << i + 1;
    EXPECT_NE(line.back(), ' ');
    // A backslash would show that an escape, such as the ones before the quotes around "go", had
    // ended up in the text itself.
    EXPECT_EQ(line.find('\\'), std::string_view::npos);
    if (kLines[i].lead == 1) {
      // Offsets count from 0 and columns from 1: the dash at offset 17 is in column 18, and offset
      // 19 is column 20, where the explanation starts.
      EXPECT_EQ(line.substr(16, 3), " - ") << "line " << i + 1;
      EXPECT_NE(line[19], ' ');
    }
  }
  EXPECT_EQ(helptext().front(), "Legal commands are:");
  EXPECT_EQ(helptext().back(), "                   the ASHPD");
  EXPECT_EQ(helptext()[2], " go <dir>        - move some direction. \"go\" may be omitted,");
}

TEST(TitlebannerTest, Shape) {
  const struct {
    std::size_t width;
    std::size_t lead;
    std::size_t trail;
  } kLines[] = {{79, 1, 3}, {79, 0, 1}, {79, 0, 0}, {79, 0, 0}, {62, 1, 1},
                {62, 0, 0}, {62, 0, 0}, {62, 0, 0}, {62, 6, 53}};
  ASSERT_EQ(titlebanner().size(), std::size(kLines));
  std::string printed;
  for (std::size_t i = 0; i < std::size(kLines); ++i) {
    const std::string_view line = titlebanner()[i];
    EXPECT_EQ(line.size(), kLines[i].width) << "line " << i + 1;
    EXPECT_EQ(line.find_first_not_of(' '), kLines[i].lead) << "line " << i + 1;
    // Counts the blanks at the end: in the last line the final mark is at offset 8, and 62 - 1 - 8
    // gives 53.
    EXPECT_EQ(line.size() - 1 - line.find_last_not_of(' '), kLines[i].trail) << "line " << i + 1;
    // npos means that the line has no character outside this set, so a letter or a line feed in it
    // would fail.
    EXPECT_EQ(line.find_first_not_of(" _|-.,'"), std::string_view::npos) << "line " << i + 1;
    printed += std::string(line) + "\n";
  }
  const std::string_view last = titlebanner()[8];
  // Agrees with the last row of the table: 62 less 6 and 53 leaves 3 places, and this shows that
  // none of them is blank.
  EXPECT_EQ(last.size() - static_cast<std::size_t>(std::count(last.begin(), last.end(), ' ')), 3u);
  ScriptedConsole console;
  titlebanner(console);
  EXPECT_EQ(console.pieces(), std::vector<std::string>{printed});
}

TEST(ConsoletextsTest, EachInOnePiece) {
  const struct {
    void (*print)(Console&);
    std::string text;
  } kTexts[] = {
      {cantdo, "You can't do that.\n"},
      {prompt, testing::kPrompt},
      {quittext, testing::kQuit},
      {outoftimetext, testing::kOutoftime},
      {wintext, testing::kWin},
      {welcometext,
       "\nWelcome to Quellstrom\n  a thrilling text adventure where you get 4 things and then "
       "win.\n\n"},
  };
  for (const auto& t : kTexts) {
    // A new console for each text, so that pieces from one cannot count towards the next.
    ScriptedConsole console;
    t.print(console);
    EXPECT_EQ(console.pieces(), std::vector<std::string>{t.text});
  }
}

TEST(PrinthelpTest, ThirteenLinesInOnePiece) {
  ScriptedConsole console;
  printhelp(console);
  EXPECT_EQ(console.pieces(), std::vector<std::string>{testing::kHelp});
}

TEST(ConsoletextsTest, Wintext) {
  ScriptedConsole console;
  wintext(console);
  ASSERT_EQ(console.pieces().size(), 1u);
  const std::string& text = console.output();
  ASSERT_EQ(text.size(), 357u);  // 356 and the line feed
  ASSERT_EQ(text.back(), '\n');
  // Leaves off the closing line feed, for which lines would return an eighth, empty string.
  const std::vector<std::string> got = lines(std::string_view(text).substr(0, 356));
  ASSERT_EQ(got.size(), 7u);
  for (std::size_t l = 0; l < 4; ++l) EXPECT_EQ(got[l].back(), ' ') << "line " << l + 1;
  EXPECT_EQ(got[0],
            "As soon as you squeeze the hat, the box, and the baby all into your pockets, ");
  EXPECT_EQ(got[4], "something something etc.");
  EXPECT_EQ(got[5], "");
  EXPECT_EQ(got[6], "Thanks for playing!");
}

}  // namespace
}  // namespace quellstrom::engine
