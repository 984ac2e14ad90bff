// Tests of the splittable generator and the uniform draw.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace quellstrom::platform {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(Splitmix, GivesTheKnownStream) {
  // The first outputs of SplitMix64 from seed 0.
  Splitmix g(0);
  EXPECT_EQ(g.next(), 0xe220a8397b1dcdafull);
  EXPECT_EQ(g.next(), 0x6e789e6aa1b965f4ull);
  EXPECT_EQ(g.next(), 0x06c45d188009454full);
}

TEST(Splitmix, SplitHalvesGoTheirOwnWays) {
  Splitmix parent(7);
  Splitmix child = parent.split();
  Splitmix again(7);
  Splitmix twin = again.split();
  std::set<std::uint64_t> seen;
  for (int i = 0; i < 1000; ++i) {
    std::uint64_t a = parent.next(), b = child.next();
    ASSERT_EQ(a, again.next());  // the same seed splits the same way
    ASSERT_EQ(b, twin.next());
    seen.insert(a);
    seen.insert(b);
  }
  EXPECT_EQ(seen.size(), 2000u);  // no output shared between the halves
}

TEST(Uniform, StaysInItsRangeAndReachesBothEnds) {
  const struct {
    std::int64_t lo, hi;
  } kCases[] = {{0, 0}, {0, 5}, {-1, 0}, {kMax - 1, kMax}, {kMin, kMin + 2}, {-3, 3}};
  Splitmix g(12345);
  for (const auto& c : kCases) {
    std::set<std::int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
      std::int64_t x = uniformin(g, c.lo, c.hi);
      ASSERT_GE(x, c.lo);
      ASSERT_LE(x, c.hi);
      seen.insert(x);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo + 1)) << c.lo << ".." << c.hi;
  }
}

TEST(Uniform, TheWholeRangeUsesEveryBit) {
  Splitmix g(99);
  std::uint64_t ones = 0, zeros = 0;
  for (int i = 0; i < 64; ++i) {
    std::uint64_t x = static_cast<std::uint64_t>(uniformin(g, kMin, kMax));
    ones |= x;
    zeros |= ~x;
  }
  EXPECT_EQ(ones, ~0ull);
  EXPECT_EQ(zeros, ~0ull);
}

TEST(Uniform, SixRoomsAreEquallyLikely) {
  Splitmix g(2024);
  std::map<std::int64_t, int> counts;
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) ++counts[uniformin(g, 0, 5)];
  double chisquare = 0;
  for (const auto& [value, count] : counts) {
    double d = count - kDraws / 6.0;
    chisquare += d * d / (kDraws / 6.0);
  }
  EXPECT_EQ(counts.size(), 6u);
  EXPECT_LT(chisquare, 20.5);  // 5 degrees of freedom, p = 0.001
}

TEST(Uniform, HasNoModuloBias) {
  // kMin..2^62-1 spans three quarters of 2^64: a plain remainder would put half of all
  // draws in the lowest third of the range, below kMin + 2^62.
  constexpr std::int64_t kQuarter = std::int64_t{1} << 62;
  Splitmix g(5);
  int low = 0;
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i) {
    if (uniformin(g, kMin, kQuarter - 1) < kMin + kQuarter) ++low;
  }
  EXPECT_NEAR(low / double(kDraws), 1.0 / 3.0, 0.02);
}

TEST(Clockrandom, TwoRunsDrawDifferently) {
  Clockrandom a, b;
  std::vector<std::int64_t> first, second;
  for (int i = 0; i < 4; ++i) first.push_back(a.uniform(kMin, kMax));
  for (int i = 0; i < 4; ++i) second.push_back(b.uniform(kMin, kMax));
  EXPECT_NE(first, second);
  EXPECT_EQ(&processrandom(), &processrandom());
}

}  // namespace
}  // namespace quellstrom::platform
