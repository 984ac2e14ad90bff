// Lower-casing of words by the simple one-to-one mapping, independent of the locale.
#ifndef QUELLSTROM_ENGINE_LOWERCASE_H_
#define QUELLSTROM_ENGINE_LOWERCASE_H_

#include <string_view>

#include "types/types.h"

namespace quellstrom::engine {

// The simple lower-case mapping of `code`, or `code` itself when it has none.
char32_t lowercase(char32_t code);

// `word` with every code point replaced by its lower-case mapping: one code point in, one
// out. Bytes that form no code point are copied unchanged.
Text lowercase(std::string_view word);

// Appends `word` lower-cased, as above, to `out`.
void lowercase(std::string_view word, Text& out);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_LOWERCASE_H_
