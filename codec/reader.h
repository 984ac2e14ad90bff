// The save-text reader: text back into the shared types.
//
// A reader is given the unread text and a context precedence and yields every way of
// reading one value from the front of it. For every reader of the save text, all those
// readings share one value and one rest of text: the lexer never offers two tokens, the
// first token after a run of "(" fixes the alternative, and the one ambiguous form (a
// text written as a list of characters inside k parentheses) gives k + 1 equal readings.
// So the readings are held once, with their number, which saturates at kManyReadings
// instead of being enumerated (a hundred such texts already give 2^100 readings).
//
// Readers are pure: no console, no file, no exception for any input. They run in time
// linear in the text read and in stack depth fixed by the grammar, whatever the nesting.
#ifndef QUELLSTROM_CODEC_READER_H_
#define QUELLSTROM_CODEC_READER_H_

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "codec/codec.h"
#include "types/types.h"

namespace quellstrom::codec {

// The count at which a number of readings stops growing.
inline constexpr std::uint64_t kManyReadings = std::numeric_limits<std::uint64_t>::max();

// All readings of one value at one place: their shared value and rest, and how many.
template <class T>
struct Reading {
  T value;
  std::string_view rest;  // the text after the value's last token; points into the input
  std::uint64_t count;    // at least 1; kManyReadings stands for that many or more

  bool operator==(const Reading&) const = default;
};

// No reading at all, or the readings.
template <class T>
using Readings = std::optional<Reading<T>>;

// A reader of T fixed at one context precedence.
template <class T>
class Reader {
 public:
  using Run = Readings<T> (*)(int precedence, std::string_view text);

  Reader(int precedence, Run run) : precedence_(precedence), run_(run) {}

  // The readings of a T at the front of `text`; their rest points into `text`.
  [[nodiscard]] Readings<T> operator()(std::string_view text) const {
    return run_(precedence_, text);
  }
  int precedence() const { return precedence_; }

 private:
  int precedence_;
  Run run_;
};  // class Reader

// The Read interface of T. Defined for the seven shared types (Direction, Item,
// Portal, Room, Itemloc, Portalloc, Gamestate), for text (Text), for the integer
// (std::int64_t) and for the three pairs the save text holds (Exit and the item
// and portal entries). None consumes white space after its last token.
template <class T>
struct Read {
  // The readings of a T at the front of `text` at context precedence `precedence`.
  [[nodiscard]] static Readings<T> readsPrec(int precedence, std::string_view text);
  // The readings of a list of T ("[", T at precedence 0 joined by ",", "]", in any number
  // of parentheses) at the front of `text`, at precedence 0.
  [[nodiscard]] static Readings<std::vector<T>> readList(std::string_view text);
  // The reader of one T at context precedence `precedence`.
  [[nodiscard]] static Reader<T> readPrec(int precedence);
  // The reader of a list of T at context precedence `precedence`.
  [[nodiscard]] static Reader<std::vector<T>> readListPrec(int precedence);
};  // struct Read

extern template struct Read<Direction>;
extern template struct Read<Item>;
extern template struct Read<Portal>;
extern template struct Read<Room>;
extern template struct Read<Itemloc>;
extern template struct Read<Portalloc>;
extern template struct Read<Gamestate>;
extern template struct Read<Text>;
extern template struct Read<std::int64_t>;
extern template struct Read<Exit>;
extern template struct Read<std::pair<Item, Itemloc>>;
extern template struct Read<std::pair<Portal, Portalloc>>;

}  // namespace quellstrom::codec

#endif  // QUELLSTROM_CODEC_READER_H_
