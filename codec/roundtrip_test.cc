// Round trips: random values written by the writer read back as exactly one equal value.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "codec/reader.h"
#include "codec/writer.h"
#include "types/utf8.h"

namespace quellstrom::codec {
namespace {

// Draws pseudo-random game states and their parts, which the tests write out with the codec and
// read back, expecting an equal value. Larger values are built from smaller ones: characters make
// texts, texts make rooms, and rooms fill the places and lists of a state. Every draw advances the
// one engine, so adding, removing or reordering a draw changes all values after it for the same
// seed.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : rng_(seed) {}

  // Gives 0 to n - 1, both included; n must be at least 1, since the distribution needs its lower
  // bound not to exceed its upper one.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Characters from every range, weighted toward those that escapes and "\&" hinge on.
  char32_t character() {
    // Includes both sides of the UTF-8 length steps, such as 0x7FF and 0x800, and the ends of the
    // surrogate range. In Haskell string syntax 0x0E is written \SO, so an 'H' after it needs "\&"
    // between them, or the two would read as \SOH; a digit after a numeric escape needs it too.
    static constexpr char32_t kEdges[] = {
        0x00,   0x0E,   0x1F,   0x20,   '"',    '\\',   '\'',    '&',     'H',    '0',
        '9',    0x7E,   0x7F,   0x80,   0xA0,   0xFF,   0x7FF,   0x800,   0xD7FF, 0xD800,
        0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
    switch (below(6)) {
      case 0:
        return kEdges[below(std::size(kEdges))];
      case 1:
        return static_cast<char32_t>(below(0x20));
      case 2:
        return static_cast<char32_t>('0' + below(10));
      case 3:
        return static_cast<char32_t>(below(0x10000));
      case 4:
        return static_cast<char32_t>(below(0x110000));
      default:
        // Printable ASCII: 0x20 + 0x5E gives 0x7E as the highest.
        return static_cast<char32_t>(0x20 + below(0x5F));
    }
  }

  Text text() {
    Text out;
    for (int n = below(10); n > 0; --n) encode(character(), out);
    return out;
  }

  Room room() {
    Exits exits;
    // Gives 0 to 3 exits; directions may repeat, and the target texts need not name an existing
    // room.
    for (int n = below(4); n > 0; --n) exits.emplace_back(static_cast<Direction>(below(4)), text());
    return Room(text(), text(), std::move(exits));
  }

  std::int64_t timer() {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The magnitude of kMin is one more than kMax, so its digits alone do not fit the signed type.
    static constexpr std::int64_t kEdges[] = {kMin, kMin + 1, -1, 0, 1, 25, kMax - 1, kMax};
    if (below(2) == 0) return kEdges[below(std::size(kEdges))];
    // Drawing unsigned covers all 64-bit patterns; the largest one becomes -1.
    return static_cast<std::int64_t>(std::uniform_int_distribution<std::uint64_t>()(rng_));
  }

  Gamestate state() {
    std::vector<std::pair<Item, Itemloc>> items;
    // With up to five entries over four items, keys can repeat and come in any order.
    for (int n = below(6); n > 0; --n) {
      items.emplace_back(static_cast<Item>(below(4)),
                         below(2) == 0 ? Itemloc(Inv{}) : Itemloc(room()));
    }
    std::vector<std::pair<Portal, Portalloc>> portals;
    for (int n = below(4); n > 0; --n) {
      portals.emplace_back(static_cast<Portal>(below(2)),
                           below(2) == 0 ? Portalloc(Nowhere{}) : Portalloc(room()));
    }
    std::vector<Room> rooms;
    for (int n = below(5); n > 0; --n) rooms.push_back(room());
    return Gamestate{room(),
                     room(),
                     Itemlocs(std::move(items)),
                     Portallocs(std::move(portals)),
                     Roomlist(std::move(rooms)),
                     timer()};
  }

 private:
  std::mt19937 rng_;
};  // class Generator

TEST(RoundTrip, RandomStatesReadBackAsOneEqualState) {
  Generator gen(20240611);
  for (int i = 0; i < 500; ++i) {
    const Gamestate state = gen.state();
    const Text text = show(state);
    for (char c : text) ASSERT_TRUE(c >= 0x20 && c <= 0x7E) << text;
    const std::variant<Gamestate, Failure> back = read(text);
    // Index 0 is the Gamestate alternative; checking it first keeps std::get from throwing on a
    // Failure.
    ASSERT_EQ(back.index(), 0u) << text;
    ASSERT_EQ(std::get<Gamestate>(back), state) << text;
  }
}

TEST(RoundTrip, TextsAndIntegersOneReadingEach) {
  Generator gen(7);
  for (int i = 0; i < 5000; ++i) {
    const Text value = gen.text();
    const Text written = showsPrec(0, value, "");
    const Readings<Text> r = Read<Text>::readsPrec(0, written);
    ASSERT_TRUE(r.has_value()) << written;
    ASSERT_EQ(r->value, value) << written;
    ASSERT_EQ(r->rest, "");
    ASSERT_EQ(r->count, 1u);
  }
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t value = gen.timer();
    // In Haskell's rules a negative number takes parentheses above precedence 6, so -1 is plain at
    // 0 and (-1) at 7 and 11.
    for (int prec : {0, 7, 11}) {
      const Text written = showsPrec(prec, value, "");
      const Readings<std::int64_t> r = Read<std::int64_t>::readsPrec(prec, written);
      ASSERT_TRUE(r.has_value()) << written;
      ASSERT_EQ(r->value, value) << written;
      ASSERT_EQ(r->rest, "");
    }
  }
}

TEST(RoundTrip, RecordsAndPlacesAtEveryPrecedenceTheyAreWrittenAt) {
  Generator gen(99);
  for (int i = 0; i < 300; ++i) {
    const Room room = gen.room();
    // Record and constructor forms gain parentheses from 11 on, so 10 and 11 test both sides of
    // that step.
    for (int prec : {0, 10, 11, 12}) {
      const Readings<Room> r = Read<Room>::readsPrec(prec, showsPrec(prec, room, ""));
      ASSERT_TRUE(r.has_value());
      ASSERT_EQ(r->value, room);
      const Itemloc place(room);
      const Readings<Itemloc> p = Read<Itemloc>::readsPrec(prec, showsPrec(prec, place, ""));
      ASSERT_TRUE(p.has_value());
      ASSERT_EQ(p->value, place);
    }
  }
}

}  // namespace
}  // namespace quellstrom::codec
