// The save-text reader: a whole text back into one game state.
#ifndef QUELLSTROM_CODEC_READER_H_
#define QUELLSTROM_CODEC_READER_H_

#include <string_view>
#include <variant>

#include "engine/types.h"

namespace quellstrom::codec {

// Why a whole text is not exactly one game state.
enum class Failure {
  kNoParse,    // no complete reading
  kAmbiguous,  // more than one
};

// The one game state that the whole of `text` (UTF-8, surrogates allowed) reads as,
// white space around it allowed; or which of the two ways it failed.
[[nodiscard]] std::variant<engine::Gamestate, Failure> read(std::string_view text);

}  // namespace quellstrom::codec

#endif  // QUELLSTROM_CODEC_READER_H_
