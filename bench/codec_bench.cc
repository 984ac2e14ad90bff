// Benchmarks of the save-text codec: throughput of reading and writing a large save text,
// the peak memory of reading it, texts nested in deep parentheses and long pathological
// texts. Every run checks its outcome (the state it should read, or the failure it should
// give), so a broken reader is marked failed rather than timed; the summary at the end
// gives each figure with what it measures, in MB of 10^6 bytes.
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
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bench/summary.h"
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
  bool compared = false;
  for (auto _ : state) {
    result.emplace(read(text));
    benchmark::DoNotOptimize(*result);
    // Checking the state and freeing it are not part of reading it. The whole comparison
    // is made once; every run checks the number of rooms.
    state.PauseTiming();
    if (result->index() != 0 ||
        std::get<Gamestate>(*result).rooms.size() != bigstate().rooms.size() ||
        (!compared && std::get<Gamestate>(*result) != bigstate())) {
      return state.SkipWithError("the large text did not read as the state written");
    }
    compared = true;
    result.reset();
    state.ResumeTiming();
  }
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["rooms"] = static_cast<double>(bigstate().rooms.size());
}
BENCHMARK(BM_ReadLarge)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ShowLarge(benchmark::State& state) {
  const Gamestate& s = bigstate();
  for (auto _ : state) {
    Text text = show(s);
    benchmark::DoNotOptimize(text);
    state.PauseTiming();
    if (text != bigtext()) return state.SkipWithError("show wrote another text");
    text = Text();
    state.ResumeTiming();
  }
  state.counters["text_MB"] = static_cast<double>(bigtext().size()) / 1e6;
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
  // Under TMPDIR when it is set, as mktemp(1) does.
  const char* tmpdir = std::getenv("TMPDIR");
  std::string path =
      std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") + "/codec_bench_XXXXXX";
  const int fd = mkstemp(path.data());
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
  unlink(path.c_str());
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

// What a text should give: a state that passes `check`, or the failure `failure`.
struct Outcome {
  std::optional<Failure> failure;
  std::function<bool(const Gamestate&)> check = [](const Gamestate&) { return true; };
};

Outcome reads(std::function<bool(const Gamestate&)> check) { return {std::nullopt, check}; }
Outcome fails(Failure failure) { return {failure}; }

// The state's first room, where the texts under test put the name.
bool named(const Gamestate& s, const Text& name) { return s.playerloc.name() == name; }

void runnested(benchmark::State& state, const Text& text, const Outcome& expected) {
  for (auto _ : state) {
    std::variant<Gamestate, Failure> result = read(text);
    benchmark::DoNotOptimize(result);
    const bool right = expected.failure
                           ? result.index() == 1 && std::get<Failure>(result) == *expected.failure
                           : result.index() == 0 && expected.check(std::get<Gamestate>(result));
    if (!right) return state.SkipWithError("the text did not give the expected outcome");
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
}

void BM_ExitInTenThousandParens(benchmark::State& state) {
  const std::size_t n = 10000;
  runnested(state, smallstate(Text(n, '(') + "(North,\"Hall\")" + Text(n, ')'), "\"Hall\""),
            reads([](const Gamestate& s) {
              return s.playerloc.exits() == Exits{{Direction::North, "Hall"}};
            }));
}
BENCHMARK(BM_ExitInTenThousandParens)->Unit(benchmark::kMicrosecond);

void BM_ListTextInTenThousandParens(benchmark::State& state) {
  const std::size_t n = 10000;
  // 10001 readings: the whole text is ambiguous.
  runnested(state, smallstate("", Text(n, '(') + "['H','a','l','l']" + Text(n, ')')),
            fails(Failure::kAmbiguous));
}
BENCHMARK(BM_ListTextInTenThousandParens)->Unit(benchmark::kMicrosecond);

void BM_StateInMillionParens(benchmark::State& state) {
  const std::size_t n = 1000000;
  runnested(state, Text(n, '(') + smallstate("", "\"Hall\"") + Text(n, ')'),
            reads([](const Gamestate& s) { return named(s, "Hall") && s.timer == 7; }));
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

// The digits of n nines, as the reader keeps a number: cut to 64 bits.
std::int64_t nines(std::size_t n) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < n; ++i) value = value * 10 + 9;
  return static_cast<std::int64_t>(value);
}

// A long text of one kind: its benchmark name, what the summary calls it, the text of
// about n characters and what reading it should give. Linear time shows as the same MB/s
// at every n, and a text refused at its first token as the same time.
struct LongText {
  const char* name;
  const char* what;
  std::function<Text(std::size_t n)> text;
  std::function<Outcome(std::size_t n)> outcome;
};

const std::vector<LongText>& longtexts() {
  static const std::vector<LongText> texts = {
      {"unclosed_parentheses", "\"(\" repeated, never closed",
       [](std::size_t n) { return Text(n, '('); },
       [](std::size_t) { return fails(Failure::kNoParse); }},
      {"unclosed_brackets", "\"[\" repeated where the list of rooms begins, never closed",
       [](std::size_t n) {
         const Text text = smallstate("", "\"Hall\"");
         return text.substr(0, text.find("rooms = [") + 8) + Text(n, '[');
       },
       [](std::size_t) { return fails(Failure::kNoParse); }},
      {"long_number", "a timer of n digits, kept to 64 bits",
       [](std::size_t n) { return beforetimer() + " " + Text(n, '9') + "}"; },
       [](std::size_t n) {
         const std::int64_t timer = nines(n);
         return reads([timer](const Gamestate& s) { return s.timer == timer; });
       }},
      {"operator_run", "one run of operator characters where the timer should be",
       [](std::size_t n) { return beforetimer() + " " + Text(n, '+') + "7}"; },
       [](std::size_t) { return fails(Failure::kNoParse); }},
      {"minus_tokens", "minus signs one after another before the timer",
       [](std::size_t n) {
         Text text = beforetimer();
         for (std::size_t i = 0; i < n / 2; ++i) text += " -";
         return text + " 7}";
       },
       [](std::size_t) { return fails(Failure::kNoParse); }},
      {"long_numeric_escape", "a name holding one numeric escape of n digits (\"\\000...65\")",
       [](std::size_t n) { return withname("\"\\" + Text(n, '0') + "65\""); },
       [](std::size_t) { return reads([](const Gamestate& s) { return named(s, "A"); }); }},
      {"empty_escapes", "a name of n/2 empty escapes (\"\\&\")",
       [](std::size_t n) {
         Text name = "\"";
         for (std::size_t i = 0; i < n / 2; ++i) name += "\\&";
         return withname(name + "\"");
       },
       [](std::size_t) { return reads([](const Gamestate& s) { return named(s, ""); }); }},
      {"unclosed_text", "a name whose text literal is never closed",
       [](std::size_t n) { return withname("\"" + Text(n, 'a')); },
       [](std::size_t) { return fails(Failure::kNoParse); }},
      {"long_identifier", "one identifier of n letters and nothing else",
       [](std::size_t n) { return Text(n, 'G'); },
       [](std::size_t) { return fails(Failure::kNoParse); }},
      {"character_list", "a name written as a list of n/4 character literals",
       [](std::size_t n) {
         Text name = "[";
         for (std::size_t i = 0; i < n / 4; ++i) name += "'a',";
         return withname(name + "'a']");
       },
       [](std::size_t n) {
         const Text expected(n / 4 + 1, 'a');
         return reads([expected](const Gamestate& s) { return named(s, expected); });
       }},
  };
  return texts;
}

constexpr std::size_t kLongSizes[] = {1 << 17, 1 << 20, 1 << 23};

void BM_LongText(benchmark::State& state, const LongText* kind) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  runnested(state, kind->text(n), kind->outcome(n));
}

}  // namespace
}  // namespace quellstrom::codec

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--peak-read") {
    return quellstrom::codec::peakread(argv[2]);
  }
  namespace bench = quellstrom::bench;
  using quellstrom::codec::kLongSizes;
  using quellstrom::codec::longtexts;
  for (const auto& kind : longtexts()) {
    auto* b = benchmark::RegisterBenchmark(
        ("BM_LongText/" + std::string(kind.name)).c_str(),
        [&kind](benchmark::State& state) { quellstrom::codec::BM_LongText(state, &kind); });
    for (std::size_t n : kLongSizes) b->Arg(static_cast<std::int64_t>(n));
    b->ArgName("n")->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  bench::summaryheading();
  // "t, r MB/s" of a run over a text of `megabytes`.
  const auto rate = [&](const char* name) -> std::optional<std::string> {
    const auto seconds = reporter.seconds(name);
    const auto megabytes = reporter.counter(name, "text_MB");
    if (!seconds || !megabytes) return std::nullopt;
    return bench::duration(*seconds) + ", " + bench::figure(*megabytes / *seconds) + " MB/s";
  };
  const auto time = [&](const char* name) -> std::optional<std::string> {
    const auto seconds = reporter.seconds(name);
    return seconds ? std::optional(bench::duration(*seconds)) : std::nullopt;
  };
  const auto textmb = reporter.counter("BM_ReadLarge", "text_MB");
  const auto rooms = reporter.counter("BM_ReadLarge", "rooms");
  char what[128] = "reading the save text of about 50 MB";
  if (textmb && rooms) {
    std::snprintf(what, sizeof what, "reading a %.1f MB save text (%.0fk rooms)", *textmb,
                  *rooms / 1000);
  }
  bench::summaryline(what, rate("BM_ReadLarge"));
  bench::summaryline("writing it back (show)", rate("BM_ShowLarge"));
  const auto peak = reporter.counter("BM_ReadPeakMemory", "peak_per_text_byte");
  bench::summaryline("peak memory of that read, program included",
                     peak ? std::optional(bench::figure(*peak) + " times the text") : std::nullopt);
  bench::summaryline("an exit pair inside 10^4 extra parentheses",
                     time("BM_ExitInTenThousandParens"));
  bench::summaryline("a text in list form inside 10^4 parentheses (ambiguous: refused)",
                     time("BM_ListTextInTenThousandParens"));
  bench::summaryline("the whole state inside 10^6 parentheses", time("BM_StateInMillionParens"));
  for (const auto& kind : longtexts()) {
    // The time at each length, and then the rate at the longest when the time grows with
    // the length (equal rates at every length mean linear time), or that the time stays,
    // for a text refused at its first tokens.
    std::string times;
    std::vector<double> seconds;
    std::optional<double> bytes;
    for (std::size_t n : kLongSizes) {
      const std::string name = "BM_LongText/" + std::string(kind.name) + "/n:" + std::to_string(n);
      const auto time = reporter.seconds(name);
      bytes = reporter.counter(name, "text_bytes");
      if (!time || !bytes) break;
      times += (times.empty() ? "" : " / ") + bench::duration(*time);
      seconds.push_back(*time);
    }
    std::optional<std::string> text;
    if (seconds.size() == std::size(kLongSizes)) {
      text = "n = 2^17 / 2^20 / 2^23: " + times +
             (seconds.back() > 4 * seconds.front()
                  ? ", " + bench::figure(*bytes / 1e6 / seconds.back()) + " MB/s at 2^23"
                  : ", the same at every length");
    }
    bench::summaryline(std::string("long text, ") + kind.what, text);
  }
  benchmark::Shutdown();
  return 0;
}
