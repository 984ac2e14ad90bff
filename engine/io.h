// What the game needs of the world outside it: a console, a random source and the save
// file. The engine takes all three as parameters, so tests can script each of them.
#ifndef QUELLSTROM_ENGINE_IO_H_
#define QUELLSTROM_ENGINE_IO_H_

#include <cstdint>
#include <string_view>

#include "types/fault.h"
#include "types/types.h"

namespace quellstrom::engine {

class Console {
 public:
  virtual ~Console() = default;
  // Writes `text` (UTF-8, surrogates allowed) at once, whole. A character the console
  // cannot encode raises Fault after the text before it has been written.
  virtual void put(std::string_view text) = 0;
  // The next line without its line feed; a carriage return before it stays. Raises Fault
  // at end of input and on input that does not decode.
  virtual Text getline() = 0;
};  // class Console

class Random {
 public:
  virtual ~Random() = default;
  // A whole number drawn uniformly from lo..hi, both included; requires lo <= hi.
  virtual std::int64_t uniform(std::int64_t lo, std::int64_t hi) = 0;
};  // class Random

// The one save slot. Every failure raises Fault with the whole message.
class Savestore {
 public:
  virtual ~Savestore() = default;
  // True when the save file names an entry that can be examined and is not a directory.
  virtual bool exists() = 0;
  // The whole content, decoded.
  virtual Text read() = 0;
  // Replaces the whole content with `text` (7-bit ASCII).
  virtual void write(std::string_view text) = 0;
};  // class Savestore

// Everything a command may touch besides the state.
struct Io {
  Console& console;
  Random& random;
  Savestore& store;
};

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_IO_H_
