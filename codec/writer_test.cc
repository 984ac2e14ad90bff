// Tests of the save-text writer: escapes, precedence, the record forms and a whole state.
#include "codec/writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "codec/testing.h"
#include "types/utf8.h"

namespace quellstrom::codec {
namespace {

using testing::kHall;
using testing::kHallText;
using testing::utf8;
using testing::workedexample;

// ---- Text literals ----

TEST(WriterText, EscapeTable) {
  struct Case {
    Text value;
    std::string_view written;
  };
  // The expected side is a raw string, so its outer quotes and every backslash are characters the
  // writer must produce. U+00E9 before "1" shows why the separator exists: the escape is \233, and
  // without \& the output \2331 would read as one larger number. The value holding NUL passes its
  // length of 3, because construction from a plain C string would stop at the first byte. The DEL
  // cases are split into two literals, since a C++ hex escape takes in every hex digit that
  // follows and "9" would become part of it.
  const std::vector<Case> cases = {
      // The worked examples of the literal table.
      {"say \"hi\"", R"("say \"hi\"")"},
      {"line\ntwo", R"("line\ntwo")"},
      {utf8(U"caf\u00E9"), R"("caf\233")"},
      {utf8(U"\u00E91"), R"("\233\&1")"},
      {utf8(U"\u20AC5"), R"("\8364\&5")"},
      {"\x0EH", R"("\SO\&H")"},
      {"\x0Ei", R"("\SOi")"},
      {Text("\0\x1B[", 3), R"("\NUL\ESC[")"},
      {"\x7F"
       "9",
       R"("\DEL9")"},
      {"", R"("")"},
      // One of each remaining kind.
      {"\\", R"("\\")"},
      {"'", R"("'")"},
      {" ~", R"(" ~")"},
      {"\a\b\t\n\v\f\r", R"("\a\b\t\n\v\f\r")"},
      {"\x01\x02\x03\x04\x05\x06", R"("\SOH\STX\ETX\EOT\ENQ\ACK")"},
      {"\x0F\x10\x11\x12\x13\x14\x15\x16\x17", R"("\SI\DLE\DC1\DC2\DC3\DC4\NAK\SYN\ETB")"},
      {"\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F", R"("\CAN\EM\SUB\ESC\FS\GS\RS\US")"},
      {"\x7F", R"("\DEL")"},
      {utf8(U"\u0080"), R"("\128")"},
      {utf8(U"\U0010FFFF"), R"("\1114111")"},
      {utf8(U"\U0010FFFF") + "0", R"("\1114111\&0")"},
      {utf8(U"\xD800\xDFFF"), R"("\55296\57343")"},
      // "\&" only for a digit (or, after "\SO", an "H") that is the very next character.
      {utf8(U"\u00E9\u00E9"), R"("\233\233")"},
      {utf8(U"\u00E9"), R"("\233")"},
      {utf8(U"\u00E9") + "\x01", R"("\233\SOH")"},
      {utf8(U"\u00E9") + "a", R"("\233a")"},
      {"\x0E\x0E", R"("\SO\SO")"},
      {"\x0Eh", R"("\SOh")"},
      {"\x01H", R"("\SOHH")"},
      {"\x7F"
       "H",
       R"("\DELH")"},
  };
  for (const Case& c : cases) {
    // Names the expected text in a failure message, as all the cases share the one assertion
    // below.
    SCOPED_TRACE(c.written);
    EXPECT_EQ(showsPrec(0, c.value, ""), c.written);
  }
}

// Complements the table by sweeping the code space for a single property, without spelling out the
// expected escapes.
TEST(WriterText, OnlyPrintableAsciiIsWritten) {
  Text every;
  // Takes every code point below 0x3000, then every 251st, which still lands on several surrogates
  // and on all the higher planes while keeping the text small. Everything goes into one text, so
  // each escape is also written with a following character in place.
  for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x3000 ? 1 : 251)) encode(c, every);
  const Text written = showsPrec(0, every, "");
  for (char c : written) {
    // Where char is signed, a raw byte of 0x80 or more is negative and fails here; where it is
    // unsigned, the upper bound catches it. The fatal form stops at the first bad character
    // instead of reporting thousands.
    ASSERT_GE(c, 0x20);
    ASSERT_LE(c, 0x7E);
  }
}

// ---- Integers ----

TEST(WriterInteger, NegativeInParenthesesFromSeven) {
  struct Case {
    int prec;
    std::int64_t value;
    std::string_view written;
  };
  // Precedences 6 and 7 are the two sides of the limit, and positive numbers and zero stay bare
  // even at 11. The minimum has no positive counterpart in int64_t: the writer negates it as
  // unsigned, where 0 - 2^63 wraps to 2^63, and so gets 9223372036854775808 after the sign.
  const std::vector<Case> cases = {
      {0, -3, "-3"},
      {6, -3, "-3"},
      {7, -3, "(-3)"},
      {11, -3, "(-3)"},
      {0, 3, "3"},
      {11, 3, "3"},
      {11, 0, "0"},
      {0, 1234567890, "1234567890"},
      {0, std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {0, std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {7, std::numeric_limits<std::int64_t>::min(), "(-9223372036854775808)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    // The "!" shows that the closing parenthesis comes before the following text, as in "(-3)!".
    EXPECT_EQ(showsPrec(c.prec, c.value, "!"), Text(c.written) + "!");
  }
}

// ---- Records, places, pairs and lists ----

TEST(WriterRecord, RoomInParenthesesFromEleven) {
  EXPECT_EQ(showsPrec(0, kHall, ""), kHallText);
  EXPECT_EQ(showsPrec(10, kHall, ""), kHallText);
  // The parentheses enclose the record alone; " rest" stays outside them.
  EXPECT_EQ(showsPrec(11, kHall, " rest"), "(" + Text(kHallText) + ") rest");
  EXPECT_EQ(show(kHall), kHallText);
  EXPECT_EQ(show(Room("", "", {})), R"(Room {name = "", desc = "", exits = []})");
}

TEST(WriterRecord, Places) {
  const Text hall(kHallText);
  // The inner parentheses are there even at precedence 0, because the writer passes the room on at
  // argument precedence whatever the outer one is. The outer precedence only adds a second pair,
  // as the case at 11 shows.
  EXPECT_EQ(show(Itemloc(kHall)), "Itemloc (" + hall + ")");
  EXPECT_EQ(showsPrec(10, Itemloc(kHall), ""), "Itemloc (" + hall + ")");
  EXPECT_EQ(showsPrec(11, Itemloc(kHall), ""), "(Itemloc (" + hall + "))");
  EXPECT_EQ(show(Portalloc(kHall)), "Portalloc (" + hall + ")");
  EXPECT_EQ(showsPrec(11, Portalloc(kHall), ""), "(Portalloc (" + hall + "))");
  // A place without a room has no argument to group, so the writer returns the bare word before it
  // looks at the precedence.
  for (int prec : {0, 10, 11, 12}) {
    EXPECT_EQ(showsPrec(prec, Itemloc(Inv{}), "."), "Inv.");
    EXPECT_EQ(showsPrec(prec, Portalloc(Nowhere{}), "."), "Nowhere.");
  }
}

TEST(WriterRecord, PairsAndLists) {
  // The single pair of parentheses is the tuple's own: precedence 11 adds none around it, and the
  // component inside is written at precedence 0.
  EXPECT_EQ(showsPrec(11, std::pair<Portal, Portalloc>(Portal::Blue, Nowhere{}), ""),
            "(Blue,Nowhere)");
  EXPECT_EQ(showsPrec(11, std::pair<Item, Itemloc>(Item::Hat, Inv{}), ""), "(Hat,Inv)");
  EXPECT_EQ(showsPrec(11, Exit(Direction::West, "a\"b"), ""), R"((West,"a\"b"))");
  EXPECT_EQ(showList(std::vector<Room>{}, "x"), "[]x");
  EXPECT_EQ(showList(std::vector<Room>{kHall, kHall}, ""),
            "[" + Text(kHallText) + "," + Text(kHallText) + "]");
  EXPECT_EQ(showList(Exits{}, ""), "[]");
  EXPECT_EQ(showList(Exits{{Direction::North, "A"}, {Direction::South, "B"}}, ""),
            R"([(North,"A"),(South,"B")])");
  // The room converts to an Itemloc that holds it. List elements are written at precedence 0, so
  // "Itemloc (...)" gets no outer parentheses here.
  EXPECT_EQ(showList(std::vector<Itemloc>{Inv{}, kHall}, ""),
            "[Inv,Itemloc (" + Text(kHallText) + ")]");
  EXPECT_EQ(showList(std::vector<Portalloc>{Nowhere{}}, ""), "[Nowhere]");
}

// ---- The whole state ----

TEST(WriterState, WorkedExample) {
  // Checks the expected constant itself first, so a damaged sample stops the test before it can be
  // mistaken for a writer error.
  ASSERT_EQ(testing::kWorkedexample.size(), 457u);
  EXPECT_EQ(show(workedexample()), testing::kWorkedexample);
}

TEST(WriterState, EmptyListsNegativeTimerAndPrecedence) {
  const Room empty("", "", {});
  // The negative timer is a record field, written at precedence 0, so it stays -3 without
  // parentheses, even when the whole state is wrapped at precedence 11.
  const Gamestate s{empty, empty, Itemlocs(), Portallocs(), Roomlist(), -3};
  const Text body =
      R"(Gamestate {playerloc = Room {name = "", desc = "", exits = []}, )"
      R"(npcloc = Room {name = "", desc = "", exits = []}, itemlocs = [], portallocs = [], )"
      R"(rooms = [], timer = -3})";
  EXPECT_EQ(show(s), body);
  EXPECT_EQ(showsPrec(11, s, "?"), "(" + body + ")?");
  EXPECT_EQ(showList(std::vector<Gamestate>{s}, ""), "[" + body + "]");
}

}  // namespace
}  // namespace quellstrom::codec
