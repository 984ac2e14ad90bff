// Tests of the save-text readers: accepted and refused texts with their values, the
// number of readings and the rest of the text, reader by reader, then the whole parse.
#include "codec/reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "codec/testing.h"
#include "codec/writer.h"
#include "types/utf8.h"

namespace quellstrom::codec {
namespace {

using testing::kHall;
using testing::utf8;

// The integer cases need this bound because a magnitude of 2^63 lands on it with or without a
// minus sign, and the literal -9223372036854775808 can't be written directly: C++ would negate
// 9223372036854775808, which doesn't fit the type.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// A text that reads as `value`, leaving `rest`, in `count` ways.
template <class T>
struct Accept {
  Text text;
  T value;
  // By default a case claims that the whole text is consumed in a single way. White space after
  // the last token belongs here, since a reader stops right behind that token.
  Text rest = "";
  std::uint64_t count = 1;
};

// Each case needs exact agreement on value, rest and count. T is named at every call because it
// can't be deduced from a braced list of cases.
template <class T>
void expectaccepts(int prec, const std::vector<Accept<T>>& cases) {
  for (const Accept<T>& c : cases) {
    SCOPED_TRACE("text: " + c.text);
    const Readings<T> r = Read<T>::readsPrec(prec, c.text);
    // A refused text ends this helper here, before the empty optional is dereferenced, so the
    // cases after it in the same list don't run. The calling test goes on with its next statement.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->value, c.value);
    // The rest is a view into c.text, which the case list keeps alive for the whole loop.
    EXPECT_EQ(r->rest, c.rest);
    EXPECT_EQ(r->count, c.count);
  }
}

// Refusal means that no value can be read from the front of the text. Surplus after a complete
// value is no refusal, so a text belongs in such a list only if it breaks before the value is
// complete: "(North" does, "North)" does not.
template <class T>
void expectrefuses(int prec, const std::vector<Text>& texts) {
  for (const Text& text : texts) {
    SCOPED_TRACE("text: " + text);
    EXPECT_FALSE(Read<T>::readsPrec(prec, text).has_value());
  }
}

// ---- Tokens and white space ----

TEST(ReaderTokens, EveryWhiteSpaceCharacterIsSkipped) {
  // Characters from several separate ranges, one of each. The size check below guards the table
  // itself: a character lost in editing would otherwise shrink the test silently.
  const std::u32string spaces =
      U"\t\n\v\f\r \u00A0\u1680\u180E\u2000\u2001\u2002\u2003\u2004"
      U"\u2005\u2006\u2007\u2008\u2009\u200A\u202F\u205F\u3000";
  ASSERT_EQ(spaces.size(), 23u);
  // Each character is tried before a token, inside parentheses on both sides, and after the last
  // token. In the last position it must come back as the rest, because white space is skipped on
  // the way to a token and never after one.
  for (char32_t c : spaces) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c));
    const Text space = utf8(std::u32string(1, c));
    expectaccepts<Direction>(
        0, {{space + "North", Direction::North},
            {"(" + space + "North" + space + ")" + space, Direction::North, space}});
  }
  // Next to white space in the tables, but not white space.
  expectrefuses<Direction>(0, {utf8(U"\u0085North"), utf8(U"\u2028North"), utf8(U"\u2029North"),
                               utf8(U"\u200BNorth"), utf8(U"\uFEFFNorth"), utf8(U"\u180DNorth"),
                               "\x1CNorth", "\x1FNorth", "\x08North", "\x0ENorth"});
}

TEST(ReaderTokens, OperatorRunsAndTheEqualsToken) {
  const Text room = R"(Room {name = "A", desc = "B", exits = []})";
  const Room a("A", "B", {});
  // Blanks around "=" are optional because neither a letter, a quote nor a parenthesis can join an
  // operator run. In "=(" the run ends after "=", so the parenthesis opens the field's value.
  expectaccepts<Room>(0, {
                             {room, a},
                             {R"(Room{name="A",desc="B",exits=[]})", a},
                             {R"(Room {name =("A"), desc =(("B")), exits =([])})", a},
                         });
  // An operator run is one token, so "==" or "=>" is not an "=" followed by something else, and
  // testfield fails on it. The last text fails later: after the name's literal the room wants a
  // comma and finds a semicolon.
  expectrefuses<Room>(0, {
                             R"(Room {name == "A", desc = "B", exits = []})",
                             R"(Room {name => "A", desc = "B", exits = []})",
                             R"(Room {name : "A", desc = "B", exits = []})",
                             R"(Room {name =: "A", desc = "B", exits = []})",
                             R"(Room {name = "A"; desc = "B", exits = []})",
                         });
  // "=" then "-3" with a blank between is the equals token, the minus token and 3; "=-3"
  // is one operator run.
  const Text state = R"(Gamestate {playerloc = Room {name = "", desc = "", exits = []}, )"
                     R"(npcloc = Room {name = "", desc = "", exits = []}, itemlocs = [], )"
                     R"(portallocs = [], rooms = [], timer = -3})";
  const Readings<Gamestate> spaced = Read<Gamestate>::readsPrec(0, state);
  ASSERT_TRUE(spaced.has_value());
  EXPECT_EQ(spaced->value.timer, -3);
  Text joined = state;
  // Removes the one blank between the sign and the equals character. Everything else in the text
  // stays as it was when it read successfully, so the refusal can come from nothing but the joined
  // run.
  joined.replace(joined.find("= -3"), 4, "=-3");
  EXPECT_FALSE(Read<Gamestate>::readsPrec(0, joined).has_value());
}

TEST(ReaderTokens, IdentifiersAreWholeRuns) {
  // The identifier is taken whole before it is compared, so "Northward" is looked up as a
  // nine-letter word and matches no name; it is not read as North with a rest "ward". "(North"
  // fails later, in testclose, for want of its one closing parenthesis.
  expectrefuses<Direction>(0, {"north", "NORTH", "Northward", "North_", "North1", "North'",
                               "\"North\"", "'N'", "_North", "", "   ", "(North"});
  // The counterpart: a character that can't continue an identifier ends it and stays unread. In
  // "(North))" the run holds one "(", so one ")" is consumed and the second is left as the rest.
  expectaccepts<Direction>(0, {{"North)", Direction::North, ")"},
                               {"North,", Direction::North, ","},
                               {"North North", Direction::North, " North"},
                               {"(North))", Direction::North, ")"},
                               {"North\"x\"", Direction::North, "\"x\""}});
}

// Letters and digits beyond ASCII continue an identifier as ASCII ones do; other
// characters above U+007F end it and stay in the rest.
TEST(ReaderTokens, IdentifiersTakeUnicodeLettersAndDigits) {
  // Beyond plain letters, this covers a decimal digit of another script, a superscript digit and a
  // Roman numeral character. All three extend the word, so the lookup sees a longer name and finds
  // nothing.
  expectrefuses<Direction>(0, {"North\u00e9", "North\u0391", "North\u4e00", "North\u0663",
                               "North\u00b2", "North\u2160", "Nor\u00e9th"});
  // Punctuation, a combining accent, a currency sign and a line separator end the word. The
  // no-break space ends it as well, and remains in the rest together with the "x" behind it.
  expectaccepts<Direction>(0, {{"North\u00b7", Direction::North, "\u00b7"},
                               {"North\u0301", Direction::North, "\u0301"},
                               {"North\u00a3", Direction::North, "\u00a3"},
                               {"North\u2028", Direction::North, "\u2028"},
                               {"North\u00a0x", Direction::North, "\u00a0x"}});
  // A state whose record word runs on into a letter is no state.
  expectrefuses<Itemloc>(0, {"Inv\u00e9", "Inv\u00c0"});
  // The multiplication sign lies in the middle of the accented Latin letters of its block. A plain
  // range test for letters there would swallow it and refuse this text.
  expectaccepts<Itemloc>(0, {{"Inv\u00d7", Itemloc(Inv{}), "\u00d7"}});
}

// ---- Enumerations ----

TEST(ReaderEnumerations, NamesOfEachType) {
  expectaccepts<Direction>(0, {{"North", Direction::North},
                               {"East", Direction::East},
                               {"West", Direction::West},
                               {"South", Direction::South},
                               {"  North", Direction::North},
                               {"(North)", Direction::North},
                               {"((North))", Direction::North},
                               {"( North )", Direction::North}});
  expectaccepts<Item>(
      0,
      {{"Box", Item::Box}, {"Hat", Item::Hat}, {"Baby", Item::Baby}, {"Whistle", Item::Whistle}});
  expectaccepts<Portal>(0, {{"Blue", Portal::Blue}, {"Orange", Portal::Orange}});
  // The lookup goes through the names of the requested type alone, so a name that is valid for
  // another enumeration is as unknown as a misspelt one. Case matters too: "box" is not Box.
  expectrefuses<Item>(0, {"Blue", "North", "Inv", "box"});
  expectrefuses<Portal>(0, {"Box", "Nowhere", "Red"});
  // No precedence limit.
  expectaccepts<Direction>(1000, {{"South", Direction::South}});
}

// ---- Integers ----

TEST(ReaderIntegers, Accepted) {
  // Values wrap modulo 2^64 instead of failing. 18446744073709551615 is 2^64 - 1, all bits set,
  // hence -1, and one more gives 0. For -9223372036854775809 the magnitude 2^63 + 1 is negated to
  // 2^63 - 1, the largest positive value. A one with 400 zeros is 10^400, a multiple of 2^64,
  // hence 0. The minus is a token of its own, which is why a blank or a line end may stand between
  // it and the digits.
  expectaccepts<std::int64_t>(0, {
                                     {"17", 17},
                                     {"-3", -3},
                                     {"- 3", -3},
                                     {"-\n3", -3},
                                     {"(-3)", -3},
                                     {"( - 5 )", -5},
                                     {"((5))", 5},
                                     {"0x1F", 31},
                                     {"0X1f", 31},
                                     {"0o17", 15},
                                     {"0O17", 15},
                                     {"007", 7},
                                     {"0", 0},
                                     {"-0", 0},
                                     {"-0x10", -16},
                                     {"9223372036854775807", 9223372036854775807},
                                     {"18446744073709551615", -1},
                                     {"18446744073709551616", 0},
                                     {"9223372036854775808", kMin},
                                     {"-9223372036854775808", kMin},
                                     {"-9223372036854775809", 9223372036854775807},
                                     {"0x1FFFFFFFFFFFFFFFF", -1},
                                     {"0o2000000000000000000000", 0},
                                     {"1" + std::string(400, '0'), 0},
                                 });
  // What follows a number token is the caller's.
  expectaccepts<std::int64_t>(0, {
                                     {"0x", 0, "x"},
                                     {"0xg", 0, "xg"},
                                     {"0o8", 0, "o8"},
                                     {"7.", 7, "."},
                                     {"7.e5", 7, ".e5"},
                                     {"7e", 7, "e"},
                                     {"7e+", 7, "e+"},
                                     {"7}", 7, "}"},
                                     {"0x1.5", 1, ".5"},
                                     {"3 ", 3, " "},
                                     {"(3))", 3, ")"},
                                 });
  // The writer puts a negative number in parentheses at this level, but the reader doesn't insist
  // on them: the integer reader ignores its precedence argument.
  expectaccepts<std::int64_t>(11, {{"-3", -3}});
}

TEST(ReaderIntegers, Refused) {
  // A complete fraction or exponent belongs to the number token, so "3.0" and "3e2" are refused
  // outright, although their values are whole; "7." and "7e" above are different, since there the
  // token ends after the 7. After a minus the digits must follow directly, so "-(3)" fails. "--3"
  // and "=-5" start with a longer operator run, not with a minus. The last text is a digit three
  // of another script, which starts no number.
  expectrefuses<std::int64_t>(
      0, {"+3", "--3", "-+5", "-(3)", "- (3)", "3.0", "3e2", "3E-1", "3e+2",  "0.5",     "",
          "-",  "x",   "(3",  "((3)", "()",    "-x",  "=-5", "'3'",  "\"3\"", "\xD9\xA3"});
}

// ---- Texts and escapes ----

TEST(ReaderTexts, LiteralsAndEscapes) {
  // Named escapes take the longest name that fits: "\SOHH" is SOH and then H, and the empty escape
  // "\&" is what separates SO from a following H. The same separator ends a number, so "\233\&1"
  // is two characters while "\2331" is one. Surrogate code points are accepted, written as numbers
  // or raw. The text that starts with a zero byte is built with an explicit length, because a
  // plain C string would end at that byte.
  expectaccepts<Text>(
      0, {
             {R"("")", ""},
             {R"("Attic")", "Attic"},
             {R"(("Attic"))", "Attic"},
             {R"(((("Attic"))))", "Attic"},
             {R"("\SOH")", "\x01"},
             {R"("\SO\&H")", "\x0EH"},
             {R"("\SOHH")", "\x01H"},
             {R"("\SO")", "\x0E"},
             {R"("\233\&1")", utf8(U"\u00E91")},
             {R"("\2331")", utf8(U"\u091B")},
             {R"("\1234")", utf8(U"\u04D2")},
             {R"("\1114111")", utf8(U"\U0010FFFF")},
             {R"("\x10FFFF\o4177777")", utf8(U"\U0010FFFF\U0010FFFF")},
             {R"("\00000000000000000000065")", "A"},
             {R"("\x41\X41\o101\O101\65\^A")", "AAAAA\x01"},
             {R"("\^@\^[\^_\^Z")", Text("\0\x1B\x1F\x1A", 4)},
             {R"("\a\b\f\n\r\t\v")", "\a\b\f\n\r\t\v"},
             {R"("\\\"\'")", "\\\"'"},
             {R"("a\ \b")", "ab"},
             {"\"a\\\n\t" + utf8(U"\u3000") + "\\b\"", "ab"},
             {R"("\&")", ""},
             {R"("\&\&x\&")", "x"},
             {"\"raw\nline\ttab\x01\x7F\"", "raw\nline\ttab\x01\x7F"},
             {utf8(U"\"caf\u00E9 \u20AC \U0010FFFF\""), utf8(U"caf\u00E9 \u20AC \U0010FFFF")},
             {R"("\55296\57343")", utf8(U"\xD800\xDFFF")},
             {utf8(U"\"\xD800\""), utf8(U"\xD800")},
             {R"("'")", "'"},
             {R"("a"b)", "a", "b"},
             {R"("a" )", "a", " "},
         });
}

TEST(ReaderTexts, EveryNamedEscape) {
  // The position in this table is the expected code, 0 for the first name up to 32 for the last.
  // Inserting, dropping or reordering a name shifts the expected values of all that follow.
  const std::vector<std::string_view> names = {
      "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP"};
  for (std::size_t code = 0; code < names.size(); ++code) {
    SCOPED_TRACE(names[code]);
    // The one-character text is built from a count and a character, so that code 0 gives a text of
    // length one and not an empty one.
    expectaccepts<Text>(0, {{"\"\\" + Text(names[code]) + "\"", Text(1, static_cast<char>(code))}});
  }
  // DEL has code 127 and doesn't continue the table, so it stands apart. "\DC12" must read as DC1
  // and the digit 2. The expected text is split into two literals because C++ would otherwise take
  // the 2 as a further hex digit of "\x11".
  expectaccepts<Text>(0, {{R"("\DEL")", "\x7F"},
                          {R"("\DC12")",
                           "\x11"
                           "2"}});
}

TEST(ReaderTexts, RefusedLiterals) {
  // Four groups meet here: numbers past the last code point (1114112 is 0x110000, one too many),
  // escapes that don't exist or have the wrong case, literals or gaps that never close, and bytes
  // that aren't valid UTF-8. In the text made of a quote, a backslash and a quote, the second
  // quote is escaped, so the literal has no end.
  expectrefuses<Text>(0, {
                             R"("\1114112")",
                             R"("\x110000")",
                             R"("\99999999999999999999999999999999")",
                             R"("\4294967361")",  // 2^32 + 65: no wrap-around to "A"
                             R"("\x100000041")",
                             R"("\q")",
                             R"("\e")",
                             R"("\u0041")",
                             R"("\o")",
                             R"("\o9")",
                             R"("\x")",
                             R"("\xg")",
                             R"("\^a")",
                             R"("\^")",
                             R"("\^?")",
                             R"("\so")",
                             R"("\Sx")",
                             R"("a\ b")",
                             R"("a\ )",
                             R"("unclosed)",
                             R"(")",
                             R"("\")",
                             "\"bad \xFF byte\"",
                             "\"overlong \xC0\x80\"",
                             "\"above \xF4\x90\x80\x80\"",
                             "\"cut \xE2\x82\"",
                             "Attic",
                             "'A'",
                             "",
                             R"(("Attic")",
                             R"(("Attic"")",
                         });
}

TEST(ReaderTexts, ListFormAndItsAmbiguity) {
  // Parentheses multiply the readings only when they stand around a list of characters: three of
  // them around "[]" give 4 readings. Around a quoted literal they leave the count at 1, and so do
  // those around a single character, where nothing can share them. A surplus ")" isn't counted:
  // "(['a']))" has k = 1, hence 2 readings and one ")" left over.
  expectaccepts<Text>(0, {
                             {"[]", ""},
                             {"['a','b']", "ab"},
                             {"[ 'A' , ('t') , (('t')) ]", "Att"},
                             {R"(['\''])", "'"},
                             {R"(['"'])", "\""},
                             {R"(['\"'])", "\""},
                             {R"(['\n','\SOH','\^A','\65','\x10FFFF'])", utf8(U"\n\x01\x01"
                                                                              U"A\U0010FFFF")},
                             {utf8(U"['\u00E9','\xD800']"), utf8(U"\u00E9\xD800")},
                             {"['\n']", "\n"},
                             // k parentheses split between the text and the list: k + 1.
                             {"(['a','b'])", "ab", "", 2},
                             {"((['A']))", "A", "", 3},
                             {"( ( ( [] ) ) )", "", "", 4},
                             {"(['a']))", "a", ")", 2},
                             {R"(("ab"))", "ab"},
                         });
  // Each element must yield exactly one character. "\&" and a gap are fine in a quoted literal but
  // yield none, so they are refused between single quotes. "[(('a')]" opens two parentheses around
  // its character and closes one.
  expectrefuses<Text>(
      0, {"['']", "[''']", R"(['\&'])", R"(['\ \'])", "['ab']", "['a',]", "[,'a']", "['a' 'b']",
          "['a'", "[\"a\"]", "[(('a')]", "(['a']", "['\\q']", "['\\1114112']", "['a'"});
}

// ---- Lists ----

TEST(ReaderLists, ElementsInOrder) {
  using Directions = std::vector<Direction>;
  const Readings<Directions> none = Read<Direction>::readList("[]");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->value.empty());
  // The same value with blanks, with a parenthesised element, and with one or two parentheses
  // around the list. The count stays 1 in all four, since the extra reading per parenthesis
  // belongs to texts in list form and not to lists in general.
  for (const Text& text : {Text("[North,South,North]"), Text(" [ North , (South) , North ] "),
                           Text("([North,South,North])"), Text("(([North,South,North]))")}) {
    SCOPED_TRACE(text);
    const Readings<Directions> r = Read<Direction>::readList(text);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->value, (Directions{Direction::North, Direction::South, Direction::North}));
    EXPECT_EQ(r->count, 1u);
    // Of the four texts one ends in a blank, and that blank must be left unread.
    EXPECT_EQ(r->rest, text.back() == ' ' ? " " : "");
  }
  // A comma promises another element, so a trailing one is an error. "[[North]]" fails because an
  // element here is a direction, and a direction can't begin with a bracket.
  for (std::string_view text : {"[North,]", "[,North]", "[North South]", "[North", "([North]",
                                "North", "[,]", "[[North]]"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Read<Direction>::readList(text).has_value());
  }
  const std::string_view surplus = "[North]]x";
  const Readings<Directions> r = Read<Direction>::readList(surplus);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->rest, "]x");
}

TEST(ReaderLists, CountsMultiplyAndSaturate) {
  // Every element multiplies the count of the whole list: one parenthesis around each of two
  // character lists gives 2 * 2 = 4.
  const Readings<std::vector<Text>> four = Read<Text>::readList("[(['a']),(['b'])]");
  ASSERT_TRUE(four.has_value());
  EXPECT_EQ(four->value, (std::vector<Text>{"a", "b"}));
  EXPECT_EQ(four->count, 4u);
  // The factors are 2 for the first text, 1 for the quoted literal, which is never ambiguous, and
  // 3 for the text in two parentheses.
  const Readings<std::vector<Text>> six = Read<Text>::readList("[(['a']),\"x\",((['b']))]");
  ASSERT_TRUE(six.has_value());
  EXPECT_EQ(six->count, 6u);
  // A hundred ambiguous names: 2^100 readings, counted, never listed.
  Text many = "[";
  // Each element doubles the count, so this builds the product without needing a large input.
  for (int i = 0; i < 100; ++i) many += i == 0 ? "(['x'])" : ",(['x'])";
  many += "]";
  const Readings<std::vector<Text>> lots = Read<Text>::readList(many);
  ASSERT_TRUE(lots.has_value());
  EXPECT_EQ(lots->value.size(), 100u);
  // After 63 elements the count is 2^63. The next doubling would pass the maximum, which multiply
  // sees beforehand, since 2^63 is greater than the maximum divided by 2, so it stores the
  // maximum. The remaining elements keep it there; without that check the product would wrap to 0.
  EXPECT_EQ(lots->count, kManyReadings);
}

TEST(ReaderLists, ReadListPrecIgnoresPrecedence) {
  // The reader remembers 11 and passes it on, but a list drops it and reads its elements at
  // precedence 0. That is why "-2" stands bare here.
  const Reader<std::vector<std::int64_t>> reader = Read<std::int64_t>::readListPrec(11);
  EXPECT_EQ(reader.precedence(), 11);
  const Readings<std::vector<std::int64_t>> r = reader("[1,-2,(0x3)] tail");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->value, (std::vector<std::int64_t>{1, -2, 3}));
  EXPECT_EQ(r->rest, " tail");
}

// ---- Pairs ----

TEST(ReaderPairs, TheirOwnParenthesesAndShared) {
  // The count of ")" right after the name tells which parentheses were the name's own. In the text
  // with North in two pairs and one ")" too many, the run holds 3, the name takes 2, and the one
  // left is the pair's own, so the last ")" is the rest. With a run of 4 the same name leaves one
  // optional parenthesis around the pair, which must be closed. None of this adds readings: the
  // two counts of 2 come from the exit's name in list form.
  const Exit attic(Direction::North, "Attic");
  expectaccepts<Exit>(0, {
                             {R"((North,"Attic"))", attic},
                             {R"(( North , "Attic" ))", attic},
                             {R"(((North,"Attic")))", attic},
                             {R"(((((North,"Attic")))))", attic},
                             {R"(((North),"Attic"))", attic},
                             {R"((((North)),"Attic"))", attic},
                             {R"((((North)),"Attic")))", attic, ")"},
                             {R"(((((North)),"Attic")))", attic},
                             {R"((North,("Attic")))", attic},
                             {R"((North,"Attic") x)", attic, " x"},
                             {R"((North,(['A','t','t','i','c'])))", attic, "", 2},
                             {R"(((North,(['A','t','t','i','c']))))", attic, "", 2},
                         });
  // A pair can't do without its own parenthesis. "(North)" closes its only one before the comma,
  // and a name in two closed parentheses after a run of 2 leaves none for the pair either; both
  // are stopped by the comparison of a with k - 1. A text with no "(" at all is refused before
  // that subtraction, which is unsigned and would wrap.
  expectrefuses<Exit>(0, {
                             R"((North "Attic"))",
                             R"(North,"Attic")",
                             R"(("Attic",North))",
                             R"((North,"Attic",))",
                             R"((North,"Attic")",
                             R"(((North,"Attic"))",
                             R"(((North)),"Attic"))",
                             R"((((North))),"Attic"))",
                             R"(((North,"Attic")x))",
                             R"((North))",
                             R"(()",
                             R"((north,"Attic"))",
                         });
  // The first text has a spare parenthesis around the pair, the second has two around the place.
  // The latter are counted by the place's own reader, after the comma.
  expectaccepts<std::pair<Item, Itemloc>>(
      0, {{"((Hat,Inv))", {Item::Hat, Inv{}}}, {"(Hat,((Inv)))", {Item::Hat, Inv{}}}});
  // The order of the components and the type of each are fixed: an item goes with Inv or a room,
  // never with Nowhere or a portal.
  expectrefuses<std::pair<Item, Itemloc>>(0, {"(Inv,Hat)", "(Hat,Nowhere)", "(Blue,Inv)"});
  expectaccepts<std::pair<Portal, Portalloc>>(0,
                                              {{"(Orange,Nowhere)", {Portal::Orange, Nowhere{}}}});
  expectrefuses<std::pair<Portal, Portalloc>>(0, {"(Orange,Inv)", "(Hat,Nowhere)"});
}

TEST(ReaderPairs, ExitsList) {
  const Readings<Exits> r =
      Read<Exit>::readList(R"([(North,"Dungeon"),(East,"Kitchen"),(South,"Attic")])");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->value, (Exits{{Direction::North, "Dungeon"},
                             {Direction::East, "Kitchen"},
                             {Direction::South, "Attic"}}));
  // Repeated exits are kept as they come. The list reader appends every element and looks for no
  // duplicates.
  const Readings<Exits> repeated = Read<Exit>::readList(R"([(West,""),(West,"")])");
  ASSERT_TRUE(repeated.has_value());
  EXPECT_EQ(repeated->value.size(), 2u);
}

// ---- Records ----

const Text kR = R"(Room {name = "Foyer", desc = "A hall.", exits = [(North,"Dungeon"),)"
                R"((South,"Attic")]})";
// The value of the text above, with the exits in the order in which they are written there. Change
// the two together.
const Room kFoyer("Foyer", "A hall.", {{Direction::North, "Dungeon"}, {Direction::South, "Attic"}});

// Spreads a text over many lines without changing its value: each blank outside quotes becomes a
// carriage return and a line feed, and a line feed follows each comma and opening bracket. So
// "{name = " turns into "{", LF, "name", CR LF, "=", CR LF. Every quote flips the state, so the
// text must hold no escaped quote and no quote as a character literal.
Text withlineends(const Text& text) {
  Text out;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted) {
      out += "\r\n";
      continue;
    }
    out += c;
    if (!quoted && (c == ',' || c == '(' || c == '[' || c == '{')) out += '\n';
  }
  return out;
}

TEST(ReaderRecords, RoomForms) {
  Text bare;
  bool quoted = false;
  for (char c : kR) {
    if (c == '"') quoted = !quoted;
    if (c != ' ' || quoted) bare += c;
  }
  // Checks the stripping loop itself: the blank inside "A hall." must survive while the others go.
  // Otherwise the cases below might test a text that differs from the intended one.
  ASSERT_EQ(bare, R"(Room{name="Foyer",desc="A hall.",exits=[(North,"Dungeon"),(South,"Attic")]})");
  // 0 and 11 are the two ends of the range in which a record may stand bare, so the whole table
  // must hold at both.
  for (int prec : {0, 11}) {
    SCOPED_TRACE(prec);
    expectaccepts<Room>(prec, {
                                  {kR, kFoyer},
                                  {bare, kFoyer},
                                  {withlineends(kR), kFoyer},
                                  {"(" + kR + ")", kFoyer},
                                  {"((" + kR + "))", kFoyer},
                                  {" ( (\t" + kR + " ) ) ", kFoyer, " "},
                                  {kR + ")", kFoyer, ")"},
                                  {kR + "  rest", kFoyer, "  rest"},
                              });
  }
  // One level above the limit the bare record is refused. Parentheses lift the limit, because
  // inside them the reader starts again at precedence 0.
  expectrefuses<Room>(12, {kR});
  expectaccepts<Room>(12, {{"(" + kR + ")", kFoyer}});
  expectrefuses<Room>(0, {"(" + kR, "((" + kR + ")"});
}

TEST(ReaderRecords, FieldValuesInParenthesesAndCounts) {
  // The count of 12 is 2 for the name in one parenthesis, times 3 for the description in two,
  // times 2 for the exit's text. The parentheses around the empty exits list in the first case add
  // nothing, as that is a list of pairs and not a text.
  expectaccepts<Room>(
      0,
      {
          {R"(Room {name = ("Foyer"), desc = (("A hall.")), exits = ([])})",
           Room("Foyer", "A hall.", {})},
          {R"(Room {name = ['F','o','y','e','r'], desc = "", exits = []})", Room("Foyer", "", {})},
          {R"(Room {name = (['F','o','y','e','r']), desc = "", exits = []})", Room("Foyer", "", {}),
           "", 2},
          {R"(Room {name = (['F']), desc = ((['x'])), exits = [(North,(['y']))]})",
           Room("F", "x", {{Direction::North, "y"}}), "", 12},
          {R"(Room {name = "", desc = "", exits = [(East,"Nowhere to be found")]})",
           Room("", "", {{Direction::East, "Nowhere to be found"}})},
      });
}

TEST(ReaderRecords, RefusedForms) {
  // The fields are read in one fixed order, each exactly once, with commas between them and none
  // before or after. A label is a bare identifier that must match to the letter, so quoting it,
  // putting it in parentheses or changing its case breaks the record.
  expectrefuses<Room>(0, {
                             R"(Room {desc = "A hall.", name = "Foyer", exits = []})",
                             R"(Room {name = "Foyer", desc = "A hall."})",
                             R"(Room {name = "Foyer", desc = "A hall.", exits = [],})",
                             R"(Room {, name = "Foyer", desc = "A hall.", exits = []})",
                             R"(Room {name = "F", name = "F", desc = "A", exits = []})",
                             R"(Room {name = "F", desc = "A", exits = [], exits = []})",
                             R"(room {name = "Foyer", desc = "A hall.", exits = []})",
                             R"(Rooms {name = "Foyer", desc = "A hall.", exits = []})",
                             R"(Room{})",
                             R"(Room "Foyer" "A hall." [])",
                             R"(Room {(name) = "Foyer", desc = "A hall.", exits = []})",
                             R"(Room {"name" = "Foyer", desc = "A hall.", exits = []})",
                             R"(Room {Name = "Foyer", desc = "A hall.", exits = []})",
                             R"(Room {na me = "Foyer", desc = "A hall.", exits = []})",
                             R"(Room {name = "Foyer", desc = "A hall.", exits = [(Up,"x")]})",
                             R"(Room {name = Foyer, desc = "A hall.", exits = []})",
                             R"(Room {name = "Foyer", desc = "A hall.", exits = [])",
                             R"(Room (name = "Foyer", desc = "A hall.", exits = []))",
                         });
}

TEST(ReaderRecords, ListOfRooms) {
  const Readings<std::vector<Room>> empty = Read<Room>::readList("[]");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->value.empty());
  // The input is a temporary that is gone after this statement. The value owns its texts and may
  // be used below, but the rest would point into freed memory, so it must not be examined here.
  const Readings<std::vector<Room>> two = Read<Room>::readList("[" + kR + ",(" + kR + ")]");
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(two->value, (std::vector<Room>{kFoyer, kFoyer}));
  const Readings<std::vector<Room>> one = Read<Room>::readListPrec(11)("([" + kR + "])");
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->value, std::vector<Room>{kFoyer});
  EXPECT_FALSE(Read<Room>::readList("[" + kR + ",]").has_value());
  EXPECT_FALSE(Read<Room>::readList("[," + kR + "]").has_value());
}

// ---- Places ----

TEST(ReaderPlaces, NullaryWords) {
  // The word ends at the first character that can't belong to an identifier, so in "Inv(" the
  // parenthesis is left unread. It isn't taken as the start of an argument, since this word has
  // none.
  expectaccepts<Itemloc>(0, {{"Inv", Inv{}},
                             {"(Inv)", Inv{}},
                             {"((Inv))", Inv{}},
                             {"\n ( \tInv\r\n) x", Inv{}, " x"},
                             {"Inv(", Inv{}, "("}});
  expectaccepts<Portalloc>(0, {{"Nowhere", Nowhere{}}, {"(((Nowhere)))", Nowhere{}}});
  // The nullary word and the constructor's word are both specific to the type: an item's place
  // knows neither Nowhere nor Portalloc, and the lines below check the reverse.
  expectrefuses<Itemloc>(0, {"inv", "INV", "Invx", "Inventory", "\"Inv\"", "Nowhere",
                             "Portalloc (" + kR + ")", "(Inv", "((Inv)"});
  expectrefuses<Portalloc>(0, {"nowhere", "NowhereElse", "Inv", "Itemloc (" + kR + ")"});
  // The nullary word has no precedence limit.
  expectaccepts<Itemloc>(11, {{"Inv", Inv{}}});
}

TEST(ReaderPlaces, ConstructorWithRoom) {
  // The room may follow bare, because it is read at level 11, the highest at which a record needs
  // no parentheses. The blank after the constructor's word can go when a parenthesis follows, as
  // that ends the identifier.
  for (const Text& form :
       {"Itemloc " + kR, "Itemloc (" + kR + ")", "Itemloc ((" + kR + "))", "(Itemloc " + kR + ")",
        "((Itemloc (" + kR + ")))", "Itemloc(" + kR + ")", withlineends("Itemloc (" + kR + ")")}) {
    expectaccepts<Itemloc>(0, {{form, kFoyer}});
    Text portal = form;
    // Swaps the constructor's word, seven characters long, so that the same shapes are tried for
    // the other type.
    portal.replace(portal.find("Itemloc"), 7, "Portalloc");
    expectaccepts<Portalloc>(0, {{portal, kFoyer}});
  }
  // "ItemlocRoom" is a single identifier and matches neither word. The constructor takes a room
  // and nothing else, so a nullary word, a quoted name or a list after it is refused.
  expectrefuses<Itemloc>(
      0, {"ItemlocRoom {name = \"\", desc = \"\", exits = []}", "Itemloc", "Itemloc Inv",
          "Itemloc \"Foyer\"", "itemloc (" + kR + ")", "Itemloc (" + kR, "Itemloc [" + kR + "]"});
  // At precedence 11 only the parenthesised form reads.
  expectrefuses<Itemloc>(11, {"Itemloc (" + kR + ")", "Itemloc " + kR});
  // The outer parenthesis resets the level to 0, which is within the constructor's limit of 10.
  // The pair around the room alone, as in the refused text above, doesn't help, because the
  // constructor itself still stands bare.
  expectaccepts<Itemloc>(11, {{"(Itemloc (" + kR + "))", kFoyer}});
  expectrefuses<Portalloc>(11, {"Portalloc (" + kR + ")"});
  // 10 is the last level at which the constructor reads without parentheses.
  expectaccepts<Portalloc>(10, {{"Portalloc (" + kR + ")", kFoyer}});
}

// ---- The whole state ----

// The worked example at `timer` moves, and its text at 7.
Gamestate hallstate(std::int64_t timer) { return testing::workedexample(timer); }
const Text kS(testing::kWorkedexample);
// This room text must occur word for word inside the worked example, since several cases below
// find and replace it there.
const Text kHallText(testing::kHallText);

// Builds a variant of a text by changing the first occurrence of a pattern; later ones stay.
Text replaced(Text text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  // A pattern that isn't found must fail the test, or a case would quietly run on the unchanged
  // text. It can't be an ASSERT, which returns without a value and so needs a void function; the
  // text is returned unchanged instead.
  EXPECT_NE(at, Text::npos) << from;
  if (at != Text::npos) text.replace(at, from.size(), to);
  return text;
}

void expectstate(const Text& text, const Gamestate& expected) {
  SCOPED_TRACE("text: " + text);
  const std::variant<Gamestate, Failure> r = read(text);
  // The failure is fetched for the message only if the assertion fails, when the variant does hold
  // one. Stopping here also keeps the next line from asking for a state that isn't there.
  ASSERT_EQ(r.index(), 0u) << static_cast<int>(std::get<Failure>(r));
  EXPECT_EQ(std::get<Gamestate>(r), expected);
}

void expectfailure(const Text& text, Failure failure) {
  SCOPED_TRACE("text: " + text);
  const std::variant<Gamestate, Failure> r = read(text);
  ASSERT_EQ(r.index(), 1u);
  EXPECT_EQ(std::get<Failure>(r), failure);
}

TEST(ReaderState, AcceptedTexts) {
  Text bare;
  bool quoted = false;
  for (char c : kS) {
    if (c == '"') quoted = !quoted;
    if (c != ' ' || quoted) bare += c;
  }
  const Gamestate seven = hallstate(7);
  // Unlike the single readers, the whole parse accepts white space after the last token, because
  // it goes on to ask whether the text is at its end. The variants also cover line ends, no blanks
  // at all, and extra or missing parentheses around a room.
  for (const Text& text :
       {kS, kS + "\n", kS + "\r\n", kS + " \t ", " \n\n" + kS,
        utf8(U"\u3000") + kS + utf8(U"\u00A0"), bare, withlineends(kS), "(" + kS + ")",
        "((" + kS + "))\n", replaced(kS, "Itemloc (" + kHallText + ")", "Itemloc " + kHallText),
        replaced(kS, "Portalloc (" + kHallText + ")", "Portalloc ((" + kHallText + "))")}) {
    expectstate(text, seven);
  }
  expectstate(replaced(kS, "timer = 7", "timer = -3"), hallstate(-3));
  expectstate(replaced(kS, "timer = 7", "timer = (-3)"), hallstate(-3));
  expectstate(replaced(kS, "timer = 7", "timer=(-3)"), hallstate(-3));
  expectstate(replaced(kS, "timer = 7", "timer = 0x7"), seven);
  expectstate(replaced(kS, "timer = 7", "timer = -9223372036854775808"), hallstate(kMin));
  // A text as a list of characters without parentheses has one reading, so the state isn't
  // ambiguous.
  expectstate(
      replaced(kS, R"(npcloc = Room {name = "Hall")", R"(npcloc = Room {name = ['H','a','l','l'])"),
      seven);
  expectstate(replaced(kS, R"(npcloc = Room {name = "Hall")", R"(npcloc = Room {name = ("Hall"))"),
              seven);
  const Room empty("", "", {});
  // Nothing ties the parts of a state together while reading: this one has an exit to a room that
  // no list holds, and the reader takes it as written.
  const Gamestate odd{empty,      Room("A", "", {{Direction::South, "Missing"}}),
                      Itemlocs(), Portallocs(),
                      Roomlist(), 0};
  expectstate(R"(Gamestate{playerloc=Room{name="",desc="",exits=[]},)"
              R"(npcloc=Room{name="A",desc="",exits=[(South,"Missing")]},)"
              R"(itemlocs=[],portallocs=[],rooms=[],timer=0})",
              odd);
}

// The engine reports these two outcomes as "read: no parse" and "read: ambiguous parse".
TEST(ReaderState, Failures) {
  // Some of these hold a complete state and fail for what follows it, such as a second state, a
  // comma or a character that isn't white space. The others break inside: replacing the first
  // "playerloc" gives a wrong label, and dropping the quote after "Dim." makes the literal run on
  // to the next quote.
  const std::vector<Text> noparse = {
      "",
      " \n\t ",
      kS + kS,
      kS + "x",
      kS + ")",
      kS + ",",
      "(" + kS,
      "((" + kS + ")",
      kS.substr(0, kS.size() - 1),
      replaced(kS, "timer = 7", "timer =-3"),
      replaced(kS, "timer = 7", "timer = +3"),
      replaced(kS, "timer = 7", "timer = 7.0"),
      replaced(kS, "timer = 7", "timer = 7,"),
      replaced(kS, "timer = 7", "timer = \"7\""),
      replaced(kS, "Gamestate {", "gamestate {"),
      replaced(kS, "Gamestate {", "GameState {"),
      replaced(kS, "playerloc", "npcloc"),
      replaced(kS, ", timer = 7", ""),
      replaced(kS, "timer = 7", "timer = 7, timer = 7"),
      replaced(kS, "(Hat,Inv)", "(Hat,Nowhere)"),
      replaced(kS, "(Orange,Nowhere)", "(Orange,Inv)"),
      replaced(kS, "(Hat,Inv)", "(Inv,Hat)"),
      replaced(kS, "[(Hat,Inv),", "[,(Hat,Inv),"),
      replaced(kS, "Itemloc (Room", "ItemlocRoom"),
      replaced(kS, "desc = \"Dim.\"", "desc = \"Dim.\\q\""),
      replaced(kS, "desc = \"Dim.\"", "desc = \"Dim."),
      kS + utf8(U"\u0085"),
      kS + "\xFF",
      "\xEF\xBB\xBF" + kS,
  };
  for (const Text& text : noparse) expectfailure(text, Failure::kNoParse);
  // Each variant swaps out this opening of the second room, so it must match the worked example
  // exactly.
  const Text name = R"(npcloc = Room {name = "Hall")";
  // The readings are 2, 3 and 2. In the third text the exit's name is "([])", an empty list of
  // characters in one parenthesis, so even an empty text can be ambiguous.
  for (const Text& text : {replaced(kS, name, R"(npcloc = Room {name = (['H','a','l','l']))"),
                           replaced(kS, name, R"(npcloc = Room {name = ((['H','a','l','l'])))"),
                           replaced(kS, "(North,\"Hall\")]}], timer", "(North,([]))]}], timer")}) {
    expectfailure(text, Failure::kAmbiguous);
  }
}

TEST(ReaderState, ReadInterface) {
  const Text text = kS + "  rest";
  const Readings<Gamestate> r = Read<Gamestate>::readsPrec(0, text);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->value, hallstate(7));
  // The single reader hands back what it didn't use, blanks included, where the whole parse would
  // have refused this text.
  EXPECT_EQ(r->rest, "  rest");
  EXPECT_FALSE(Read<Gamestate>::readsPrec(12, kS).has_value());
  EXPECT_TRUE(Read<Gamestate>::readPrec(12)("(" + kS + ")").has_value());
  const Readings<std::vector<Gamestate>> two = Read<Gamestate>::readList("[" + kS + "," + kS + "]");
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(two->value, (std::vector<Gamestate>{hallstate(7), hallstate(7)}));
  const Readings<std::vector<Itemloc>> places = Read<Itemloc>::readList("[Inv,(Inv)]");
  ASSERT_TRUE(places.has_value());
  EXPECT_EQ(places->value.size(), 2u);
}

// ---- Deep nesting: each reads (or fails) without recursion per parenthesis ----

TEST(ReaderNesting, MillionParenthesesAroundTheState) {
  // One call per parenthesis would need a million stack frames. The run is counted in a loop
  // instead, so depth costs time but no stack.
  const std::size_t n = 1000000;
  expectstate(Text(n, '(') + kS + Text(n, ')'), hallstate(7));
  expectfailure(Text(n, '(') + kS + Text(n - 1, ')'), Failure::kNoParse);
  // With one ")" too many the state itself is complete, and the failure comes from the check for
  // the end of the text.
  expectfailure(Text(n, '(') + kS + Text(n + 1, ')'), Failure::kNoParse);
  expectstate(replaced(kS, "timer = 7", "timer = " + Text(n, '(') + "-7" + Text(n, ')')),
              hallstate(-7));
}

TEST(ReaderNesting, TenThousandAroundAnExitAndAListText) {
  const std::size_t n = 10000;
  // Here the run is n + 1 long and the name closes none of it, so n parentheses belong to the
  // outside of the pair. In the text tried further down the run is n and the name closes n - 1,
  // which leaves exactly the pair's own.
  const Text exit = Text(n, '(') + R"((North,"Hall"))" + Text(n, ')');
  expectstate(
      replaced(kS, R"(rooms = [Room {name = "Hall", desc = "Dim.", exits = [(North,"Hall")])",
               "rooms = [Room {name = \"Hall\", desc = \"Dim.\", exits = [" + exit + "]"),
      hallstate(7));
  // The enumeration's own parentheses may take any share of the run.
  expectaccepts<Exit>(
      0, {{Text(n, '(') + "North" + Text(n - 1, ')') + ",\"x\")", {Direction::North, "x"}}});
  // A run of 10000 gives 10001 readings, found by one multiplication.
  const Text listtext = Text(n, '(') + "['H','a','l','l']" + Text(n, ')');
  expectaccepts<Text>(0, {{listtext, "Hall", "", n + 1}});
  expectfailure(
      replaced(kS, R"(npcloc = Room {name = "Hall")", "npcloc = Room {name = " + listtext),
      Failure::kAmbiguous);
  // The extra ")" stands where the room wants a comma, so no state is read at all. That outcome
  // wins over the ambiguity already counted, since the count is looked at only after a complete
  // parse.
  expectfailure(
      replaced(kS, R"(npcloc = Room {name = "Hall")", "npcloc = Room {name = " + listtext + ")"),
      Failure::kNoParse);
}

}  // namespace
}  // namespace quellstrom::codec
