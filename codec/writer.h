// The save-text writer: every shared type rendered as record-syntax text.
//
// Every rendering only appends after what precedes it, and no rendering looks at anything
// but its own value (inside a text literal, also the next character of the same text).
// The output holds only U+0020..U+007E: text literals escape every other character.
#ifndef QUELLSTROM_CODEC_WRITER_H_
#define QUELLSTROM_CODEC_WRITER_H_

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "codec/codec.h"
#include "types/types.h"

namespace quellstrom::codec {

// `showsPrec` at precedence 0 followed by nothing.
Text show(const Room& room);
Text show(const Itemloc& place);
Text show(const Portalloc& place);

// The record form of `room`, in parentheses when `precedence` is 11 or more, followed by
// `following`.
Text showsPrec(int precedence, const Room& room, std::string_view following);
// "Inv" at every precedence; "Itemloc (Room {...})", in parentheses when `precedence` is
// 11 or more. Then `following`.
Text showsPrec(int precedence, const Itemloc& place, std::string_view following);
// "Nowhere" at every precedence; "Portalloc (Room {...})", in parentheses when
// `precedence` is 11 or more. Then `following`.
Text showsPrec(int precedence, const Portalloc& place, std::string_view following);
// The record form of `state`, in parentheses when `precedence` is 11 or more, then
// `following`.
Text showsPrec(int precedence, const Gamestate& state, std::string_view following);
// The text literal of `text` (valid UTF-8, surrogates allowed) with every character
// outside U+0020..U+007E escaped; the precedence has no effect. Then `following`.
Text showsPrec(int precedence, const Text& text, std::string_view following);
// `number` in decimal; a negative number is put in parentheses when `precedence` is 7 or
// more. Then `following`.
Text showsPrec(int precedence, std::int64_t number, std::string_view following);
// "(" first component "," second component ")"; the precedence has no effect.
Text showsPrec(int precedence, const Exit& exit, std::string_view following);
Text showsPrec(int precedence, const std::pair<Item, Itemloc>& entry, std::string_view following);
Text showsPrec(int precedence, const std::pair<Portal, Portalloc>& entry,
               std::string_view following);

// "[", the values at precedence 0 joined by ",", "]", then `following`; "[]" when empty.
Text showList(const std::vector<Room>& rooms, std::string_view following);
Text showList(const std::vector<Itemloc>& places, std::string_view following);
Text showList(const std::vector<Portalloc>& places, std::string_view following);
Text showList(const std::vector<Gamestate>& states, std::string_view following);
Text showList(const Exits& exits, std::string_view following);
Text showList(const std::vector<std::pair<Item, Itemloc>>& entries, std::string_view following);
Text showList(const std::vector<std::pair<Portal, Portalloc>>& entries, std::string_view following);

}  // namespace quellstrom::codec

#endif  // QUELLSTROM_CODEC_WRITER_H_
