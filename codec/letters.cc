// Letters and numbers by a generated table of ranges looked up by binary search.
#include "codec/letters.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace quellstrom::codec {
namespace {

// {first, last} of each maximal run of letters and numbers, sorted, disjoint and never
// touching; regenerate with scripts/gen_letters.sh.
constexpr std::pair<char32_t, char32_t> kLetters[] = {
#include "codec/letters_table.inc"
};

}  // namespace

bool isletterordigit(char32_t code) {
  // Nearly every identifier is ASCII, so it skips the nine-step search.
  if (code < 0x80) {
    return (code >= U'a' && code <= U'z') || (code >= U'A' && code <= U'Z') ||
           (code >= U'0' && code <= U'9');
  }
  // The last range that starts at or below `code` is the only one that can hold it.
  const auto* after = std::upper_bound(
      std::begin(kLetters), std::end(kLetters), code,
      [](char32_t c, const std::pair<char32_t, char32_t>& r) { return c < r.first; });
  return after != std::begin(kLetters) && code <= std::prev(after)->second;
}

}  // namespace quellstrom::codec
