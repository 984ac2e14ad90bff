// The built program end to end: its start-up, the load and the save of a 50 MB world, and
// a console line of 10^8 characters.
//
// Each run starts the real program in a scratch directory (under TMPDIR when it is set)
// with pipes on its standard input and output. Start-up is timed from the spawn to the
// exit at the end of the empty input. The load and the save are each timed inside one
// running program, from writing the command's line to reading the next prompt: the load
// covers reading, decoding and parsing the file and printing the description, the save
// writing the text and syncing it. The load's peak memory is the program's own VmHWM,
// read while it waits at the prompt, set against the size of the save text. Every run
// checks what the program printed, its exit status, and after a save the file itself.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/summary.h"
#include "codec/writer.h"
#include "types/types.h"

namespace quellstrom::engine {
namespace {

constexpr std::size_t kTargetBytes = 50u << 20;
constexpr std::string_view kPrompt = "* command or (?) * : ";
constexpr std::string_view kQuit =
    "Today is a sad day. You've let a lot of people down. In particular the baby.\n"
    "Play again soon!\n";

// A corridor of rooms with descriptions of 100 to 300 characters, a few of them with
// characters that need escapes, and two or three exits each.
Gamestate bigworld(std::size_t targetbytes) {
  std::vector<Room> rooms;
  std::size_t estimate = 0;
  for (std::size_t i = 0; estimate < targetbytes; ++i) {
    Text name = "Room " + std::to_string(i);
    Text desc = "-- " + name + " --\nA long hall with doors; the paint is " +
                std::string(60 + (i * 37) % 200, 'x');
    if (i % 16 == 0) desc += "\tcaf\xc3\xa9 \"quoted\"";
    Exits exits;
    exits.emplace_back(Direction::East, "Room " + std::to_string(i + 1));
    if (i > 0) exits.emplace_back(Direction::West, "Room " + std::to_string(i - 1));
    if (i % 3 == 0) exits.emplace_back(Direction::North, name);
    // The written form: the record's labels and quotes, the texts, and each exit pair.
    estimate += 45 + name.size() + desc.size();
    for (const Exit& exit : exits) estimate += 12 + exit.second.size();
    rooms.emplace_back(std::move(name), std::move(desc), std::move(exits));
  }
  const Room first = rooms.front();
  return Gamestate{first,
                   first,
                   Itemlocs({{Item::Hat, Itemloc(first)}, {Item::Box, Itemloc(Inv{})}}),
                   Portallocs({{Portal::Orange, Portalloc(Nowhere{})}}),
                   Roomlist(std::move(rooms)),
                   25};
}

// The first room's description as the program prints it after "load", then the prompt.
std::string loaddescription() {
  return "-- Room 0 --\nA long hall with doors; the paint is " + std::string(60, 'x') +
         "\tcaf\xc3\xa9 \"quoted\"\n\nThe Hat is here.\nThere is an exit to the East.\n"
         "There is an exit to the North.\nThat call me maybe girl is here.\n\n"
         "You have 25 moves left.\n" +
         std::string(kPrompt);
}

struct Fixture {
  std::filesystem::path directory;
  std::size_t textbytes = 0;

  Fixture() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern = std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") +
                          "/quellstrom-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    directory = pattern;
    // The world is built in a child of its own, so this process, whose address space the
    // spawned programs briefly share, stays small. The copy "written" is what every save
    // must give back.
    const pid_t child = fork();
    if (child == 0) {
      const Text text = codec::show(bigworld(kTargetBytes));
      std::ofstream(directory / "tarn7.savegame", std::ios::binary) << text;
      std::ofstream(directory / "written", std::ios::binary) << text;
      _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || status != 0) std::abort();
    textbytes = std::filesystem::file_size(directory / "written");
  }
  ~Fixture() { std::filesystem::remove_all(directory); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Whether two files hold the same bytes, read a piece at a time to keep this process small.
bool samefile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::ifstream x(a, std::ios::binary);
  std::ifstream y(b, std::ios::binary);
  std::vector<char> p(1 << 16);
  std::vector<char> q(1 << 16);
  while (x && y) {
    x.read(p.data(), static_cast<std::streamsize>(p.size()));
    y.read(q.data(), static_cast<std::streamsize>(q.size()));
    if (x.gcount() != y.gcount() ||
        std::memcmp(p.data(), q.data(), static_cast<std::size_t>(x.gcount())) != 0) {
      return false;
    }
  }
  return !x && !y && x.eof() && y.eof();
}

// The program running in the fixture's directory, with pipes on standard input and output
// and standard error in a file there.
class Program {
 public:
  Program() {
    const Fixture& f = fixture();
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string err = (f.directory / "stderr").string();
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    posix_spawn_file_actions_addchdir_np(&actions, f.directory.c_str());
    std::vector<std::string> env = {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char program[] = QUELLSTROM_PROGRAM;
    char* argv[] = {program, nullptr};
    if (posix_spawn(&pid_, program, &actions, nullptr, argv, envp.data()) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~Program() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  void send(std::string_view line) {
    for (std::size_t done = 0; done < line.size();) {
      const ssize_t n = write(in_, line.data() + done, line.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
  // What the program prints up to and including its next prompt, or up to the end of its
  // output when no prompt comes.
  std::string untilprompt() {
    std::string got;
    char buffer[4096];
    while (!got.ends_with(kPrompt)) {
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  // The program's own peak resident size in bytes, or -1.
  long peak() const {
    std::FILE* status = std::fopen(("/proc/" + std::to_string(pid_) + "/status").c_str(), "r");
    if (status == nullptr) return -1;
    char line[256];
    long kilobytes = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
      if (std::strncmp(line, "VmHWM:", 6) == 0) kilobytes = std::strtol(line + 6, nullptr, 10);
    }
    std::fclose(status);
    return kilobytes < 0 ? -1 : kilobytes * 1024L;
  }
  // Ends the input and returns the rest of the output; `status` gets the exit status, or
  // -1 when the program did not exit.
  std::string finish(int& status) {
    close(in_);
    in_ = -1;
    std::string rest = untilprompt();
    int wstatus = 0;
    status = waitpid(pid_, &wstatus, 0) == pid_ && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    pid_ = -1;
    return rest;
  }
  static std::string errors() {
    std::ifstream in(fixture().directory / "stderr", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
};  // class Program

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ends the game with "quit": true when it printed the quit text, nothing else, on
// standard error nothing, and exited with status 0.
bool quits(Program& program) {
  program.send("quit\n");
  int status = 0;
  return program.finish(status) == kQuit && status == 0 && Program::errors().empty();
}

// From the spawn to the first prompt, and out again at the end of the empty input.
void BM_Startup(benchmark::State& state) {
  fixture();  // built before the clock starts
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Program program;
    int status = 0;
    const std::string out = program.finish(status);
    state.SetIterationTime(since(start));
    if (status != 1 || !out.ends_with(kPrompt) ||
        Program::errors() != "quellstrom: <stdin>: hGetLine: end of file\n") {
      return state.SkipWithError("start-up did not end at the end of input");
    }
  }
}
BENCHMARK(BM_Startup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// "load" of the 50 MB save file: from the command to the prompt after the description.
void BM_Load(benchmark::State& state) {
  long peak = 0;
  for (auto _ : state) {
    Program program;
    program.untilprompt();
    const auto start = std::chrono::steady_clock::now();
    program.send("load\n");
    const std::string out = program.untilprompt();
    state.SetIterationTime(since(start));
    peak = std::max(peak, program.peak());
    if (out != loaddescription() || peak < 0 || !quits(program)) {
      return state.SkipWithError("the load did not print the saved room");
    }
  }
  const double text = static_cast<double>(fixture().textbytes);
  state.counters["text_MB"] = text / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_over_text"] = static_cast<double>(peak) / text;
}
BENCHMARK(BM_Load)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// "save" of the loaded world back to the file: from the command to the next prompt.
void BM_Save(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    Program program;
    program.untilprompt();
    program.send("load\n");
    if (program.untilprompt() != loaddescription()) {
      return state.SkipWithError("the load before the save did not print the saved room");
    }
    const auto start = std::chrono::steady_clock::now();
    program.send("save\n");
    const std::string out = program.untilprompt();
    state.SetIterationTime(since(start));
    // A save prints nothing, and the file holds the text it was loaded from.
    if (out != kPrompt || !quits(program) ||
        !samefile(f.directory / "tarn7.savegame", f.directory / "written")) {
      return state.SkipWithError("the save did not write the loaded world back");
    }
  }
  state.counters["text_MB"] = static_cast<double>(f.textbytes) / 1e6;
}
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A console line of 10^8 characters: one-letter words (which no pattern covers, so only
// the first few are looked at, and nothing is printed) or one word (tried as a direction,
// lower-cased whole, and refused). Timed from the line's first byte to the next prompt;
// peak memory is set against the line's size.
constexpr std::size_t kLinebytes = 100'000'000;

void BM_LongLine(benchmark::State& state, bool manywords) {
  std::string line(kLinebytes, manywords ? 'a' : 'A');
  if (manywords) {
    for (std::size_t i = 1; i < line.size(); i += 2) line[i] = ' ';
  }
  line += '\n';
  const std::string answer = manywords ? std::string(kPrompt)
                                       : "You can't do that.\n" + std::string(kPrompt);
  long peak = 0;
  for (auto _ : state) {
    Program program;
    program.untilprompt();
    const auto start = std::chrono::steady_clock::now();
    program.send(line);
    const std::string out = program.untilprompt();
    state.SetIterationTime(since(start));
    peak = std::max(peak, program.peak());
    if (out != answer || peak < 0 || !quits(program)) {
      return state.SkipWithError("the long line did not get its answer");
    }
  }
  state.counters["peak_over_line"] = static_cast<double>(peak) / static_cast<double>(kLinebytes);
}
BENCHMARK_CAPTURE(BM_LongLine, one_letter_words, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_LongLine, one_word, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace quellstrom::engine

int main(int argc, char** argv) {
  namespace bench = quellstrom::bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  bench::summaryheading();
  const auto startup = reporter.seconds("BM_Startup");
  bench::summaryline(
      "start-up of the program, spawn to the first prompt and out at the end of input",
      startup ? std::optional(bench::duration(*startup)) : std::nullopt);
  const std::string load = "BM_Load";
  const auto loadtime = reporter.seconds(load);
  const auto loadmb = reporter.counter(load, "text_MB");
  const auto peak = reporter.counter(load, "peak_over_text");
  char what[128] = "\"load\" of the save file of about 50 MB, command to prompt";
  if (loadmb) {
    std::snprintf(what, sizeof what, "\"load\" of a %.1f MB save file, command to prompt", *loadmb);
  }
  bench::summaryline(
      what,
      loadtime && loadmb && peak
          ? std::optional(bench::duration(*loadtime) + ", " + bench::figure(*loadmb / *loadtime) +
                          " MB/s, peak memory " + bench::figure(*peak) + " times the text")
          : std::nullopt);
  const std::string save = "BM_Save";
  const auto savetime = reporter.seconds(save);
  const auto savemb = reporter.counter(save, "text_MB");
  bench::summaryline("\"save\" of it back to the file, command to prompt",
                     savetime && savemb
                         ? std::optional(bench::duration(*savetime) + ", " +
                                         bench::figure(*savemb / *savetime) + " MB/s")
                         : std::nullopt);
  for (const auto& [run, what] :
       {std::pair{"BM_LongLine/one_letter_words", "a console line of 10^8 characters, one-letter words"},
        std::pair{"BM_LongLine/one_word", "a console line of 10^8 characters, one word"}}) {
    const auto time = reporter.seconds(run);
    const auto over = reporter.counter(run, "peak_over_line");
    bench::summaryline(what, time && over ? std::optional(bench::duration(*time) + ", peak memory " +
                                                          bench::figure(*over) + " times the line")
                                          : std::nullopt);
  }
  benchmark::Shutdown();
  return 0;
}
