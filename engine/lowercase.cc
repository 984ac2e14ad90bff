// Lower-casing by a fixed table looked up by binary search.
#include "engine/lowercase.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "types/utf8.h"

namespace quellstrom::engine {
namespace {

// Sorted by the first member, one entry per code point that has a mapping.
constexpr std::pair<char32_t, char32_t> kLowercase[] = {
#include "engine/lowercase_table.inc"
};

}  // namespace

char32_t lowercase(char32_t code) {
  const auto* found = std::lower_bound(
      std::begin(kLowercase), std::end(kLowercase), code,
      [](const std::pair<char32_t, char32_t>& e, char32_t c) { return e.first < c; });
  return found != std::end(kLowercase) && found->first == code ? found->second : code;
}

Text lowercase(std::string_view word) {
  Text out;
  out.reserve(word.size());
  lowercase(word, out);
  return out;
}

void lowercase(std::string_view word, Text& out) {
  while (!word.empty()) {
    const Decoded d = decodefirst(word);
    const char32_t lower = lowercase(d.code);
    if (lower == d.code) {
      out += word.substr(0, d.size);
    } else {
      encode(lower, out);
    }
    word.remove_prefix(d.size);
  }
}

}  // namespace quellstrom::engine
