// The console over two file descriptors: lines in, pieces of text out.
#ifndef QUELLSTROM_PLATFORM_CONSOLE_H_
#define QUELLSTROM_PLATFORM_CONSOLE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/io.h"
#include "platform/encoding.h"

namespace quellstrom::platform {

class Fdconsole : public engine::Console {
 public:
  // Reads lines from `in` and writes to `out`, both in `charset`. The descriptors stay
  // open and owned by the caller.
  Fdconsole(int in, int out, Charset charset);

  // One write(2) per piece, retried after a signal and a short write, so nothing is held
  // back. Raises Fault "<stdout>: hPutChar: invalid argument (invalid character)" after
  // writing the part before a character the set cannot encode, and the worded errno when
  // the write fails.
  void put(std::string_view text) override;

  // The next line, of any length. Raises Fault "<stdin>: hGetLine: end of file" when the
  // input ends before a new line begins, "<stdin>: hGetLine: invalid argument (invalid
  // byte sequence)" for a line that does not decode, and the worded errno when read fails.
  Text getline() override;

 private:
  // Reads one more chunk onto buffer_; false at end of input.
  bool fill();

  const int in_;
  const int out_;
  const Charset charset_;
  std::string buffer_;  // bytes read and not yet handed out, from start_ on
  std::size_t start_ = 0;
  std::size_t scanned_ = 0;  // buffer_ from start_ up to here holds no line feed
  bool ended_ = false;
};  // class Fdconsole

// Writes all of `bytes` to `fd`, retrying after a signal and a short write; the errno of
// the first failure, or 0.
int writeall(int fd, std::string_view bytes);

}  // namespace quellstrom::platform

#endif  // QUELLSTROM_PLATFORM_CONSOLE_H_
