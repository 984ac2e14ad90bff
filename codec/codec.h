// The save-text codec as the game uses it: a state written as text, a text read back.
//
// The writer and the reader of every type the save text holds, at any precedence, are in
// writer.h and reader.h, for the codec's tests and for callers that need a part.
#ifndef QUELLSTROM_CODEC_CODEC_H_
#define QUELLSTROM_CODEC_CODEC_H_

#include <string_view>
#include <variant>

#include "types/types.h"

namespace quellstrom::codec {

// Why a whole text is not exactly one game state.
enum class Failure {
  kNoParse,    // no complete reading
  kAmbiguous,  // more than one
};

// The save text of `state`: one line of 7-bit ASCII, no line end. Built in one string
// sized exactly before it is filled, in time linear in the size of the state.
[[nodiscard]] Text show(const Gamestate& state);

// The one game state that the whole of `text` (UTF-8, surrogates allowed) reads as,
// white space around it allowed; or which of the two ways it failed.
[[nodiscard]] std::variant<Gamestate, Failure> read(std::string_view text);

}  // namespace quellstrom::codec

#endif  // QUELLSTROM_CODEC_CODEC_H_
