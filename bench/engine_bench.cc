// Start-up time, and the cost of a turn in a world of a million rooms against six.
//
// Prints the time per run of each benchmark and, at the end, the ratio of the large
// world's 1,000 commands to the small world's: a lookup by name must not grow with the map.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/game.h"
#include "engine/io.h"
#include "engine/types.h"
#include "engine/world.h"

namespace quellstrom::engine {
namespace {

constexpr int kCommands = 1000;
constexpr std::int64_t kCorridor = 1000000;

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
  benchmark::Shutdown();
  return 0;
}
