// Start-up time, the cost of a turn in a world of a million rooms against six, the room
// index built over names chosen against a hash against plain names, and the failure line
// of a long name that the locale's set cannot show, through iconv and directly.
//
// Prints the time per run of each benchmark and, at the end, the ratio of the large
// world's 1,000 commands to the small world's: a lookup by name must not grow with the map;
// the ratio of the chosen names to the plain ones: a save text must not slow the index; and
// the ratio of iconv to the direct path, which must not grow with the name.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/game.h"
#include "engine/io.h"
#include "engine/platform/encoding.h"
#include "engine/world.h"
#include "types/types.h"

namespace quellstrom::engine {
namespace {

constexpr int kCommands = 1000;
constexpr std::int64_t kCorridor = 1000000;
constexpr int kChosenBlocks = 13;  // 2^13 names
constexpr int kUnshown = 1 << 17;  // characters of a name that the set cannot show

// Counts the bytes written and serves a fixed list of lines, then ends the input.
class CountingConsole : public Console {
 public:
  explicit CountingConsole(const std::vector<Text>* lines) : lines_(lines) {}
  void put(std::string_view text) override { bytes_ += text.size(); }
  Text getline() override {
    if (lines_ == nullptr || next_ == lines_->size()) {
      throw Fault("<stdin>: hGetLine: end of file");
    }
    return (*lines_)[next_++];
  }
  std::size_t bytes() const { return bytes_; }

 private:
  const std::vector<Text>* lines_;
  std::size_t next_ = 0;
  std::size_t bytes_ = 0;
};  // class CountingConsole

// xorshift64: any uniform source will do for timing.
class FastRandom : public Random {
 public:
  std::int64_t uniform(std::int64_t lo, std::int64_t hi) override {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return lo + static_cast<std::int64_t>(state_ % static_cast<std::uint64_t>(hi - lo + 1));
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};  // class FastRandom

class NoStore : public Savestore {
 public:
  bool exists() override { return false; }
  Text read() override { return Text(); }
  void write(std::string_view) override {}
};  // class NoStore

void BM_Startup(benchmark::State& state) {
  FastRandom random;
  NoStore store;
  std::size_t bytes = 0;
  for (auto _ : state) {
    CountingConsole console(nullptr);
    Io io{console, random, store};
    try {
      play(io);
    } catch (const Fault&) {
    }
    bytes = console.bytes();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMicrosecond);

// Back and forth between two neighbours, with a look after each step.
const std::vector<Text>& commands() {
  static const std::vector<Text> lines = [] {
    std::vector<Text> out;
    for (int i = 0; i < kCommands / 4; ++i) {
      out.insert(out.end(), {"go east", "look", "go west", "look"});
    }
    return out;
  }();
  return lines;
}

// A corridor from west to east; every room has an exit each way but the two ends.
Gamestate corridor() {
  std::vector<Room> rooms;
  rooms.reserve(kCorridor);
  const auto name = [](std::int64_t i) { return "R" + std::to_string(i); };
  for (std::int64_t i = 0; i < kCorridor; ++i) {
    Exits exits;
    if (i + 1 < kCorridor) exits.emplace_back(Direction::East, name(i + 1));
    if (i > 0) exits.emplace_back(Direction::West, name(i - 1));
    rooms.emplace_back(name(i), "A stretch of corridor.", std::move(exits));
  }
  const Room start = rooms[kCorridor / 2];
  const Room far = rooms[7];
  Roomlist list(std::move(rooms));
  return Gamestate{start,
                   start,
                   Itemlocs({{Item::Hat, far}, {Item::Box, Inv{}}}),
                   Portallocs({{Portal::Orange, Nowhere{}}, {Portal::Blue, far}}),
                   std::move(list),
                   kCommands + 1};
}

Gamestate sixrooms() {
  const Roomlist& world = allrooms();
  return Gamestate{world[0],
                   world[0],
                   Itemlocs({{Item::Hat, world[5]}, {Item::Box, Inv{}}}),
                   Portallocs({{Portal::Orange, Nowhere{}}, {Portal::Blue, world[5]}}),
                   world,
                   kCommands + 1};
}

void runcommands(benchmark::State& state, const Gamestate& start) {
  FastRandom random;
  NoStore store;
  for (auto _ : state) {
    CountingConsole console(&commands());
    Io io{console, random, store};
    try {
      gameloop(io, start);
    } catch (const Fault&) {
    }
    benchmark::DoNotOptimize(console.bytes());
  }
}

void BM_CommandsSixRooms(benchmark::State& state) { runcommands(state, sixrooms()); }
BENCHMARK(BM_CommandsSixRooms)->Unit(benchmark::kMicrosecond);

void BM_CommandsMillionRooms(benchmark::State& state) {
  static const Gamestate start = corridor();
  runcommands(state, start);
}
BENCHMARK(BM_CommandsMillionRooms)->Unit(benchmark::kMicrosecond);

// Names that an unkeyed FNV-1a puts into one slot of any table of up to 2^24 slots. The
// low 24 bits of its state depend only on the low 24 bits before each byte, so a pair of
// four-letter blocks that meet from one state (found by birthday search) can be chained:
// k blocks, each chosen from its pair, give 2^k names with the same low bits.
const std::vector<Text>& chosennames() {
  static const std::vector<Text> names = [] {
    constexpr std::uint64_t kLow = (1u << 24) - 1;
    const auto step = [](std::uint64_t h, const Text& block) {
      for (unsigned char c : block) h = ((h ^ c) * 1099511628211ull) & kLow;
      return h;
    };
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uint64_t state = 14695981039346656037ull & kLow;
    std::vector<std::pair<Text, Text>> pairs;
    while (pairs.size() < kChosenBlocks) {
      std::unordered_map<std::uint64_t, Text> seen;
      for (std::size_t n = 0;; ++n) {
        Text block;
        for (std::size_t m = n, i = 0; i < 4; ++i, m /= letters.size()) {
          block += letters[m % letters.size()];
        }
        const std::uint64_t next = step(state, block);
        const auto [at, fresh] = seen.emplace(next, block);
        if (!fresh) {
          pairs.emplace_back(at->second, block);
          state = next;
          break;
        }
      }
    }
    std::vector<Text> out;
    for (std::size_t bits = 0; bits < (std::size_t{1} << kChosenBlocks); ++bits) {
      Text name;
      for (std::size_t b = 0; b < pairs.size(); ++b) {
        name += (bits >> b & 1) != 0 ? pairs[b].second : pairs[b].first;
      }
      out.push_back(std::move(name));
    }
    return out;
  }();
  return names;
}

void buildindex(benchmark::State& state, const std::vector<Text>& names) {
  for (auto _ : state) {
    std::vector<Room> rooms;
    rooms.reserve(names.size());
    for (const Text& name : names) rooms.emplace_back(name, "d", Exits());
    const Roomlist list(std::move(rooms));
    benchmark::DoNotOptimize(list.find(names.back()));
  }
}

void BM_IndexPlainNames(benchmark::State& state) {
  static const std::vector<Text> names = [] {
    std::vector<Text> out;
    for (const Text& name : chosennames()) out.push_back("R" + std::to_string(out.size()) + name);
    return out;
  }();
  buildindex(state, names);
}
BENCHMARK(BM_IndexPlainNames)->Unit(benchmark::kMillisecond);

void BM_IndexChosenNames(benchmark::State& state) { buildindex(state, chosennames()); }
BENCHMARK(BM_IndexChosenNames)->Unit(benchmark::kMillisecond);

// A room name of kUnshown CJK characters, none of which ISO-8859-1 or ASCII can encode.
void lossy(benchmark::State& state, const Charset& charset) {
  Text name;
  for (int i = 0; i < kUnshown; ++i) name += "\xE4\xB8\x80";
  for (auto _ : state) benchmark::DoNotOptimize(charset.encodelossy("No room named " + name));
}

void BM_FailureLineAscii(benchmark::State& state) { lossy(state, Charset("ANSI_X3.4-1968")); }
BENCHMARK(BM_FailureLineAscii)->Unit(benchmark::kMillisecond);

void BM_FailureLineIconv(benchmark::State& state) { lossy(state, Charset("ISO-8859-1")); }
BENCHMARK(BM_FailureLineIconv)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of each run for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double time(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, double> times_;
};  // class RatioReporter

}  // namespace
}  // namespace quellstrom::engine

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  quellstrom::engine::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double small = reporter.time("BM_CommandsSixRooms");
  const double large = reporter.time("BM_CommandsMillionRooms");
  if (small > 0 && large > 0) {
    std::printf("1,000 commands: six rooms %.1f us, 10^6 rooms %.1f us, ratio %.2f\n", small, large,
                large / small);
  }
  const double plain = reporter.time("BM_IndexPlainNames");
  const double chosen = reporter.time("BM_IndexChosenNames");
  if (plain > 0 && chosen > 0) {
    std::printf("index of 8,192 rooms: plain names %.2f ms, chosen names %.2f ms, ratio %.2f\n",
                plain, chosen, chosen / plain);
  }
  const double ascii = reporter.time("BM_FailureLineAscii");
  const double iconv = reporter.time("BM_FailureLineIconv");
  if (ascii > 0 && iconv > 0) {
    std::printf(
        "failure line of 2^17 unshown characters: ASCII %.2f ms, iconv %.2f ms, ratio %.2f\n",
        ascii, iconv, iconv / ascii);
  }
  benchmark::Shutdown();
  return 0;
}
