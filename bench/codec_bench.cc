// Benchmarks of the save-text codec: throughput of reading and writing a large save text,
// the peak memory of reading it, and texts nested in deep parentheses.
//
// The peak memory is measured in a fresh process (this program run again with
// --peak-read FILE), so nothing of the benchmark's own state counts: the figure is the
// child's VmHWM, the high-water mark of its own address space, which covers the program,
// the input text and the state read. (ru_maxrss would not do: Linux carries the parent's
// peak across fork and exec into it.)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "codec/reader.h"
#include "codec/writer.h"

namespace quellstrom::codec {
namespace {

constexpr std::size_t kTargetBytes = 50000000;

// Realistic rooms: a short name, a description of 100 to 300 characters made of words
// with a line feed, a quote and an accented letter now and then, and 2 or 3 exits.
Text description(std::mt19937& rng) {
  static constexpr std::string_view kWords[] = {
      "the",  "old",       "door",  "creaks",  "dust",        "lies",   "thick",  "on",
      "a",    "table",     "light", "falls",   "from",        "above",  "stairs", "lead",
      "down", "to",        "dark",  "cellar",  "caf\xC3\xA9", "\"mind", "the",    "gap\"",
      "wall", "paintings", "have",  "decayed", "1984"};
  std::uniform_int_distribution<std::size_t> length(100, 300);
  std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> breakline(0, 11);
  const std::size_t n = length(rng);
  Text out;
  while (out.size() < n) {
    if (!out.empty()) out += breakline(rng) == 0 ? '\n' : ' ';
    out += kWords[word(rng)];
  }
  out.resize(n);
  if ((static_cast<unsigned char>(out.back()) & 0xC0) == 0xC0) out.back() = '.';
  return out;
}

Text roomname(std::size_t i) { return "Room " + std::to_string(i); }

Gamestate largestate(std::size_t targetbytes) {
  std::mt19937 rng(12345);
  std::vector<Room> rooms;
  std::size_t estimate = 0;
  for (std::size_t i = 0; estimate < targetbytes; ++i) {
    std::uniform_int_distribution<std::size_t> anyroom(0, i + 1000);
    std::uniform_int_distribution<int> exitcount(2, 3);
    Exits exits;
    for (int e = exitcount(rng); e > 0; --e) {
      exits.emplace_back(static_cast<Direction>(e), roomname(anyroom(rng)));
    }
    rooms.emplace_back(roomname(i), description(rng), std::move(exits));
    // The record's own words and an exit take about 40 and 21 characters of save text.
    estimate += 40 + rooms.back().name().size() + rooms.back().desc().size() +
                21 * rooms.back().exits().size();
  }
  const Room first = rooms.front();
  return Gamestate{first,
                   rooms.back(),
                   Itemlocs({{Item::Hat, first},
                             {Item::Baby, Inv{}},
                             {Item::Box, rooms[1]},
                             {Item::Whistle, rooms[2]}}),
                   Portallocs({{Portal::Orange, Nowhere{}}, {Portal::Blue, rooms[3]}}),
                   Roomlist(std::move(rooms)),
                   25};
}

const Gamestate& bigstate() {
  static const Gamestate state = largestate(kTargetBytes);
  return state;
}
const Text& bigtext() {
  static const Text text = show(bigstate());
  return text;
}

void BM_ReadLarge(benchmark::State& state) {
  const Text& text = bigtext();
  std::optional<std::variant<Gamestate, Failure>> result;
  for (auto _ : state) {
    result.emplace(read(text));
    if (result->index() != 0) state.SkipWithError("the large text did not read");
    benchmark::DoNotOptimize(*result);
    // Freeing the state is not part of reading it.
    state.PauseTiming();
    result.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["rooms"] = static_cast<double>(bigstate().rooms.size());
}
BENCHMARK(BM_ReadLarge)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ShowLarge(benchmark::State& state) {
  const Gamestate& s = bigstate();
  std::size_t size = 0;
  for (auto _ : state) {
    Text text = show(s);
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ShowLarge)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Runs this program again as `--peak-read path` and returns the child's peak resident
// size in bytes, or -1.
long peakofread(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execl("/proc/self/exe", "codec_bench", "--peak-read", path.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buffer[64] = {};
  std::size_t used = 0;
  for (ssize_t n; used < sizeof buffer - 1 &&
                  (n = ::read(fds[0], buffer + used, sizeof buffer - 1 - used)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    used += static_cast<std::size_t>(n);
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::strtol(buffer, nullptr, 10);
}

void BM_ReadPeakMemory(benchmark::State& state) {
  const Text& text = bigtext();
  char path[] = "/tmp/codec_bench_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return state.SkipWithError("no temporary file");
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  long peak = -1;
  for (auto _ : state) peak = peakofread(path);
  unlink(path);
  if (peak < 0) return state.SkipWithError("the measuring child failed");
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_text_byte"] =
      static_cast<double>(peak) / static_cast<double>(text.size());
}
BENCHMARK(BM_ReadPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child: reads the file into a string of its exact size, reads the state, prints the
// peak resident size in bytes.
int peakread(const char* path) {
  const int fd = open(path, O_RDONLY);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0) return 1;
  Text text(static_cast<std::size_t>(info.st_size), '\0');
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 1;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  const std::variant<Gamestate, Failure> result = read(text);
  if (result.index() != 0) return 1;
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 1;
  char line[256];
  long kilobytes = -1;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kilobytes = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(status);
  if (kilobytes < 0) return 1;
  std::printf("%ld\n", kilobytes * 1024L);
  return 0;
}

// ---- Deep nesting ----

Text smallstate(std::string_view exit, std::string_view name) {
  return "Gamestate {playerloc = Room {name = " + Text(name) + ", desc = \"Dim.\", exits = [" +
         Text(exit) +
         "]}, npcloc = Room {name = \"Hall\", desc = \"Dim.\", exits = []}, itemlocs = [], "
         "portallocs = [], rooms = [], timer = 7}";
}

void runnested(benchmark::State& state, const Text& text, int expected) {
  for (auto _ : state) {
    std::variant<Gamestate, Failure> result = read(text);
    const int got = result.index() == 0 ? 0 : 1 + static_cast<int>(std::get<Failure>(result));
    if (got != expected) state.SkipWithError("unexpected outcome");
    benchmark::DoNotOptimize(result);
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
}

void BM_ExitInTenThousandParens(benchmark::State& state) {
  const std::size_t n = 10000;
  runnested(state, smallstate(Text(n, '(') + "(North,\"Hall\")" + Text(n, ')'), "\"Hall\""), 0);
}
BENCHMARK(BM_ExitInTenThousandParens)->Unit(benchmark::kMicrosecond);

void BM_ListTextInTenThousandParens(benchmark::State& state) {
  const std::size_t n = 10000;
  // 10001 readings: the whole text is ambiguous.
  runnested(state, smallstate("", Text(n, '(') + "['H','a','l','l']" + Text(n, ')')),
            1 + static_cast<int>(Failure::kAmbiguous));
}
BENCHMARK(BM_ListTextInTenThousandParens)->Unit(benchmark::kMicrosecond);

void BM_StateInMillionParens(benchmark::State& state) {
  const std::size_t n = 1000000;
  runnested(state, Text(n, '(') + smallstate("", "\"Hall\"") + Text(n, ')'), 0);
}
BENCHMARK(BM_StateInMillionParens)->Unit(benchmark::kMillisecond);

// ---- Long runs of one kind ----

// A state cut off after "timer =", or around one stretch of text in the name of its first
// room: the text under test goes in between.
Text beforetimer() {
  const Text text = smallstate("", "\"Hall\"");
  return text.substr(0, text.find("timer =") + 7);
}
Text withname(std::string_view name) { return smallstate("", name); }

// Each text is a run of n of one kind, read or refused by read(); linear time shows as the
// same bytes per second at every n, and a run refused at its first token as the same time.
Text longrun(int kind, std::size_t n) {
  switch (kind) {
    case 0:  // "(" never closed
      return Text(n, '(');
    case 1:  // "[" never closed, where the list of rooms begins
    {
      const Text text = smallstate("", "\"Hall\"");
      return text.substr(0, text.find("rooms = [") + 8) + Text(n, '[');
    }
    case 2:  // the digits of one number, cut to 64 bits
      return beforetimer() + " " + Text(n, '9') + "}";
    case 3:  // one run of operator characters where the number should be
      return beforetimer() + " " + Text(n, '+') + "7}";
    case 4:  // minus tokens one after another
    {
      Text text = beforetimer();
      for (std::size_t i = 0; i < n / 2; ++i) text += " -";
      return text + " 7}";
    }
    case 5:  // the digits of one numeric escape
      return withname("\"\\" + Text(n, '0') + "65\"");
    case 6:  // "\&" again and again
    {
      Text name = "\"";
      for (std::size_t i = 0; i < n / 2; ++i) name += "\\&";
      return withname(name + "\"");
    }
    case 7:  // a text literal never closed
      return withname("\"" + Text(n, 'a'));
    case 8:  // one identifier
      return Text(n, 'G');
    default:  // a list of character literals
    {
      Text name = "[";
      for (std::size_t i = 0; i < n / 4; ++i) name += "'a',";
      return withname(name + "'a']");
    }
  }
}

void BM_LongRun(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const Text text = longrun(kind, static_cast<std::size_t>(state.range(1)));
  // Which runs read as a state: the digits, the escape, "\&" and the character list.
  const int expected = kind == 2 || kind == 5 || kind == 6 || kind == 9
                           ? 0
                           : 1 + static_cast<int>(Failure::kNoParse);
  runnested(state, text, expected);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LongRun)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {1 << 17, 1 << 20, 1 << 23}})
    ->ArgNames({"kind", "n"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quellstrom::codec

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--peak-read") {
    return quellstrom::codec::peakread(argv[2]);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
