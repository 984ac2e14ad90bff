// Test doubles for the engine's console, random source and save slot.
#ifndef QUELLSTROM_ENGINE_TESTING_H_
#define QUELLSTROM_ENGINE_TESTING_H_

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io.h"
#include "engine/world.h"
#include "types/types.h"

namespace quellstrom::engine::testing {

// Serves scripted lines and records every piece written; after the last line, getline
// raises the console's end-of-input Fault.
class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(std::vector<Text> lines = {}) : lines_(lines.begin(), lines.end()) {}

  void put(std::string_view text) override {
    pieces_.emplace_back(text);
    output_ += text;
  }
  Text getline() override {
    if (lines_.empty()) throw Fault("<stdin>: hGetLine: end of file");
    Text line = std::move(lines_.front());
    lines_.pop_front();
    return line;
  }

  // Everything written so far, run together.
  const std::string& output() const { return output_; }
  // Each put as it came.
  const std::vector<std::string>& pieces() const { return pieces_; }
  void clear() {
    output_.clear();
    pieces_.clear();
  }

 private:
  std::deque<Text> lines_;
  std::string output_;
  std::vector<std::string> pieces_;
};  // class ScriptedConsole

// Serves scripted draws in order and records the range of every request. A draw outside
// its range, or a request after the last draw, is a fault of the test itself.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::vector<std::int64_t> draws = {})
      : draws_(draws.begin(), draws.end()) {}

  std::int64_t uniform(std::int64_t lo, std::int64_t hi) override {
    ranges_.emplace_back(lo, hi);
    if (draws_.empty()) throw std::logic_error("no scripted draw left");
    const std::int64_t draw = draws_.front();
    draws_.pop_front();
    if (draw < lo || draw > hi) throw std::logic_error("scripted draw outside its range");
    return draw;
  }

  void add(std::int64_t draw) { draws_.push_back(draw); }
  const std::vector<std::pair<std::int64_t, std::int64_t>>& ranges() const { return ranges_; }
  std::size_t left() const { return draws_.size(); }

 private:
  std::deque<std::int64_t> draws_;
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges_;
};  // class ScriptedRandom

// The save slot in memory. Missing until written or set; each operation can be told to
// raise a Fault with a given message.
class MemoryStore : public Savestore {
 public:
  bool exists() override { return content_.has_value(); }
  Text read() override {
    if (readfault_) throw Fault(*readfault_);
    return content_.value();
  }
  void write(std::string_view text) override {
    if (writefault_) throw Fault(*writefault_);
    content_ = Text(text);
    ++writes_;
  }

  void set(std::optional<Text> content) { content_ = std::move(content); }
  const std::optional<Text>& content() const { return content_; }
  void failread(std::string message) { readfault_ = std::move(message); }
  void failwrite(std::string message) { writefault_ = std::move(message); }
  int writes() const { return writes_; }

 private:
  std::optional<Text> content_;
  std::optional<std::string> readfault_;
  std::optional<std::string> writefault_;
  int writes_ = 0;
};  // class MemoryStore

// The three doubles wired into one Io.
struct Rig {
  explicit Rig(std::vector<Text> lines = {}, std::vector<std::int64_t> draws = {})
      : console(std::move(lines)), random(std::move(draws)) {}

  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  ScriptedConsole console;
  ScriptedRandom random;
  MemoryStore store;
  Io io{console, random, store};
};

// A room of the built-in world by name; the name must be one of the six.
inline const Room& builtin(std::string_view name) { return *allrooms().find(name); }

// The message of the Fault that `run` raises, or "<no fault>".
template <class F>
std::string faultof(F&& run) {
  try {
    run();
  } catch (const Fault& fault) {
    return fault.message();
  }
  return "<no fault>";
}

// The built-in world with the player in `player`, the character in `npc`, every item in
// `itemsroom`, both portals not placed and `timer` moves left.
inline Gamestate worldstate(std::string_view player, std::string_view npc,
                            std::string_view itemsroom, std::int64_t timer = 25) {
  const Room& items = builtin(itemsroom);
  return Gamestate{
      builtin(player),
      builtin(npc),
      Itemlocs(
          {{Item::Hat, items}, {Item::Baby, items}, {Item::Box, items}, {Item::Whistle, items}}),
      Portallocs({{Portal::Orange, Nowhere{}}, {Portal::Blue, Nowhere{}}}),
      allrooms(),
      timer};
}

// The fixed console texts as the player sees them, written out here rather than taken
// from world.cc, so that a change there shows.
inline const std::string kPrompt = "* command or (?) * : ";
inline const std::string kWin =
    "As soon as you squeeze the hat, the box, and the baby all into your pockets, \n"
    "something suddenly happens. There's some swirly something, and then some other \n"
    "thing, and then lots of other things. Suddenly you awake somewhere and are \n"
    "filled with some sort of feeling. You will never forget this adventure with \n"
    "something something etc.\n"
    "\n"
    "Thanks for playing!\n";
inline const std::string kQuit =
    "Today is a sad day. You've let a lot of people down. In particular the baby.\n"
    "Play again soon!\n";
inline const std::string kOutoftime =
    "That strange glowing sensation you hear is the smell of the Quellstrom.\n"
    "You ran out of time, and so did that baby.\n";
inline const std::string kHelp =
    "Legal commands are:\n"
    " help, h, ?      - display this help screen\n"
    " go <dir>        - move some direction. \"go\" may be omitted,\n"
    "                   and directions can be abbreviated to their\n"
    "                   first letter. Directions are North, South,\n"
    "                   East, West.\n"
    " look, l         - shows information about the current area\n"
    " get <obj>       - picks up an object. Can be abbreviated \"g\"\n"
    " drop <obj>      - drops an object. Can be abbreviated \"d\"\n"
    " inventory, inv  - shows your inventory\n"
    " quit, q         - quits the game\n"
    " warp            - teleports you to a random room, if yo have\n"
    "                   the ASHPD\n";

// The two draws a pick from an empty list can make, and the fault each raises where the
// drawn element is used.
struct EmptyPick {
  std::int64_t draw;
  std::string message;
};
inline const EmptyPick kEmptyPicks[] = {{-1, "(!!): negative index\n"},
                                        {0, "(!!): index too large\n"}};

}  // namespace quellstrom::engine::testing

#endif  // QUELLSTROM_ENGINE_TESTING_H_
