// Tests of the value types: structural equality, display names and the room index.
#include "types/types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellstrom {
namespace {

Room hall() { return Room("Hall", "A hall.", {{Direction::North, "Yard"}}); }

Gamestate statewith(std::vector<Room> rooms, std::int64_t timer) {
  return Gamestate{hall(),
                   hall(),
                   Itemlocs({{Item::Hat, Inv{}}}),
                   Portallocs({{Portal::Orange, Nowhere{}}}),
                   Roomlist(std::move(rooms)),
                   timer};
}

// Equality: each row is two values and whether they are equal; != must be the negation.
TEST(EqualityTest, Rooms) {
  struct Case {
    const char* what;
    Room a;
    Room b;
    bool equal;
  };
  const Case cases[] = {
      {"equal copies", hall(), hall(), true},
      {"a blank at the end of the description", hall(),
       Room("Hall", "A hall. ", {{Direction::North, "Yard"}}), false},
      {"the name in another case", hall(), Room("hall", "A hall.", {{Direction::North, "Yard"}}),
       false},
      {"exits in another order",
       Room("Hall", "A hall.", {{Direction::North, "Yard"}, {Direction::East, "Den"}}),
       Room("Hall", "A hall.", {{Direction::East, "Den"}, {Direction::North, "Yard"}}), false},
      {"one exit more", hall(),
       Room("Hall", "A hall.", {{Direction::North, "Yard"}, {Direction::East, "Den"}}), false},
      {"another target", hall(), Room("Hall", "A hall.", {{Direction::North, "Yard2"}}), false},
      {"no exits on both sides", Room("", "", {}), Room("", "", {}), true},
      {"a NUL inside the name", Room(std::string("a\0b", 3), "", {}), Room("a", "", {}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
    EXPECT_EQ(c.b == c.a, c.equal) << c.what;
  }
}

TEST(EqualityTest, Places) {
  EXPECT_EQ(Itemloc(Inv{}), Itemloc(Inv{}));
  EXPECT_NE(Itemloc(hall()), Itemloc(Inv{}));
  EXPECT_NE(Itemloc(Room("", "", {})), Itemloc(Inv{}));
  EXPECT_EQ(Itemloc(hall()), Itemloc(hall()));
  EXPECT_NE(Itemloc(hall()), Itemloc(Room("Hall", "A hall.", {})));
  EXPECT_EQ(Portalloc(Nowhere{}), Portalloc(Nowhere{}));
  EXPECT_EQ(Portalloc(hall()), Portalloc(hall()));
  EXPECT_NE(Portalloc(hall()), Portalloc(Nowhere{}));
}

TEST(EqualityTest, Lists) {
  EXPECT_EQ(Itemlocs(), Itemlocs(std::vector<std::pair<Item, Itemloc>>{}));
  const Itemlocs one({{Item::Box, Itemloc(Inv{})}});
  const Itemlocs two({{Item::Box, Itemloc(Inv{})}, {Item::Hat, Itemloc(Inv{})}});
  EXPECT_NE(one, two);
  EXPECT_NE(two, one);
  EXPECT_EQ(one, Itemlocs({{Item::Box, Itemloc(Inv{})}}));
  EXPECT_NE(one, Itemlocs({{Item::Hat, Itemloc(Inv{})}}));
}

TEST(EqualityTest, Gamestates) {
  const Room yard("Yard", "A yard.", {{Direction::South, "Hall"}});
  const Gamestate base = statewith({hall(), yard}, 5);
  EXPECT_EQ(base, statewith({hall(), yard}, 5));
  EXPECT_NE(base, statewith({hall(), yard}, 6));
  EXPECT_NE(base, statewith({yard, hall()}, 5));
  Gamestate moved = base;
  moved.playerloc = yard;
  EXPECT_NE(base, moved);
  EXPECT_TRUE(base != moved);
}

// Equality is structural whether two values share their body (a command that keeps a
// field copies its handle) or were built apart. The shortcut taken on a shared body
// changes no result, only the cost, so no test can see it: the engine benchmark's
// commands over a million rooms, whose states share one room list, measure it.
TEST(EqualityTest, SharedAndSeparateBodiesAlike) {
  const Room a = hall();
  const Room b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, hall());
  const Gamestate state = statewith({hall()}, 5);
  const Gamestate copy = state;
  EXPECT_EQ(copy, state);
  EXPECT_EQ(statewith({hall()}, 5), state);
  EXPECT_EQ(copy.rooms, Roomlist({hall()}));
  EXPECT_NE(copy.rooms, Roomlist({hall(), hall()}));
}

TEST(DisplayNameTest, ShowShowsPrecAndShowList) {
  EXPECT_EQ(show(Direction::North), "North");
  EXPECT_EQ(show(Direction::East), "East");
  EXPECT_EQ(show(Direction::West), "West");
  EXPECT_EQ(show(Direction::South), "South");
  EXPECT_EQ(show(Item::Box), "Box");
  EXPECT_EQ(show(Item::Hat), "Hat");
  EXPECT_EQ(show(Item::Baby), "Baby");
  EXPECT_EQ(show(Item::Whistle), "Whistle");
  EXPECT_EQ(show(Portal::Blue), "Blue");
  EXPECT_EQ(show(Portal::Orange), "Orange");
  // The precedence never adds parentheses or blanks.
  for (int precedence : {0, 10, 11, 100}) {
    EXPECT_EQ(showsPrec(precedence, Direction::North, " rest"), "North rest");
    EXPECT_EQ(showsPrec(precedence, Item::Whistle, ""), "Whistle");
    EXPECT_EQ(showsPrec(precedence, Portal::Orange, ")"), "Orange)");
  }
  EXPECT_EQ(showList(std::vector<Portal>{}, ""), "[]");
  EXPECT_EQ(showList(std::vector<Portal>{Portal::Blue, Portal::Orange}, ""), "[Blue,Orange]");
  EXPECT_EQ(showList(std::vector<Direction>{Direction::South}, "x"), "[South]x");
  EXPECT_EQ(showList(std::vector<Item>{Item::Baby, Item::Box, Item::Baby}, ""), "[Baby,Box,Baby]");
}

// The index keeps the first room of each name, as a scan from the front would.
TEST(RoomlistTest, FindTakesTheFirstMatch) {
  const Room first("Hall", "first", {});
  const Room second("Hall", "second", {});
  const Roomlist rooms({Room("Yard", "", {}), first, second, Room("", "empty name", {})});
  ASSERT_NE(rooms.find("Hall"), nullptr);
  EXPECT_EQ(rooms.find("Hall")->desc(), "first");
  EXPECT_EQ(rooms.find("Yard")->name(), "Yard");
  EXPECT_EQ(rooms.find("")->desc(), "empty name");
  EXPECT_EQ(rooms.find("hall"), nullptr);
  EXPECT_EQ(rooms.find("Hal"), nullptr);
  EXPECT_EQ(Roomlist().find("Hall"), nullptr);
}

TEST(RoomlistTest, FindsEveryRoomOfALargeList) {
  std::vector<Room> many;
  for (int i = 0; i < 5000; ++i)
    many.emplace_back("R" + std::to_string(i), std::to_string(i), Exits{});
  many.emplace_back("R17", "duplicate", Exits{});
  const Roomlist rooms(std::move(many));
  for (int i = 0; i < 5000; ++i) {
    const Room* found = rooms.find("R" + std::to_string(i));
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found->desc(), std::to_string(i));
  }
  EXPECT_EQ(rooms.find("R5000"), nullptr);
}

}  // namespace
}  // namespace quellstrom
