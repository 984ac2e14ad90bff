// The save slot: existence test, whole-file read and safe replacement.
//
// A save runs in three steps. The kernel opens the existing file for writing, without
// creating or truncating it, so every refusal (permission, a directory, a protected link
// in a shared directory) is the one an in-place open would meet. The name is then
// resolved once, link by link, each step relative to the directory descriptor of the
// last, to the directory that holds the file; the file there must be the one opened.
// Last, either a new file in that directory takes the old one's name by a rename, or the
// text is written in place through the opened descriptor. Nothing is ever removed but a
// temporary file this save made.
#include "platform/savefile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/syserror.h"
#include "platform/waitready.h"

namespace quellstrom::platform {
namespace {

constexpr std::string_view kName = "tarn7.savegame";
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr mode_t kPermissionBits = 0777;
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr int kMaxHops = 40;  // links followed in one lookup, as the kernel allows
constexpr int kNameAttempts = 100;
// A first save that finds a file made at its name meanwhile starts over, as a save over
// that file; after this many rounds it writes in place.
constexpr int kSaveRounds = 3;

[[noreturn]] void fail(std::string_view operation, int err) {
  throw Fault(syserror(kName, operation, err));
}

template <class Call>
auto retry(Call call) {
  for (;;) {
    auto r = call();
    if (r >= 0 || errno != EINTR) return r;
  }
}

// Faults of room on the disk or of the disk itself: reported, since writing in place
// would meet them too and would lose the old save besides.
bool capacityfault(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG || err == EIO; }

// fstat(2) through the calls: an open descriptor, O_PATH ones too.
bool statfd(const Filecalls& calls, int fd, struct stat& st) {
  return calls.fstatat(fd, "", &st, AT_EMPTY_PATH) == 0;
}

bool samefile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A descriptor closed on every path; close() hands over the close's own error.
class Handle {
 public:
  Handle(const Filecalls& calls, int fd) : calls_(&calls), fd_(fd) {}
  Handle(Handle&& other) noexcept : calls_(other.calls_), fd_(std::exchange(other.fd_, -1)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      reset();
      calls_ = other.calls_;
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }

  int fd() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  // 0, or the errno of a close that failed (EINTR counts as closed).
  int close() {
    int fd = std::exchange(fd_, -1);
    if (fd < 0 || calls_->close(fd) == 0 || errno == EINTR) return 0;
    return errno;
  }

 private:
  void reset() {
    if (fd_ >= 0) calls_->close(std::exchange(fd_, -1));
  }

  const Filecalls* calls_;
  int fd_;
};  // class Handle

// SIGINT and SIGTERM held off while a name is made or taken away, so an interrupt cannot
// come between the two and leave the name behind.
class Holdsignals {
 public:
  Holdsignals() {
    sigset_t hold;
    sigemptyset(&hold);
    sigaddset(&hold, SIGINT);
    sigaddset(&hold, SIGTERM);
    sigprocmask(SIG_BLOCK, &hold, &saved_);
  }
  ~Holdsignals() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  Holdsignals(const Holdsignals&) = delete;
  Holdsignals& operator=(const Holdsignals&) = delete;

 private:
  sigset_t saved_;
};  // class Holdsignals

// The named temporary file that SIGINT and SIGTERM remove before they end the process.
// Only one save runs at a time, so one slot is enough.
struct Pending {
  volatile sig_atomic_t armed = 0;
  int dir = -1;
  char name[32] = {};
  struct sigaction interrupt {};
  struct sigaction terminate {};
};
Pending pending;

extern "C" void removepending(int signal) {
  if (pending.armed) ::unlinkat(pending.dir, pending.name, 0);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Called with the signals held. A signal the process ignores stays ignored.
void arm(int dir, const std::string& name) {
  pending.dir = dir;
  std::memcpy(pending.name, name.c_str(), name.size() + 1);
  struct sigaction handler {};
  handler.sa_handler = removepending;
  sigemptyset(&handler.sa_mask);
  ::sigaction(SIGINT, nullptr, &pending.interrupt);
  ::sigaction(SIGTERM, nullptr, &pending.terminate);
  if (pending.interrupt.sa_handler != SIG_IGN) ::sigaction(SIGINT, &handler, nullptr);
  if (pending.terminate.sa_handler != SIG_IGN) ::sigaction(SIGTERM, &handler, nullptr);
  pending.armed = 1;
}

// Called with the signals held.
void disarm() {
  if (!pending.armed) return;
  pending.armed = 0;
  ::sigaction(SIGINT, &pending.interrupt, nullptr);
  ::sigaction(SIGTERM, &pending.terminate, nullptr);
}

int readlevel(const char* name) {
  std::string path = std::string("/proc/sys/fs/") + name;
  int fd = retry([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
  if (fd < 0) return -1;
  char digits[16];
  ssize_t n = retry([&] { return ::read(fd, digits, sizeof digits); });
  ::close(fd);
  if (n <= 0 || digits[0] < '0' || digits[0] > '9') return -1;
  return digits[0] - '0';
}

std::uint64_t randombits() {
  std::uint64_t bits;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == sizeof bits) return bits;
  // Without the kernel's pool the names are still unlikely to be guessed ahead.
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  bits = static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ULL;
  return bits ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^
         static_cast<std::uint64_t>(now.tv_sec);
}

// A directory held by descriptor and a name in it: where the save file is, or would be.
struct Place {
  Handle dir;
  std::string base;
  std::optional<struct stat> entry;  // what the name holds now, the link not followed
  int err = 0;                       // the errno of a lookup that failed
};

// A new file beside the save: unnamed until it is linked in, or under a temporary name.
// Whatever way the save ends, a file that did not take the save's name is taken away.
class Newfile {
 public:
  Newfile(const Filecalls& calls, int dir) : file(calls, -1), dir(dir), calls_(calls) {}
  Newfile(const Newfile&) = delete;
  Newfile& operator=(const Newfile&) = delete;
  ~Newfile() { discard(); }

  // Closes the file and removes its temporary name, if it still names this file.
  void discard() {
    if (!name.empty()) {
      struct stat mine, there;
      Holdsignals hold;
      if (statfd(calls_, file.fd(), mine) &&
          calls_.fstatat(dir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
          samefile(mine, there)) {
        calls_.unlinkat(dir, name.c_str(), 0);
      }
      name.clear();
      disarm();
    }
    file.close();
  }

  Handle file;
  const int dir;
  std::string name;  // empty for an unnamed file, and once the file has the save's name
  int err = 0;       // why no file could be made

 private:
  const Filecalls& calls_;
};  // class Newfile

// The work of one save, over the calls it is given.
class Save {
 public:
  Save(const Filecalls& calls, const std::string& directory, std::string_view text)
      : calls_(calls), directory_(directory), text_(text) {}

  void run() {
    for (int round = 1;; ++round) {
      Handle start = opendirectory();
      Place place = locate(start);
      // The check an open that may create makes of an existing file in a shared directory,
      // made before the open, which for a FIFO waits for a reader.
      if (place.err == 0 && place.entry && !maywriteover(place.dir.fd(), *place.entry))
        fail("openFile", EACCES);
      Handle file(calls_, retry([&] {
                    return calls_.openat(start.fd(), kName.data(), O_WRONLY | O_NOCTTY | O_CLOEXEC,
                                         0);
                  }));
      if (file.open()) return overexisting(place, file);
      if (errno != ENOENT) fail("openFile", errno);
      if (round == kSaveRounds) return createinplace(start);
      if (createfirst(start, place) != Outcome::kRaced) return;
    }
  }

 private:
  enum class Outcome { kDone, kRefused, kRaced };

  Handle opendirectory() {
    Handle dir(calls_, retry([&] {
                 return calls_.openat(AT_FDCWD, directory_.c_str(),
                                      O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
               }));
    if (!dir.open()) fail("openFile", errno);
    return dir;
  }

  // The save file's name followed link by link from `start`, following a link only where
  // the kernel would; each hop is relative to the directory of the link.
  Place locate(const Handle& start) {
    Place place{Handle(calls_, retry([&] {
                         return calls_.openat(start.fd(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
                       })),
                std::string(kName), std::nullopt, 0};
    auto refuse = [&place](int err) {
      place.err = err;
      return std::move(place);
    };
    if (!place.dir.open()) return refuse(errno);
    for (int hop = 0;; ++hop) {
      struct stat st;
      if (calls_.fstatat(place.dir.fd(), place.base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) place.err = errno;
        return place;
      }
      if (!S_ISLNK(st.st_mode)) {
        place.entry = st;
        return place;
      }
      if (hop == kMaxHops) return refuse(ELOOP);
      if (!mayfollow(place.dir.fd(), st)) return refuse(EACCES);
      std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
      ssize_t n;
      for (;;) {
        n = calls_.readlinkat(place.dir.fd(), place.base.c_str(), target.data(), target.size());
        if (n < 0) return refuse(errno);
        if (static_cast<std::size_t>(n) < target.size()) break;
        target.resize(target.size() * 2);  // the link grew since it was examined
      }
      target.resize(static_cast<std::size_t>(n));
      if (target.empty()) return refuse(ENOENT);
      std::size_t slash = target.rfind('/');
      std::string parent = slash == std::string::npos ? "."
                           : slash == 0               ? "/"
                                                      : target.substr(0, slash);
      std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
      // A link to a directory ("dir/", ".", "..") names no file to write.
      if (base.empty() || base == "." || base == "..") return refuse(EISDIR);
      Handle next(calls_, retry([&] {
                    return calls_.openat(place.dir.fd(), parent.c_str(),
                                         O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
                  }));
      if (!next.open()) return refuse(errno);
      place.dir = std::move(next);
      place.base = std::move(base);
    }
  }

  int level(const char* name) {
    int value = calls_.protection(name);
    return value < 0 ? 1 : value;  // unknown: assume the protection is on
  }

  // A link in a sticky world-writable directory is followed only when it is the
  // follower's own or the directory owner's.
  bool mayfollow(int dir, const struct stat& link) {
    struct stat d;
    if (!statfd(calls_, dir, d)) return false;
    if ((d.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    if (level("protected_symlinks") == 0) return true;
    return link.st_uid == ::geteuid() || link.st_uid == d.st_uid;
  }

  // An open that may create refuses another user's regular file or FIFO in a sticky
  // directory that others may write, unless the directory is that user's too.
  bool maywriteover(int dir, const struct stat& file) {
    struct stat d;
    if (!statfd(calls_, dir, d) || !(d.st_mode & S_ISVTX)) return true;
    int protect;
    if (S_ISREG(file.st_mode)) {
      protect = level("protected_regular");
    } else if (S_ISFIFO(file.st_mode)) {
      protect = level("protected_fifos");
    } else {
      return true;
    }
    if (protect == 0 || file.st_uid == d.st_uid || file.st_uid == ::geteuid()) return true;
    if (d.st_mode & S_IWOTH) return false;
    return !((d.st_mode & S_IWGRP) && protect >= 2);
  }

  // The save file exists and `file` is open on it for writing; `place` is where the name
  // led before the open.
  void overexisting(const Place& place, Handle& file) {
    struct stat st;
    if (!statfd(calls_, file.fd(), st)) fail("hPutStr", errno);
    if (!S_ISREG(st.st_mode)) return writeinplace(file, false);
    // Rename only where the new file keeps all that writing in place keeps.
    bool keeps = place.err == 0 && place.entry && samefile(*place.entry, st) && st.st_nlink == 1 &&
                 st.st_uid == ::geteuid() && calls_.xattrsize(file.fd()) == 0;
    if (keeps && replace(place, st) == Outcome::kDone) return;  // a late close is no failure
    writeinplace(file, true);
  }

  Outcome replace(const Place& place, const struct stat& old) {
    Newfile made(calls_, place.dir.fd());
    makefile(made, 0600);
    if (!made.file.open()) {
      if (capacityfault(made.err)) fail("hPutStr", made.err);
      return Outcome::kRefused;
    }
    struct stat mine;
    if (!statfd(calls_, made.file.fd(), mine) ||
        (mine.st_gid != old.st_gid && calls_.fchgrp(made.file.fd(), old.st_gid) != 0) ||
        retry([&] { return calls_.fchmod(made.file.fd(), old.st_mode & kPermissionBits); }) != 0) {
      made.discard();
      return Outcome::kRefused;
    }
    if (int err = fill(made.file.fd()); err != 0) {
      made.discard();
      fail("hPutStr", err);
    }
    // The name must still hold the file that was opened and checked.
    struct stat now;
    if (calls_.fstatat(place.dir.fd(), place.base.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        !samefile(now, old)) {
      made.discard();
      return Outcome::kRefused;
    }
    if (int err = commit(made, place, true); err != 0) {
      made.discard();
      if (capacityfault(err)) fail("hPutStr", err);
      return Outcome::kRefused;
    }
    syncdirectory(place.dir.fd());
    return Outcome::kDone;
  }

  // No file at the name: the new one appears there whole, or not at all.
  Outcome createfirst(const Handle& start, const Place& place) {
    if (place.err != 0) fail("openFile", place.err);
    if (place.entry) return Outcome::kRaced;
    Newfile made(calls_, place.dir.fd());
    makefile(made, kNewFileMode);
    if (!made.file.open()) {
      if (capacityfault(made.err)) fail("hPutStr", made.err);
      createinplace(start);
      return Outcome::kDone;
    }
    if (int err = fill(made.file.fd()); err != 0) {
      made.discard();
      fail("hPutStr", err);
    }
    if (int err = commit(made, place, false); err != 0) {
      made.discard();
      if (err == EEXIST) return Outcome::kRaced;
      if (capacityfault(err)) fail("hPutStr", err);
      createinplace(start);
      return Outcome::kDone;
    }
    syncdirectory(place.dir.fd());
    return Outcome::kDone;
  }

  // The open of a plain in-place save, where no new file could be made.
  void createinplace(const Handle& start) {
    Handle file(calls_, retry([&] {
                  return calls_.openat(start.fd(), kName.data(),
                                       O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC,
                                       kNewFileMode);
                }));
    if (!file.open()) fail("openFile", errno);
    struct stat st;
    writeinplace(file, statfd(calls_, file.fd(), st) && S_ISREG(st.st_mode));
  }

  // Empties a regular file first and syncs it after, so a fault shown only by the sync is
  // reported too.
  void writeinplace(Handle& file, bool regular) {
    if (regular && retry([&] { return calls_.ftruncate(file.fd(), 0); }) != 0)
      fail("hPutStr", errno);
    if (int err = writeall(file.fd()); err != 0) fail("hPutStr", err);
    if (regular && retry([&] { return calls_.fsync(file.fd()); }) != 0) fail("hPutStr", errno);
    if (int err = file.close(); err != 0) fail("hPutStr", err);
  }

  int writeall(int fd) {
    std::string_view rest = text_;
    while (!rest.empty()) {
      ssize_t n = retry([&] { return calls_.write(fd, rest.data(), rest.size()); });
      if (n < 0) {
        if (wouldblock(errno) && waitready(fd, POLLOUT)) continue;
        return errno;
      }
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
  }

  // The whole text written and synced; 0 or the errno of the step that failed.
  int fill(int fd) {
    if (int err = writeall(fd); err != 0) return err;
    return retry([&] { return calls_.fsync(fd); }) == 0 ? 0 : errno;
  }

  // Opens `made` as an unnamed file in its directory where the file system makes one,
  // else under a short random name; on failure `made.err` holds the errno.
  void makefile(Newfile& made, mode_t mode) {
    made.file =
        Handle(calls_, retry([&] {
                 return calls_.openat(made.dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
               }));
    if (made.file.open()) return;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      made.err = errno;
      return;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      std::string name = temporaryname();
      Holdsignals hold;
      int fd = retry([&] {
        return calls_.openat(made.dir, name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      });
      if (fd >= 0) {
        arm(made.dir, name);
        made.file = Handle(calls_, fd);
        made.name = std::move(name);
        return;
      }
      if (errno != EEXIST) break;
    }
    made.err = errno;
  }

  // Gives the finished file the save's name: over the old save when `over`, else only
  // where the name is still free (EEXIST otherwise).
  int commit(Newfile& made, const Place& place, bool over) {
    int dir = place.dir.fd();
    const char* base = place.base.c_str();
    Holdsignals hold;
    if (!made.name.empty()) {
      if (over) {
        if (retry([&] { return calls_.renameat(dir, made.name.c_str(), dir, base); }) != 0)
          return errno;
      } else {
        if (retry([&] { return calls_.linkat(dir, made.name.c_str(), dir, base, 0); }) != 0)
          return errno;
        calls_.unlinkat(dir, made.name.c_str(), 0);
      }
      made.name.clear();
      disarm();
      return 0;
    }
    if (!over) return linkunnamed(made.file.fd(), dir, base);
    // An unnamed file cannot be linked over a name, so it takes a temporary one first;
    // the signals are held across both calls, so no interrupt leaves that name behind.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      std::string name = temporaryname();
      int err = linkunnamed(made.file.fd(), dir, name.c_str());
      if (err == EEXIST) continue;
      if (err != 0) return err;
      if (retry([&] { return calls_.renameat(dir, name.c_str(), dir, base); }) != 0) {
        err = errno;
        calls_.unlinkat(dir, name.c_str(), 0);
        return err;
      }
      return 0;
    }
    return EEXIST;
  }

  // Links the unnamed file `fd` in as `name` in `dir`.
  int linkunnamed(int fd, int dir, const char* name) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (retry([&] {
          return calls_.linkat(AT_FDCWD, self.c_str(), dir, name, AT_SYMLINK_FOLLOW);
        }) == 0)
      return 0;
    if (errno != ENOENT) return errno;
    // Without /proc, the kernel links a descriptor itself for a privileged process.
    return retry([&] { return calls_.linkat(fd, "", dir, name, AT_EMPTY_PATH); }) == 0 ? 0 : errno;
  }

  // ".tarn7-" and ten letters and digits: short beside any name, and not guessed ahead.
  std::string temporaryname() {
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz234567";
    std::uint64_t bits = calls_.entropy();
    std::string name = ".tarn7-";
    for (int i = 0; i < 10; ++i, bits >>= 5) name += kDigits[bits & 31];
    return name;
  }

  // Makes the new name durable. Not an error when it cannot be done: the save is in place,
  // and after a crash the disk holds the old save or the new one, never a mix.
  void syncdirectory(int dir) {
    Handle readable(calls_, retry([&] {
                      return calls_.openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
                    }));
    if (readable.open()) retry([&] { return calls_.fsync(readable.fd()); });
  }

  const Filecalls& calls_;
  const std::string& directory_;
  const std::string_view text_;
};  // class Save

}  // namespace

Filecalls Filecalls::system() {
  return Filecalls{
      [](int dir, const char* path, int flags, mode_t mode) {
        return ::openat(dir, path, flags, mode);
      },
      [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); },
      [](int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); },
      [](int fd) { return ::fsync(fd); },
      [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
      [](int fd, gid_t group) { return ::fchown(fd, static_cast<uid_t>(-1), group); },
      [](int fd, off_t length) { return ::ftruncate(fd, length); },
      [](int fd) { return ::close(fd); },
      [](int dir, const char* path, struct stat* st, int flags) {
        return ::fstatat(dir, path, st, flags);
      },
      [](int dir, const char* path, char* buffer, std::size_t size) {
        return ::readlinkat(dir, path, buffer, size);
      },
      [](int fromdir, const char* from, int todir, const char* to, int flags) {
        return ::linkat(fromdir, from, todir, to, flags);
      },
      [](int fromdir, const char* from, int todir, const char* to) {
        return ::renameat(fromdir, from, todir, to);
      },
      [](int dir, const char* path, int flags) { return ::unlinkat(dir, path, flags); },
      [](int fd) -> ssize_t {
        ssize_t n = ::flistxattr(fd, nullptr, 0);
        // A file system without extended attributes has none to lose.
        if (n < 0 && (errno == ENOTSUP || errno == ENOSYS)) return 0;
        return n;
      },
      readlevel,
      randombits,
  };
}

Savefile::Savefile(Charset charset, std::string directory, Filecalls calls)
    : charset_(std::move(charset)),
      directory_(std::move(directory)),
      path_(directory_ == "." ? std::string(kName) : directory_ + "/" + std::string(kName)),
      calls_(std::move(calls)) {}

bool Savefile::exists() {
  struct stat st;
  return calls_.fstatat(AT_FDCWD, path_.c_str(), &st, 0) == 0 && !S_ISDIR(st.st_mode);
}

Text Savefile::read() {
  Handle file(calls_, retry([&] {
                return calls_.openat(AT_FDCWD, path_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC, 0);
              }));
  if (!file.open()) fail("openFile", errno);
  // A regular file is read into a buffer of its size and one byte more, so the end shows
  // without a second allocation; anything else grows by doubling.
  struct stat st;
  std::size_t expected = kReadChunk;
  if (statfd(calls_, file.fd(), st) && S_ISREG(st.st_mode))
    expected = static_cast<std::size_t>(st.st_size) + 1;
  std::string bytes(expected, '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t n =
        retry([&] { return calls_.read(file.fd(), bytes.data() + used, bytes.size() - used); });
    if (n < 0) {
      if (wouldblock(errno) && waitready(file.fd(), POLLIN)) continue;
      fail("hGetContents", errno);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  file.close();
  bytes.resize(used);
  std::optional<Text> text = charset_.decode(std::move(bytes));
  if (!text)
    throw Fault(std::string(kName) + ": hGetContents: invalid argument (invalid byte sequence)");
  return std::move(*text);
}

void Savefile::write(std::string_view text) { Save(calls_, directory_, text).run(); }

}  // namespace quellstrom::platform
