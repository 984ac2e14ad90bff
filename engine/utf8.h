// Code points read from and written to the UTF-8 form of Text.
#ifndef QUELLSTROM_ENGINE_UTF8_H_
#define QUELLSTROM_ENGINE_UTF8_H_

#include <cstddef>
#include <string_view>

#include "engine/types.h"

namespace quellstrom::engine {

// Stands for a byte that begins no well-formed sequence; no table holds it.
inline constexpr char32_t kNotacode = 0xFFFFFFFF;

struct Decoded {
  char32_t code;     // the code point, or kNotacode
  std::size_t size;  // bytes taken from the front, at least 1
};

// The code point at the front of `text`, which must not be empty. A surrogate encoded in
// three bytes decodes like any code point; a byte that begins no well-formed sequence is
// taken alone as kNotacode.
Decoded decodefirst(std::string_view text);

// Appends the UTF-8 form of `code` (at most U+10FFFF, surrogates allowed) to `out`.
void encode(char32_t code, Text& out);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_UTF8_H_
