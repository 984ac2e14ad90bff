// The save-text writer: every shared type rendered as record-syntax text.
#ifndef QUELLSTROM_CODEC_WRITER_H_
#define QUELLSTROM_CODEC_WRITER_H_

#include "engine/types.h"

namespace quellstrom::codec {

// The save text of `state`: one line of 7-bit ASCII, no line end.
engine::Text show(const engine::Gamestate& state);

}  // namespace quellstrom::codec

#endif  // QUELLSTROM_CODEC_WRITER_H_
