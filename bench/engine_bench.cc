// Start-up time, the cost of a turn in a world of a million rooms against six, the room
// index built over names chosen against a hash against plain names, and the failure line
// of a long name that the locale's set cannot show, through iconv and directly.
//
// Prints the time per run of each benchmark and, in the summary, the ratio of the large
// world's 1,000 commands to the small world's: a lookup by name must not grow with the map;
// the ratio of the chosen names to the plain ones: a save text must not slow the index; and
// the ratio of iconv to the direct path, which must not grow with the name. Every run
// checks how it ended, and a run that ended otherwise is marked failed and gives no figure.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/summary.h"
#include "engine/game.h"
#include "engine/io.h"
#include "engine/world.h"
#include "platform/encoding.h"
#include "types/types.h"

namespace quellstrom::engine {
namespace {

constexpr int kCommands = 1000;
constexpr std::int64_t kCorridor = 1000000;
constexpr int kChosenBlocks = 13;  // 2^13 names
constexpr int kUnshown = 1 << 17;  // characters of a name that the set cannot show

constexpr std::string_view kEndOfInput = "<stdin>: hGetLine: end of file";
constexpr std::string_view kPrompt = "* command or (?) * : ";

// Counts the bytes written and the refusals among them, keeps the last piece written, and
// serves a fixed list of lines, then ends the input.
class CountingConsole : public Console {
 public:
  explicit CountingConsole(const std::vector<Text>* lines) : lines_(lines) {}
  void put(std::string_view text) override {
    bytes_ += text.size();
    if (text.find("You can't do that.") != std::string_view::npos) ++refusals_;
    last_ = text;
  }
  Text getline() override {
    if (lines_ == nullptr || next_ == lines_->size()) throw Fault(Text(kEndOfInput));
    return (*lines_)[next_++];
  }
  std::size_t bytes() const { return bytes_; }
  std::size_t refusals() const { return refusals_; }
  bool allread() const { return lines_ == nullptr || next_ == lines_->size(); }
  const Text& last() const { return last_; }

 private:
  const std::vector<Text>* lines_;
  std::size_t next_ = 0;
  std::size_t bytes_ = 0;
  std::size_t refusals_ = 0;
  Text last_;
};  // class CountingConsole

// Runs `body` and returns the message of the Fault it ended with, or nothing when it ended
// without one (the game came to one of its endings).
template <typename Body>
std::optional<Text> faultof(Body body) {
  try {
    body();
  } catch (const Fault& fault) {
    return fault.message();
  }
  return std::nullopt;
}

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
    // The whole start-up, up to the first prompt, and then the end of the empty input.
    if (faultof([&] { play(io); }) != kEndOfInput || console.last() != kPrompt) {
      return state.SkipWithError("start-up did not end at the first prompt");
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
    // Every command read and none refused, and the game still on at the end of the input.
    if (faultof([&] { gameloop(io, start); }) != kEndOfInput || !console.allread() ||
        console.refusals() != 0) {
      return state.SkipWithError("the commands did not all run");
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
    const Room* found = list.find(names.back());
    if (found == nullptr || found->name() != names.back()) {
      return state.SkipWithError("the index did not find the last room");
    }
    benchmark::DoNotOptimize(found);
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
void lossy(benchmark::State& state, const platform::Charset& charset) {
  Text name;
  for (int i = 0; i < kUnshown; ++i) name += "\xE4\xB8\x80";
  const std::string expected = "No room named " + std::string(kUnshown, '?');
  for (auto _ : state) {
    const std::string line = charset.encodelossy("No room named " + name);
    if (line != expected) return state.SkipWithError("the failure line is not as expected");
    benchmark::DoNotOptimize(line);
  }
}

void BM_FailureLineAscii(benchmark::State& state) {
  lossy(state, platform::Charset("ANSI_X3.4-1968"));
}
BENCHMARK(BM_FailureLineAscii)->Unit(benchmark::kMillisecond);

void BM_FailureLineIconv(benchmark::State& state) { lossy(state, platform::Charset("ISO-8859-1")); }
BENCHMARK(BM_FailureLineIconv)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quellstrom::engine

int main(int argc, char** argv) {
  namespace bench = quellstrom::bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto time = [&](const char* name) { return reporter.seconds(name); };
  // "a / b (ratio r)", or nothing when either run gave no figure.
  const auto pair = [&](const char* first, const char* second) -> std::optional<std::string> {
    const auto a = time(first);
    const auto b = time(second);
    if (!a || !b) return std::nullopt;
    return bench::duration(*a) + " / " + bench::duration(*b) + " (ratio " + bench::figure(*b / *a) +
           ")";
  };
  bench::summaryheading();
  const auto startup = time("BM_Startup");
  bench::summaryline("start-up to the first prompt, in process",
                     startup ? std::optional(bench::duration(*startup)) : std::nullopt);
  bench::summaryline("1,000 go and look commands, six rooms / 10^6 rooms",
                     pair("BM_CommandsSixRooms", "BM_CommandsMillionRooms"));
  bench::summaryline(
      "the room index of 8,192 names, ordinary / chosen to collide under a fixed hash",
      pair("BM_IndexPlainNames", "BM_IndexChosenNames"));
  bench::summaryline(
      "the failure line of 2^17 characters the locale cannot show, ASCII / through iconv",
      pair("BM_FailureLineAscii", "BM_FailureLineIconv"));
  benchmark::Shutdown();
  return 0;
}
