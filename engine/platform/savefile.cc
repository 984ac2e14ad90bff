// The save slot: existence test, whole-file read and safe replacement.
#include "engine/platform/savefile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/platform/syserror.h"

namespace quellstrom::engine {
namespace {

constexpr std::string_view kName = "tarn7.savegame";
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr int kTemporaryAttempts = 100;
constexpr std::size_t kReadChunk = 64 * 1024;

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

bool refusedbypermission(int err) { return err == EACCES || err == EPERM || err == EROFS; }

}  // namespace

Filecalls Filecalls::system() {
  return Filecalls{
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
      [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); },
      [](int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); },
      [](int fd) { return ::fsync(fd); },
      [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
      [](int fd, off_t length) { return ::ftruncate(fd, length); },
      [](int fd) { return ::close(fd); },
      [](const char* from, const char* to) { return ::rename(from, to); },
      [](const char* path) { return ::unlink(path); },
  };
}

Savefile::Savefile(Charset charset, std::string directory, Filecalls calls)
    : charset_(std::move(charset)),
      path_(directory == "." ? std::string(kName) : directory + "/" + std::string(kName)),
      calls_(std::move(calls)) {}

bool Savefile::exists() {
  struct stat st;
  return ::stat(path_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

Text Savefile::read() {
  int fd = retry([&] { return calls_.open(path_.c_str(), O_RDONLY | O_CLOEXEC, 0); });
  if (fd < 0) fail("openFile", errno);
  // A regular file is read into a buffer of its size and one byte more, so the end shows
  // without a second allocation; anything else grows by doubling.
  struct stat st;
  std::size_t expected = kReadChunk;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    expected = static_cast<std::size_t>(st.st_size) + 1;
  std::string bytes(expected, '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t n = retry([&] { return calls_.read(fd, bytes.data() + used, bytes.size() - used); });
    if (n < 0) {
      int err = errno;
      calls_.close(fd);
      fail("hGetContents", err);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  calls_.close(fd);
  bytes.resize(used);
  std::optional<Text> text = charset_.decode(std::move(bytes));
  if (!text)
    throw Fault(std::string(kName) + ": hGetContents: invalid argument (invalid byte sequence)");
  return std::move(*text);
}

void Savefile::write(std::string_view text) {
  // The open makes the checks of an in-place save (a directory, a file that may not be
  // written) but truncates nothing. O_EXCL tells whether this save made the file, so that
  // a failure can take it away again.
  bool created = true;
  int fd = retry([&] {
    return calls_.open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  });
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = retry(
        [&] { return calls_.open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kNewFileMode); });
  }
  if (fd < 0) fail("openFile", errno);

  try {
    struct stat st;
    if (::fstat(fd, &st) != 0) fail("hPutStr", errno);
    if (!S_ISREG(st.st_mode)) {
      writeinplace(fd, text, false);
    } else {
      std::unique_ptr<char, decltype(&std::free)> target(::realpath(path_.c_str(), nullptr),
                                                         &std::free);
      if (!target) fail("hPutStr", errno);
      if (!replace(target.get(), st.st_mode & 07777, text, created)) writeinplace(fd, text, true);
    }
  } catch (...) {
    calls_.close(fd);
    if (created) calls_.unlink(path_.c_str());
    throw;
  }
  if (calls_.close(fd) != 0 && errno != EINTR) {
    int err = errno;
    if (created) calls_.unlink(path_.c_str());
    fail("hPutStr", err);
  }
}

void Savefile::writeinplace(int fd, std::string_view text, bool truncate) {
  if (truncate && retry([&] { return calls_.ftruncate(fd, 0); }) != 0) fail("hPutStr", errno);
  while (!text.empty()) {
    ssize_t n = retry([&] { return calls_.write(fd, text.data(), text.size()); });
    if (n < 0) fail("hPutStr", errno);
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool Savefile::replace(const std::string& target, mode_t mode, std::string_view text,
                       bool& created) {
  std::size_t slash = target.rfind('/');
  std::string directory = slash == 0 ? "/" : target.substr(0, slash);
  std::string prefix = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + "." +
                       std::to_string(::getpid()) + ".";
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = prefix + std::to_string(attempt) + ".tmp";
    fd = retry([&] {
      return calls_.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    });
    if (fd >= 0) break;
    if (refusedbypermission(errno)) return false;
    if (errno != EEXIST || attempt + 1 == kTemporaryAttempts) fail("hPutStr", errno);
  }

  // Every failure from here on takes the temporary file away; the target is untouched
  // until the rename.
  auto abandon = [&](int err, bool open) {
    if (open) calls_.close(fd);
    calls_.unlink(temporary.c_str());
    fail("hPutStr", err);
  };
  if (retry([&] { return calls_.fchmod(fd, mode); }) != 0) abandon(errno, true);
  std::string_view rest = text;
  while (!rest.empty()) {
    ssize_t n = retry([&] { return calls_.write(fd, rest.data(), rest.size()); });
    if (n < 0) abandon(errno, true);
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  if (retry([&] { return calls_.fsync(fd); }) != 0) abandon(errno, true);
  if (calls_.close(fd) != 0 && errno != EINTR) abandon(errno, false);
  if (calls_.rename(temporary.c_str(), target.c_str()) != 0) abandon(errno, false);
  created = false;  // the file at the path is the new save now, whatever follows

  // Syncing the directory makes the rename durable. It is not an error when it cannot be
  // done: the save is in place, and after a crash the disk holds the old save or the new
  // one, never a mix.
  int dirfd =
      retry([&] { return calls_.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
  if (dirfd >= 0) {
    retry([&] { return calls_.fsync(dirfd); });
    calls_.close(dirfd);
  }
  return true;
}

}  // namespace quellstrom::engine
