// The built program end to end: its start-up, and the load and save of a 50 MB world.
//
// Each run starts the real program in a scratch directory. For start-up its input is empty,
// so it prints everything up to the first prompt and stops at the end of input. For the
// big world the directory holds the save file and the input is "load" and "quit", so the
// figure covers the command, reading, decoding and parsing the file and printing the
// description. Peak memory is the child's maximum resident set, taken from wait4 and set
// against the size of the save text.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codec/writer.h"
#include "types/types.h"

extern char** environ;

namespace quellstrom::engine {
namespace {

constexpr std::size_t kTargetBytes = 50u << 20;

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

struct Fixture {
  std::filesystem::path directory;
  std::size_t textbytes = 0;

  Fixture() {
    char pattern[] = "/tmp/quellstrom-bench-XXXXXX";
    directory = mkdtemp(pattern);
    // The world is built in a child of its own: the resident peak of this process is what
    // every program it starts inherits through exec, so it must stay small.
    const pid_t child = fork();
    if (child == 0) {
      std::ofstream(directory / "tarn7.savegame", std::ios::binary)
          << codec::show(bigworld(kTargetBytes));
      _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || status != 0) std::abort();
    textbytes = std::filesystem::file_size(directory / "tarn7.savegame");
    std::ofstream(directory / "empty", std::ios::binary) << "";
    std::ofstream(directory / "load", std::ios::binary) << "load\nquit\n";
    std::ofstream(directory / "loadsave", std::ios::binary) << "load\nsave\nquit\n";
  }
  ~Fixture() { std::filesystem::remove_all(directory); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Runs the program once on the fixture with the commands in the file `script`; returns the
// wall time and the peak resident set. The program must end with `status`.
std::pair<double, long> runonce(const char* script, int status = 0) {
  const Fixture& f = fixture();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string input = (f.directory / script).string();
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, f.directory.c_str());
  std::vector<std::string> env = {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char program[] = QUELLSTROM_PROGRAM;
  char* argv[] = {program, nullptr};

  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, program, &actions, nullptr, argv, envp.data()) != 0) std::abort();
  int wstatus = 0;
  rusage usage{};
  if (wait4(pid, &wstatus, 0, &usage) != pid || !WIFEXITED(wstatus) ||
      WEXITSTATUS(wstatus) != status) {
    std::fprintf(stderr, "the program did not end with status %d on %s\n", status, script);
    std::abort();
  }
  const auto stop = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return {std::chrono::duration<double>(stop - start).count(), usage.ru_maxrss * 1024L};
}

// From exec to the first prompt, and out again at the end of the empty input.
void BM_Startup(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(runonce("empty", 1).first);
}
BENCHMARK(BM_Startup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// "load" alone, or "load" then "save": the difference is the cost of saving it back.
void BM_BigSave(benchmark::State& state, const char* script) {
  const double megabytes = static_cast<double>(fixture().textbytes) / 1e6;
  long peak = 0;
  for (auto _ : state) {
    const auto [seconds, rss] = runonce(script);
    state.SetIterationTime(seconds);
    peak = std::max(peak, rss);
  }
  state.counters["text_MB"] = megabytes;
  state.counters["MB_per_s"] = benchmark::Counter(
      megabytes * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_over_text"] =
      static_cast<double>(peak) / static_cast<double>(fixture().textbytes);
}
BENCHMARK_CAPTURE(BM_BigSave, load, "load")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_BigSave, load_then_save, "loadsave")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace quellstrom::engine

BENCHMARK_MAIN();
