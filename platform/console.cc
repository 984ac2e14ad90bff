// The console over two file descriptors.
#include "platform/console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/syserror.h"
#include "platform/waitready.h"

namespace quellstrom::platform {
namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::string_view kIn = "<stdin>";
constexpr std::string_view kOut = "<stdout>";

}  // namespace

int writeall(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (wouldblock(errno) && waitready(fd, POLLOUT)) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

Fdconsole::Fdconsole(int in, int out, Charset charset)
    : in_(in), out_(out), charset_(std::move(charset)) {}

void Fdconsole::put(std::string_view text) {
  Charset::Encoded encoded = charset_.encode(text);
  if (int err = writeall(out_, encoded.bytes); err != 0)
    throw Fault(syserror(kOut, "hPutChar", err));
  if (encoded.used != text.size()) {
    throw Fault(std::string(kOut) + ": hPutChar: invalid argument (invalid character)");
  }
}

bool Fdconsole::fill() {
  // Dropping what was handed out only once it is at least half the buffer keeps the
  // copying linear in the input, however the lines fall.
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(0, start_);
    scanned_ -= start_;
    start_ = 0;
  }
  std::size_t old = buffer_.size();
  buffer_.resize(old + kChunk);
  for (;;) {
    ssize_t n = ::read(in_, buffer_.data() + old, kChunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      // An open pipe with nothing in it yet is not the end of the input.
      if (wouldblock(errno) && waitready(in_, POLLIN)) continue;
      int err = errno;
      buffer_.resize(old);
      throw Fault(syserror(kIn, "hGetLine", err));
    }
    buffer_.resize(old + static_cast<std::size_t>(n));
    return n > 0;
  }
}

Text Fdconsole::getline() {
  // A line feed byte never occurs inside a multi-byte character of a locale's set, so
  // lines are cut on bytes first and decoded one at a time.
  std::size_t end;
  for (;;) {
    const void* hit = std::memchr(buffer_.data() + scanned_, '\n', buffer_.size() - scanned_);
    if (hit != nullptr) {
      end = static_cast<const char*>(hit) - buffer_.data();
      break;
    }
    scanned_ = buffer_.size();
    if (ended_ || !fill()) {
      ended_ = true;
      if (start_ == buffer_.size()) throw Fault(std::string(kIn) + ": hGetLine: end of file");
      end = buffer_.size();
      break;
    }
  }
  std::string bytes;
  if (end - start_ >= kChunk) {
    // A long line leaves in the buffer it was read into rather than as a copy: only the
    // bytes after it, at most the last chunk read, are copied back.
    std::string rest = buffer_.substr(end < buffer_.size() ? end + 1 : end);
    buffer_.resize(end);
    buffer_.erase(0, start_);
    bytes = std::move(buffer_);
    buffer_ = std::move(rest);
    start_ = 0;
  } else {
    bytes = buffer_.substr(start_, end - start_);
    start_ = end < buffer_.size() ? end + 1 : end;
  }
  scanned_ = start_;
  std::optional<Text> line = charset_.decode(std::move(bytes));
  if (!line) throw Fault(std::string(kIn) + ": hGetLine: invalid argument (invalid byte sequence)");
  return std::move(*line);
}

}  // namespace quellstrom::platform
