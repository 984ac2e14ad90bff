// End-to-end tests: the built program run in a fresh directory on scripted input, its
// standard output, standard error, exit status and files compared byte for byte with the
// transcripts in transcripts/*.txt.
//
// A transcript file holds cases, each opened by a line "=== name". A case is one run or
// several in the same directory, each later one opened by "--- run". Sections open with a
// line "--- keyword arguments"; those with a body take the lines up to the next header.
//
//   --- locale NAME            LC_ALL for the run (default C.UTF-8)
//   --- argv0 TEXT             the program's argv[0] (default quellstrom)
//   --- user nobody            run as uid/gid 65534 when the harness runs as root
//   --- fsize BYTES            RLIMIT_FSIZE for the run, SIGXFSZ ignored
//   --- mkdir NAME | --- symlink NAME TARGET | --- chmod OCTAL NAME   before the run
//   --- file NAME              body: the file's bytes, placed before the run
//   --- input                  body: standard input
//   --- stdout                 body; a first line "@startup" stands for the start-up text
//   --- stderr                 body; further "--- stderr" sections are alternatives
//   --- status N               the exit status (default 0)
//   --- expect NAME            body: the file's bytes after the run
//   --- islink NAME TARGET     after the run NAME is still a symbolic link to TARGET
//   --- entries NAME...        after the run the directory holds exactly these paths
//
// In a body every line ends with a line feed, except a line ending in a lone "\", which
// ends there. Escapes: "\\" backslash, "\r", "\t", "\0", "\xHH" one byte, "\u{H...}" a
// code point as UTF-8 (a surrogate as its three bytes).
//
// Start-up is random. "@startup" matches the banner (checked by its shape), the welcome
// text and any one starting description, from the world in startup.txt.

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "types/utf8.h"

namespace {

constexpr const char* kProgram = QUELLSTROM_PROGRAM;
constexpr const char* kTranscripts = QUELLSTROM_TRANSCRIPTS;
constexpr int kNobody = 65534;
constexpr int kTimeoutSeconds = 120;
constexpr const char* kPrompt = "* command or (?) * : ";

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Digits in `base` (up to 16), read without the C library so no locale comes into it.
unsigned long number(std::string_view digits, unsigned base) {
  unsigned long value = 0;
  for (char c : digits) {
    unsigned d = c >= '0' && c <= '9'   ? c - '0'
                 : c >= 'a' && c <= 'f' ? c - 'a' + 10
                 : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                        : 99;
    if (d >= base) ADD_FAILURE() << "not a number in base " << base << ": " << digits;
    value = value * base + d;
  }
  return value;
}

// One body line with its escapes undone; `open` is set when it ends in a lone "\".
std::string unescape(const std::string& line, bool& open) {
  std::string out;
  open = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      out += line[i];
      continue;
    }
    if (i + 1 == line.size()) {
      open = true;
      break;
    }
    char c = line[++i];
    switch (c) {
      case '\\':
        out += '\\';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      case 'x':
        out += static_cast<char>(number(std::string_view(line).substr(i + 1, 2), 16));
        i += 2;
        break;
      case 'u': {
        std::size_t close = line.find('}', i);
        quellstrom::encode(
            static_cast<char32_t>(number(std::string_view(line).substr(i + 2, close - i - 2), 16)),
            out);
        i = close;
        break;
      }
      default:
        ADD_FAILURE() << "unknown escape \\" << c << " in: " << line;
    }
  }
  return out;
}

std::string body(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    bool open;
    out += unescape(line, open);
    if (!open) out += '\n';
  }
  return out;
}

// A file split into "--- keyword args" sections, each with the lines below it.
struct Section {
  std::string keyword;
  std::vector<std::string> args;
  std::vector<std::string> lines;
  int line;
};

// --- The starting world, for matching the random start-up ---

struct Startroom {
  std::string name;
  std::string desc;  // without a line feed of its own
  std::vector<std::string> exits;
};

struct Startup {
  std::vector<std::vector<int>> banner;  // width, leading blanks, trailing blanks
  std::string welcome;
  std::vector<Startroom> rooms;
  std::vector<std::string> items;  // in the order of their lines
  std::string npcline;
  std::string movesline;
};

std::vector<std::string> readlines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<Section> sections(const std::vector<std::string>& lines, std::size_t from,
                              std::size_t to) {
  std::vector<Section> out;
  for (std::size_t i = from; i < to; ++i) {
    const std::string& line = lines[i];
    if (line.rfind("--- ", 0) == 0) {
      std::vector<std::string> w = words(line.substr(4));
      Section s{w.empty() ? "" : w[0], {}, {}, static_cast<int>(i + 1)};
      if (!w.empty()) s.args.assign(w.begin() + 1, w.end());
      out.push_back(s);
    } else if (!out.empty()) {
      out.back().lines.push_back(line);
    }
  }
  return out;
}

const Startup& startup() {
  static const Startup world = [] {
    Startup w;
    std::vector<std::string> lines = readlines(std::string(kTranscripts) + "/../startup.txt");
    for (const Section& s : sections(lines, 0, lines.size())) {
      if (s.keyword == "banner") {
        w.banner.push_back({static_cast<int>(number(s.args.at(0), 10)),
                            static_cast<int>(number(s.args.at(1), 10)),
                            static_cast<int>(number(s.args.at(2), 10))});
      } else if (s.keyword == "welcome") {
        w.welcome = body(s.lines);
      } else if (s.keyword == "room") {
        std::string desc = body(s.lines);
        desc.pop_back();
        w.rooms.push_back({s.args[0], desc, {s.args.begin() + 1, s.args.end()}});
      } else if (s.keyword == "item") {
        w.items.push_back(body(s.lines));
      } else if (s.keyword == "npc") {
        w.npcline = body(s.lines);
      } else if (s.keyword == "moves") {
        w.movesline = body(s.lines);
      }
    }
    return w;
  }();
  return world;
}

bool consume(const std::string& text, std::size_t& at, const std::string& part) {
  if (text.compare(at, part.size(), part) != 0) return false;
  at += part.size();
  return true;
}

// The length of the start-up text at the front of `out`, or nothing with the reason.
std::optional<std::size_t> matchstartup(const std::string& out, std::string& why,
                                        std::string* start = nullptr) {
  const Startup& w = startup();
  std::size_t at = 0;
  for (std::size_t i = 0; i < w.banner.size(); ++i) {
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) return why = "the banner is cut short", std::nullopt;
    std::string line = out.substr(at, end - at);
    int width = w.banner[i][0], lead = w.banner[i][1], trail = w.banner[i][2];
    std::size_t first = line.find_first_not_of(' ');
    std::size_t last = line.find_last_not_of(' ');
    bool glyphs = line.find_first_not_of(" _|-.,'") == std::string::npos;
    if (static_cast<int>(line.size()) != width || first == std::string::npos ||
        static_cast<int>(first) != lead || static_cast<int>(line.size() - 1 - last) != trail ||
        !glyphs) {
      return why = "banner line " + std::to_string(i + 1) + " has the wrong shape: [" + line + "]",
             std::nullopt;
    }
    if (i + 1 == w.banner.size()) {
      std::size_t marks = std::count_if(line.begin(), line.end(), [](char c) { return c != ' '; });
      if (marks != 3)
        return why = "the last banner line holds " + std::to_string(marks) + " marks", std::nullopt;
    }
    at = end + 1;
  }
  if (!consume(out, at, w.welcome)) return why = "no welcome text after the banner", std::nullopt;
  for (const Startroom& room : w.rooms) {
    std::size_t p = at;
    if (!consume(out, p, room.desc + "\n\n")) continue;
    for (const std::string& item : w.items) consume(out, p, item);
    bool exits = true;
    for (const std::string& dir : room.exits) {
      exits = exits && consume(out, p, "There is an exit to the " + dir + ".\n");
    }
    if (!exits) return why = "the exits of " + room.name + " do not follow", std::nullopt;
    consume(out, p, w.npcline);
    if (!consume(out, p, w.movesline)) {
      return why = "no moves-left line in the description of " + room.name, std::nullopt;
    }
    if (start != nullptr) *start = out.substr(at, p - at);
    return p;
  }
  return why = "no starting room's description follows the welcome text", std::nullopt;
}

// --- Cases ---

struct Runplan {
  std::string locale = "C.UTF-8";
  std::string argv0 = "quellstrom";
  bool nobody = false;
  std::optional<rlim_t> fsize;
  std::optional<rlim_t> memory;  // RLIMIT_AS
  std::string cwd;  // below the sandbox's working directory, entered one name at a time
  std::vector<Section> setup;  // mkdir, symlink, chmod, file, in order
  std::string input;
  std::string inputfile;      // when set, standard input is this file instead of `input`
  bool readerclosed = false;  // standard output is a pipe that nobody reads from
  bool nonblocking = false;   // standard input, output and error are set O_NONBLOCK
  bool stall = false;         // standard output is a one-page pipe, left unread until the
                              // program sleeps (on a full pipe) or ends
  bool startup = false;
  std::string out;
  std::vector<std::string> err;  // alternatives; empty means ""
  int status = 0;
  std::vector<Section> checks;  // expect, islink, entries
};

struct Case {
  std::string name;
  std::string where;
  std::vector<Runplan> runs;
};

std::string testname(const std::string& name) {
  std::string out;
  bool upper = true;
  for (char c : name) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) {
      upper = true;
      continue;
    }
    out += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    upper = false;
  }
  return out;
}

std::vector<Case> loadcases() {
  std::vector<std::string> files;
  if (DIR* d = opendir(kTranscripts)) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() > 4 && name.ends_with(".txt")) files.push_back(name);
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  std::vector<Case> cases;
  for (const std::string& file : files) {
    std::vector<std::string> lines = readlines(std::string(kTranscripts) + "/" + file);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind("=== ", 0) == 0) starts.push_back(i);
    }
    starts.push_back(lines.size());
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
      Case c{testname(lines[starts[k]].substr(4)),
             file + ":" + std::to_string(starts[k] + 1),
             {Runplan()}};
      for (Section& s : sections(lines, starts[k] + 1, starts[k + 1])) {
        Runplan& r = c.runs.back();
        const std::string& kw = s.keyword;
        if (kw == "run") {
          c.runs.push_back(Runplan());
        } else if (kw == "locale") {
          r.locale = s.args.at(0);
        } else if (kw == "argv0") {
          r.argv0 = s.args.at(0);
        } else if (kw == "user") {
          r.nobody = true;
        } else if (kw == "fsize") {
          r.fsize = number(s.args.at(0), 10);
        } else if (kw == "mkdir" || kw == "symlink" || kw == "chmod" || kw == "file") {
          r.setup.push_back(s);
        } else if (kw == "input") {
          r.input = body(s.lines);
        } else if (kw == "stdout") {
          if (!s.lines.empty() && s.lines[0] == "@startup") {
            r.startup = true;
            s.lines.erase(s.lines.begin());
          }
          r.out = body(s.lines);
        } else if (kw == "stderr") {
          r.err.push_back(body(s.lines));
        } else if (kw == "status") {
          r.status = static_cast<int>(number(s.args.at(0), 10));
        } else if (kw == "expect" || kw == "islink" || kw == "entries") {
          r.checks.push_back(s);
        } else {
          ADD_FAILURE() << file << ":" << s.line << ": unknown section " << kw;
        }
      }
      cases.push_back(c);
    }
  }
  return cases;
}

// --- Running the program ---

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or -1 when ended by a signal
  int signal = 0;
};

// Waits, for a bounded time, until process `pid` sleeps (waits for a descriptor) or has
// ended; true if it did.
bool waitsleeping(pid_t pid) {
  for (int i = 0; i < 20000; ++i) {
    std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return true;  // reaped
    char state = stat[close + 2];
    if (state == 'S' || state == 'Z' || state == 'X') return true;
    usleep(1000);
  }
  return false;
}

// A template for mkdtemp under TMPDIR when it is set, as mktemp(1) does, else under /tmp.
std::string scratchpattern(const std::string& prefix) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/" + prefix + ".XXXXXX";
}

// Whether every directory from the root down to `path` lets other users search it, so that
// the user nobody can reach a sandbox made there (TMPDIR may name a private directory).
bool searchablebyall(const std::string& path) {
  for (std::filesystem::path p = std::filesystem::absolute(path);; p = p.parent_path()) {
    struct stat info;
    if (stat(p.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
    if (p == p.parent_path()) return true;
  }
}

class Sandbox {
 public:
  Sandbox() {
    std::string pattern = scratchpattern("quellstrom_e2e");
    base_ = mkdtemp(pattern.data());
    work_ = base_ + "/work";
    mkdir(work_.c_str(), 0777);
    // Open to the unprivileged user of the permission cases.
    chmod(base_.c_str(), 0755);
    chmod(work_.c_str(), 0777);
  }
  ~Sandbox() {
    std::string command = "rm -rf '" + base_ + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << base_;
  }
  const std::string& work() const { return work_; }
  const std::string& base() const { return base_; }
  std::string path(const std::string& name) const { return work_ + "/" + name; }

  // Runs the program with `input` on standard input, or, when `live` is set, with a pipe
  // left open there; `live` then sees the child's pid, its output so far and the pipe's
  // write end until it returns true. Standard output and error are pipes, so a file size
  // limit spares them.
  Outcome run(const Runplan& r, const std::string& input,
              const std::function<bool(pid_t, const std::string& out, int feed)>& live = {}) {
    std::string inpath = r.inputfile.empty() ? base_ + "/stdin" : r.inputfile;
    if (r.inputfile.empty()) spit(inpath, input);
    int feed[2] = {-1, -1}, outpipe[2], errpipe[2];
    int in;
    if (live) {
      EXPECT_EQ(pipe2(feed, O_CLOEXEC), 0);
      in = feed[0];
    } else {
      in = open(inpath.c_str(), O_RDONLY | O_CLOEXEC);
    }
    EXPECT_EQ(pipe2(outpipe, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(errpipe, O_CLOEXEC), 0);
    if (r.stall) {
      EXPECT_GE(fcntl(outpipe[1], F_SETPIPE_SZ, 4096), 0);
    }
    if (r.nonblocking) {
      for (int fd : {in, outpipe[1], errpipe[1]}) EXPECT_EQ(fcntl(fd, F_SETFL, O_NONBLOCK), 0);
    }
    if (r.readerclosed) {
      // Before the fork, so no copy of the read end exists at the program's first write.
      close(outpipe[0]);
      outpipe[0] = -1;
    }
    std::string locale = "LC_ALL=" + r.locale;
    char* const envp[] = {locale.data(), nullptr};
    std::string argv0 = r.argv0;
    char* const argv[] = {argv0.data(), nullptr};
    bool drop = r.nobody && geteuid() == 0;
    // The unprivileged user may not reach the build tree (a checkout under a private
    // directory), so it runs a copy of the program kept in the open sandbox.
    std::string program = kProgram;
    if (drop) {
      program = base_ + "/quellstrom";
      std::error_code error;
      std::filesystem::copy_file(kProgram, program,
                                 std::filesystem::copy_options::overwrite_existing, error);
      EXPECT_FALSE(error) << "could not copy the program: " << error.message();
      chmod(program.c_str(), 0755);
    }
    pid_t pid = fork();
    if (pid == 0) {
      // Only async-signal-safe calls from here to the exec.
      dup2(in, 0);
      dup2(outpipe[1], 1);
      dup2(errpipe[1], 2);
      if (chdir(work_.c_str()) != 0) _exit(126);
      // One name at a time, so the path may be longer than the kernel takes in one call.
      for (std::size_t from = 0; from < r.cwd.size();) {
        std::size_t to = r.cwd.find('/', from);
        if (to == std::string::npos) to = r.cwd.size();
        char name[256];
        std::size_t length = to - from < sizeof name ? to - from : sizeof name - 1;
        std::memcpy(name, r.cwd.data() + from, length);
        name[length] = '\0';
        if (chdir(name) != 0) _exit(126);
        from = to + 1;
      }
      signal(SIGINT, SIG_IGN);   // the program must restore the default itself
      signal(SIGPIPE, SIG_DFL);  // and must itself keep a broken pipe from ending it
      if (r.memory) {
        rlimit limit{*r.memory, *r.memory};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
      }
      if (r.fsize) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{*r.fsize, *r.fsize};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
      }
      if (drop && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                   setresuid(kNobody, kNobody, kNobody) != 0)) {
        _exit(126);
      }
      execve(program.c_str(), argv, envp);
      _exit(127);
    }
    // A live pipe's read end stays open here too, so feeding a program that has ended
    // cannot raise SIGPIPE in the harness.
    if (!live) close(in);
    close(outpipe[1]);
    close(errpipe[1]);
    if (r.stall) {
      EXPECT_TRUE(waitsleeping(pid)) << "the program neither slept nor ended";
    }
    Outcome o;
    pollfd fds[2] = {{outpipe[0], POLLIN, 0}, {errpipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&o.out, &o.err};
    int open = r.readerclosed ? 1 : 2;
    bool watching = static_cast<bool>(live);
    timespec started;
    clock_gettime(CLOCK_MONOTONIC, &started);
    while (open > 0) {
      timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      if (now.tv_sec - started.tv_sec > kTimeoutSeconds) {
        ADD_FAILURE() << "the program ran longer than " << kTimeoutSeconds << " s";
        kill(pid, SIGKILL);
        break;
      }
      if (poll(fds, 2, 10) < 0 && errno != EINTR) break;
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        char buffer[65536];
        ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          sinks[i]->append(buffer, n);
        } else if (n == 0 || errno != EINTR) {
          close(fds[i].fd);
          fds[i].fd = -1;
          --open;
        }
      }
      if (watching && live(pid, o.out, feed[1])) watching = false;
    }
    for (pollfd& f : fds) {
      if (f.fd >= 0) close(f.fd);
    }
    for (int fd : feed) {
      if (fd >= 0) close(fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) o.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
    return o;
  }

  void prepare(const Section& s) {
    const std::string& kw = s.keyword;
    if (kw == "mkdir") {
      ASSERT_EQ(mkdir(path(s.args.at(0)).c_str(), 0777), 0) << s.args[0];
    } else if (kw == "symlink") {
      ASSERT_EQ(symlink(s.args.at(1).c_str(), path(s.args.at(0)).c_str()), 0) << s.args[0];
    } else if (kw == "chmod") {
      ASSERT_EQ(chmod(path(s.args.at(1)).c_str(), number(s.args.at(0), 8)), 0);
    } else if (kw == "file") {
      spit(path(s.args.at(0)), body(s.lines));
    }
  }

  // Every name under the working directory, as a path relative to it.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    collect("", names);
    return names;
  }

 private:
  void collect(const std::string& under, std::set<std::string>& names) const {
    DIR* d = opendir((work_ + "/" + under).c_str());
    if (d == nullptr) return;
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      names.insert(under + name);
      if (e->d_type == DT_DIR) collect(under + name + "/", names);
    }
    closedir(d);
  }

  std::string base_;
  std::string work_;
};

// Why a run as the user nobody cannot be made from this sandbox.
std::string unreachable(const Sandbox& box) {
  return "the user nobody cannot reach the sandbox " + box.base() +
         ": a directory above it is closed to other users (see TMPDIR)";
}

// Shows control characters and bytes above ASCII, so a difference in them is visible.
std::string visible(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void checkrun(Sandbox& box, const Runplan& r, const Outcome& o) {
  std::string out = o.out;
  if (r.startup) {
    std::string why;
    std::optional<std::size_t> length = matchstartup(out, why);
    ASSERT_TRUE(length.has_value()) << why << "\nstdout:\n" << visible(out);
    out = out.substr(*length);
  }
  EXPECT_EQ(visible(out), visible(r.out)) << "stdout after the start-up text";
  if (r.err.empty()) {
    EXPECT_EQ(visible(o.err), "") << "stderr";
  } else if (std::find(r.err.begin(), r.err.end(), o.err) == r.err.end()) {
    std::string wanted;
    for (const std::string& e : r.err) wanted += "  " + visible(e) + "\n";
    ADD_FAILURE() << "stderr is\n  " << visible(o.err) << "\nnot one of\n" << wanted;
  }
  EXPECT_EQ(o.signal, 0) << "ended by a signal";
  EXPECT_EQ(o.status, r.status) << "exit status";
  for (const Section& s : r.checks) {
    if (s.keyword == "expect") {
      struct stat st;
      ASSERT_EQ(stat(box.path(s.args.at(0)).c_str(), &st), 0) << s.args[0] << " is missing";
      EXPECT_EQ(visible(slurp(box.path(s.args[0]))), visible(body(s.lines))) << s.args[0];
    } else if (s.keyword == "islink") {
      char target[4096];
      ssize_t n = readlink(box.path(s.args.at(0)).c_str(), target, sizeof target);
      ASSERT_GT(n, 0) << s.args[0] << " is no longer a symbolic link";
      EXPECT_EQ(std::string(target, n), s.args.at(1));
    } else if (s.keyword == "entries") {
      std::set<std::string> wanted(s.args.begin(), s.args.end());
      EXPECT_EQ(box.entries(), wanted) << "the names in the directory";
    }
  }
}

// Names a case by where it stands, not by its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.where; }

class Transcript : public ::testing::TestWithParam<Case> {};

TEST_P(Transcript, Matches) {
  const Case& c = GetParam();
  SCOPED_TRACE(c.where);
  Sandbox box;
  for (const Runplan& r : c.runs) {
    if (r.nobody && geteuid() == 0 && !searchablebyall(box.base())) {
      GTEST_SKIP() << unreachable(box);
    }
  }
  for (std::size_t i = 0; i < c.runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i + 1));
    const Runplan& r = c.runs[i];
    for (const Section& s : r.setup) box.prepare(s);
    checkrun(box, r, box.run(r, r.input));
  }
}

INSTANTIATE_TEST_SUITE_P(, Transcript, ::testing::ValuesIn(loadcases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

// --- Cases built in code: too large to write out, or driven while the program runs ---

const std::string kQuittext =
    "Today is a sad day. You've let a lot of people down. In particular the baby.\n"
    "Play again soon!\n";

TEST(Program, ReadsALineOfTenMillionCharacters) {
  Sandbox box;
  Runplan r;
  r.startup = true;
  std::string input(10'000'000, 'x');
  input += "\n" + std::string(5'000'000, 'y') + " " + std::string(5'000'000, 'z') + "\nquit\n";
  r.out = std::string(kPrompt) + "You can't do that.\n" + kPrompt + kPrompt + kQuittext;
  checkrun(box, r, box.run(r, input));
}

TEST(Program, EveryRoomCanBeTheFirstAndEveryRunDrawsAnew) {
  // 300 runs miss one of six equally likely rooms with a chance of 6 * (5/6)^300 < 1e-22.
  constexpr int kRuns = 300;
  Sandbox box;
  Runplan r;
  std::set<std::string> rooms;
  std::set<std::string> starts;
  for (int i = 0; i < kRuns && rooms.size() < 6; ++i) {
    Outcome o = box.run(r, "");
    std::string why, start;
    ASSERT_TRUE(matchstartup(o.out, why, &start).has_value()) << why << "\n" << visible(o.out);
    rooms.insert(start.substr(0, start.find('\n')));
    starts.insert(start);
  }
  EXPECT_EQ(rooms.size(), 6u);
  EXPECT_GT(starts.size(), 1u);
}

TEST(Program, CtrlCEndsItByTheSignalWithNothingPrinted) {
  Sandbox box;
  Runplan r;
  std::string before;
  Outcome o = box.run(r, "", [&](pid_t pid, const std::string& out, int) {
    // At the first prompt the program is waiting for a line.
    if (!out.ends_with(kPrompt)) return false;
    before = out;
    kill(pid, SIGINT);
    return true;
  });
  EXPECT_EQ(o.signal, SIGINT);
  EXPECT_EQ(o.err, "");
  EXPECT_TRUE(before.ends_with(kPrompt));
  EXPECT_EQ(o.out, before);  // nothing after the interrupt
}

// --- The save where the program meets the file system ---
//
// Each run loads a small world, makes the Blue portal (which costs no move) and saves, so
// the save text changes in one known way.

const std::string kHall = R"(Room {name = "Hall", desc = "A hall.", exits = [(North,"Yard")]})";
const std::string kYard = R"(Room {name = "Yard", desc = "A yard.", exits = [(South,"Hall")]})";
const std::string kNest = R"(Room {name = "Nest", desc = "A nest.", exits = [(East,"Nest")]})";

// The save text of the small world, with `filler` more rooms of `width` letters each.
std::string world(bool portal, int filler = 0, int width = 0) {
  std::string rooms = kHall + "," + kYard + "," + kNest;
  for (int i = 0; i < filler; ++i) {
    rooms += ",Room {name = \"Filler" + std::to_string(i) + "\", desc = \"" +
             std::string(width, 'f') + "\", exits = []}";
  }
  return "Gamestate {playerloc = " + kHall + ", npcloc = " + kNest + ", itemlocs = [(Hat,Itemloc (" +
         kHall + ")),(Baby,Inv),(Box,Itemloc (" + kYard + ")),(Whistle,Itemloc (" + kYard +
         "))], portallocs = [(Orange,Nowhere),(Blue," +
         (portal ? "Portalloc (" + kHall + ")" : std::string("Nowhere")) + ")], rooms = [" + rooms +
         "], timer = 10}";
}

const std::string kPortalGame = "load\nmake blue portal\nsave\nquit\n";
const std::string kHallView =
    "A hall.\n\nThe Hat is here.\nThere is an exit to the North.\n\nYou have 10 moves left.\n";

Runplan portalrun() {
  Runplan r;
  r.startup = true;
  r.input = kPortalGame;
  r.out = std::string(kPrompt) + kHallView + kPrompt + "You made the Blue portal.\n" + kPrompt +
          kPrompt + kQuittext;
  return r;
}

struct stat statof(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st;
}

bool root() { return geteuid() == 0; }

// Another user's file in a sticky directory that everyone may write: the rename would be
// refused there, the in-place write is not.
TEST(Save, AnotherUsersFileInAStickyDirectoryIsWrittenInPlace) {
  if (!root()) GTEST_SKIP() << "needs root to run the game as a second user";
  Sandbox box;
  if (!searchablebyall(box.base())) GTEST_SKIP() << unreachable(box);
  ASSERT_EQ(chmod(box.work().c_str(), 01777), 0);
  spit(box.path("tarn7.savegame"), world(false));
  ASSERT_EQ(chmod(box.path("tarn7.savegame").c_str(), 0666), 0);
  Runplan r = portalrun();
  r.nobody = true;
  checkrun(box, r, box.run(r, r.input));
  EXPECT_EQ(slurp(box.path("tarn7.savegame")), world(true));
  EXPECT_EQ(statof(box.path("tarn7.savegame")).st_uid, 0u) << "still the other user's file";
  EXPECT_EQ(box.entries(), std::set<std::string>{"tarn7.savegame"});
}

// A hard link is not split, and a file of another owner keeps its owner.
TEST(Save, AHardLinkAndAnotherOwnerAreKept) {
  if (!root()) GTEST_SKIP() << "needs root to give the save file to another user";
  Sandbox box;
  spit(box.path("tarn7.savegame"), world(false));
  ASSERT_EQ(chown(box.path("tarn7.savegame").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(link(box.path("tarn7.savegame").c_str(), box.path("other").c_str()), 0);
  Runplan r = portalrun();
  checkrun(box, r, box.run(r, r.input));
  EXPECT_EQ(slurp(box.path("tarn7.savegame")), world(true));
  EXPECT_EQ(slurp(box.path("other")), world(true));
  struct stat st = statof(box.path("tarn7.savegame"));
  EXPECT_EQ(st.st_nlink, 2u);
  EXPECT_EQ(st.st_uid, static_cast<uid_t>(kNobody));
  EXPECT_EQ(box.entries(), (std::set<std::string>{"other", "tarn7.savegame"}));
}

TEST(Save, ALinkToAFileWithALongNameIsReplaced) {
  Sandbox box;
  const std::string name(244, 'n');
  spit(box.path(name), world(false));
  ASSERT_EQ(symlink(name.c_str(), box.path("tarn7.savegame").c_str()), 0);
  Runplan r = portalrun();
  checkrun(box, r, box.run(r, r.input));
  EXPECT_EQ(slurp(box.path(name)), world(true));
  EXPECT_EQ(box.entries(), (std::set<std::string>{name, "tarn7.savegame"}));
}

// Saved and loaded where the working directory's absolute path is longer than PATH_MAX.
TEST(Save, WorksBelowAPathLongerThanTheKernelTakes) {
  Sandbox box;
  const std::string step(200, 'd');
  int dir = open(box.work().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  Runplan r = portalrun();
  for (int depth = 0; depth < 25; ++depth) {  // 25 * 201 bytes, past PATH_MAX of 4096
    ASSERT_EQ(mkdirat(dir, step.c_str(), 0777), 0);
    int next = openat(dir, step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(dir);
    ASSERT_GE(dir = next, 0);
    r.cwd += (depth ? "/" : "") + step;
  }
  auto file = [&](int flags) { return openat(dir, "tarn7.savegame", flags | O_CLOEXEC, 0644); };
  int out = file(O_WRONLY | O_CREAT);
  ASSERT_GE(out, 0);
  std::string old = world(false);
  ASSERT_EQ(write(out, old.data(), old.size()), static_cast<ssize_t>(old.size()));
  close(out);
  checkrun(box, r, box.run(r, r.input));
  int in = file(O_RDONLY);
  ASSERT_GE(in, 0);
  std::string saved(old.size() * 2, '\0');
  ssize_t n = read(in, saved.data(), saved.size());
  close(in);
  close(dir);
  EXPECT_EQ(saved.substr(0, n > 0 ? n : 0), world(true));
}

// The game started inside a directory whose ancestor the player may not search.
TEST(Save, WorksBelowADirectoryThePlayerMayNotSearch) {
  if (!root()) GTEST_SKIP() << "needs root to run the game as a second user";
  Sandbox box;
  if (!searchablebyall(box.base())) GTEST_SKIP() << unreachable(box);
  ASSERT_EQ(mkdir(box.path("locked").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(box.path("locked/inner").c_str(), 0777), 0);
  spit(box.path("locked/inner/tarn7.savegame"), world(false));
  ASSERT_EQ(chown(box.path("locked/inner/tarn7.savegame").c_str(), kNobody, kNobody), 0);
  Runplan r = portalrun();
  r.nobody = true;
  r.cwd = "locked/inner";
  checkrun(box, r, box.run(r, r.input));
  EXPECT_EQ(slurp(box.path("locked/inner/tarn7.savegame")), world(true));
  EXPECT_EQ(box.entries(),
            (std::set<std::string>{"locked", "locked/inner", "locked/inner/tarn7.savegame"}));
}

// Someone who knows the program's process id makes the temporary names a save might use.
TEST(Save, NamesMadeAheadInTheDirectoryDoNotBlockIt) {
  Sandbox box;
  spit(box.path("tarn7.savegame"), world(false));
  Runplan r = portalrun();
  std::set<std::string> decoys;
  Outcome o = box.run(r, "", [&](pid_t pid, const std::string& out, int feed) {
    if (!out.ends_with(kPrompt)) return false;
    for (int n = 0; n < 100; ++n) {
      std::string name = ".tarn7.savegame." + std::to_string(pid) + "." + std::to_string(n) + ".tmp";
      spit(box.path(name), "decoy");
      decoys.insert(name);
    }
    EXPECT_EQ(write(feed, kPortalGame.data(), kPortalGame.size()),
              static_cast<ssize_t>(kPortalGame.size()));
    return true;
  });
  checkrun(box, r, o);
  EXPECT_EQ(slurp(box.path("tarn7.savegame")), world(true));
  decoys.insert("tarn7.savegame");
  EXPECT_EQ(box.entries(), decoys);
}

// A scratch mount inside the sandbox, taken away again before the sandbox goes.
class Mount {
 public:
  Mount(const char* source, const std::string& target, const char* type, unsigned long flags,
        const char* data)
      : target_(target) {
    mounted_ = ::mount(source, target.c_str(), type, flags, data) == 0;
    error_ = errno;
  }
  ~Mount() {
    if (mounted_) umount2(target_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  std::string why() const { return std::string("cannot mount here: ") + std::strerror(error_); }

 private:
  std::string target_;
  bool mounted_;
  int error_;
};

// A container's single-file volume: the file is a mount point, which no rename may replace.
TEST(Save, ABindMountedSaveFileIsWrittenInPlace) {
  if (!root()) GTEST_SKIP() << "needs root to bind-mount a file";
  Sandbox box;
  spit(box.path("volume"), world(false));
  spit(box.path("tarn7.savegame"), "");
  Mount bind(box.path("volume").c_str(), box.path("tarn7.savegame"), nullptr, MS_BIND, nullptr);
  if (!bind.mounted()) GTEST_SKIP() << bind.why();
  Runplan r = portalrun();
  checkrun(box, r, box.run(r, r.input));
  EXPECT_EQ(slurp(box.path("volume")), world(true));
  EXPECT_EQ(box.entries(), (std::set<std::string>{"tarn7.savegame", "volume"}));
}

// On a disk too full for a second copy, the save fails and keeps the previous one whole.
TEST(Save, AFullDiskKeepsThePreviousSave) {
  if (!root()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  Sandbox box;
  ASSERT_EQ(mkdir(box.path("disk").c_str(), 0777), 0);
  Mount disk("quellstrom", box.path("disk"), "tmpfs", 0, "size=64k");
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const std::string old = world(false, 400, 80);  // about 40 kB, so two copies do not fit
  spit(box.path("disk/tarn7.savegame"), old);
  ASSERT_EQ(slurp(box.path("disk/tarn7.savegame")), old);
  Runplan r = portalrun();
  r.cwd = "disk";
  r.out = std::string(kPrompt) + kHallView + kPrompt + "You made the Blue portal.\n" + kPrompt;
  r.err = {"quellstrom: tarn7.savegame: hPutStr: resource exhausted (No space left on device)\n"};
  r.status = 1;
  checkrun(box, r, box.run(r, r.input));
  EXPECT_EQ(slurp(box.path("disk/tarn7.savegame")) == old, true) << "the previous save changed";
  EXPECT_EQ(box.entries(), (std::set<std::string>{"disk", "disk/tarn7.savegame"}));
}

// Killed at any moment of a save, the name holds the whole old save or the whole new one
// (for a first save: the whole new one or nothing), and nothing else is left behind.
TEST(Save, AKilledSaveLeavesAWholeSaveAndNothingElse) {
  Sandbox box;
  int probe = open(box.work().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe < 0) GTEST_SKIP() << "the scratch file system makes no unnamed files";
  close(probe);
  const std::string old = world(false, 20000, 200);  // about 4.5 MB
  const std::string saved = world(true, 20000, 200);
  const std::string before = "load\nmake blue portal\n";
  const std::string ready = std::string("You made the Blue portal.\n") + kPrompt;
  constexpr int kTrials = 12;
  Runplan r;
  // How long one whole save takes, to spread the kills over it.
  double whole = 0;
  int leftover = 0;
  for (int trial = -1; trial < 2 * kTrials; ++trial) {
    bool first = trial % 2 == 0;
    spit(box.path("tarn7.savegame"), old);
    timespec sent{};
    double delay = trial < 0 ? 0 : whole * (trial / 2 + 0.5) / kTrials;
    int stage = 0;
    Outcome o = box.run(r, "", [&](pid_t pid, const std::string& out, int feed) {
      if (stage == 0 && out.ends_with(kPrompt)) {
        EXPECT_EQ(write(feed, before.data(), before.size()), static_cast<ssize_t>(before.size()));
        stage = 1;
      } else if (stage == 1 && out.ends_with(ready)) {
        if (first) unlink(box.path("tarn7.savegame").c_str());
        clock_gettime(CLOCK_MONOTONIC, &sent);
        EXPECT_EQ(write(feed, "save\n", 5), 5);
        stage = 2;
        if (trial < 0) return false;
        timespec pause{static_cast<time_t>(delay), static_cast<long>((delay - (long)delay) * 1e9)};
        nanosleep(&pause, nullptr);
        kill(pid, SIGKILL);
        return true;
      } else if (stage == 2 && out.ends_with(ready + kPrompt)) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        whole = (now.tv_sec - sent.tv_sec) + (now.tv_nsec - sent.tv_nsec) / 1e9;
        EXPECT_EQ(write(feed, "quit\n", 5), 5);
        return true;
      }
      return false;
    });
    SCOPED_TRACE("trial " + std::to_string(trial) + (first ? ", a first save" : ", over an old one") +
                 ", killed after " + std::to_string(delay) + " s");
    std::set<std::string> names = box.entries();
    // SIGKILL cannot be held off between linking the finished copy under a temporary name
    // and renaming it over the old save (a tenth of a millisecond): killed there, that
    // name stays, holding the whole new save. Nothing else may be left.
    for (const std::string& name : names) {
      if (name == "tarn7.savegame") continue;
      EXPECT_TRUE(name.starts_with(".tarn7-") && !first) << "left behind: " << name;
      EXPECT_TRUE(slurp(box.path(name)) == saved) << name << " is not a whole save";
      unlink(box.path(name).c_str());
      ++leftover;
    }
    if (names.count("tarn7.savegame") == 0) {
      EXPECT_TRUE(first) << "the old save is gone";
      continue;
    }
    std::string now = slurp(box.path("tarn7.savegame"));
    if (first || trial < 0) {
      EXPECT_TRUE(now == saved) << "the save file holds " << now.size() << " bytes";
    } else {
      EXPECT_TRUE(now == old || now == saved) << "the save file holds " << now.size() << " bytes";
    }
    if (trial < 0) {
      EXPECT_EQ(o.status, 0);
    }
  }
  std::printf("%d of %d kills left the finished copy under its temporary name\n", leftover,
              2 * kTrials);
}

TEST(Program, AReaderThatHasGoneIsAnOutputFailure) {
  Sandbox box;
  Runplan r;
  r.readerclosed = true;
  r.err = {"quellstrom: <stdout>: hPutChar: resource vanished (Broken pipe)\n"};
  r.status = 1;
  checkrun(box, r, box.run(r, "quit\n"));
}

TEST(Program, WaitsOnANonBlockingInputThatIsStillEmpty) {
  Sandbox box;
  Runplan r;
  r.nonblocking = true;
  r.startup = true;
  r.out = std::string(kPrompt) + kQuittext;
  bool slept = false;
  Outcome o = box.run(r, "", [&](pid_t pid, const std::string& out, int feed) {
    if (!out.ends_with(kPrompt)) return false;
    // Only once the program has found the pipe empty does the line come.
    slept = waitsleeping(pid);
    EXPECT_EQ(write(feed, "quit\n", 5), 5);
    return true;
  });
  EXPECT_TRUE(slept) << "the program neither slept nor ended at the prompt";
  checkrun(box, r, o);
}

TEST(Program, WaitsOnANonBlockingOutputThatIsFull) {
  Sandbox box;
  Runplan r;
  r.nonblocking = true;
  r.stall = true;  // the banner and the help texts are several times the pipe's page
  r.startup = true;
  std::string input;
  for (int i = 0; i < 20; ++i) input += "help\n";
  input += "quit\n";
  // The same lines on an ordinary pipe give the bytes the stalled run must give.
  Outcome plain = box.run(Runplan(), input);
  std::string why;
  std::optional<std::size_t> startup = matchstartup(plain.out, why);
  ASSERT_TRUE(startup.has_value()) << why;
  r.out = plain.out.substr(*startup);
  ASSERT_TRUE(r.out.ends_with(std::string(kPrompt) + kQuittext)) << visible(r.out);
  checkrun(box, r, box.run(r, input));
}

// RLIMIT_AS cannot hold a program built with AddressSanitizer, which reserves terabytes
// of address space at start; this binary is built with the same flags as the program.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddresssanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddresssanitizer = true;
#else
constexpr bool kAddresssanitizer = false;
#endif
#else
constexpr bool kAddresssanitizer = false;
#endif

TEST(Program, RunningOutOfMemoryIsOneLineAndStatusOne) {
  if (kAddresssanitizer) {
    GTEST_SKIP() << "an address space limit cannot be set under AddressSanitizer";
  }
  Sandbox box;
  // A console line of 300 MB (a sparse file of NUL bytes, word characters all) under a
  // 200 MB limit; a 40 MB save file, which loads in about 200 MB, under a 100 MB one.
  const std::string line = box.path("line");
  {
    int fd = open(line.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 300'000'000), 0);
    close(fd);
  }
  const std::string hall = "Room {name = \"Hall\", desc = \"" + std::string(40'000'000, 'x') +
                           "\", exits = [(North,\"Nest\")]}";
  const std::string nest = "Room {name = \"Nest\", desc = \"A nest.\", exits = [(South,\"Hall\")]}";
  spit(box.path("tarn7.savegame"),
       "Gamestate {playerloc = " + hall + ", npcloc = " + nest +
           ", itemlocs = [(Hat,Inv)], portallocs = [(Orange,Nowhere),(Blue,Nowhere)], rooms = [" +
           nest + "], timer = 10}");
  const struct {
    const char* what;
    rlim_t limit;
    std::string inputfile;
    std::string input;
  } kCases[] = {
      {"a long line", 200'000'000, line, ""},
      {"a large load", 100'000'000, "", "load\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Runplan r;
    r.memory = c.limit;
    r.inputfile = c.inputfile;
    r.startup = true;
    r.out = kPrompt;
    r.err = {"quellstrom: out of memory\n"};
    r.status = 1;
    checkrun(box, r, box.run(r, c.input));
  }
  // Without the limit the same save loads (and wins at once): the failure was the limit's.
  const Outcome unlimited = box.run(Runplan(), "load\n");
  EXPECT_EQ(unlimited.err, "");
  EXPECT_EQ(unlimited.status, 0);
}

}  // namespace
