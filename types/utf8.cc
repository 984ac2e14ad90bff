// The whole-text checks of UTF-8, over the shared decoder.
#include "types/utf8.h"

#include <cstdint>
#include <cstring>

namespace quellstrom {
namespace {

// Runs of ASCII go eight bytes at a step; every other code point goes through decodefirst,
// so the checks and the decoder cannot disagree on a form.
template <bool kSurrogates>
bool wholetext(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        at += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const Decoded d = decodefirst(bytes.substr(at));
    if (d.code == kNotacode) return false;
    if (!kSurrogates && d.code >= 0xD800 && d.code <= 0xDFFF) return false;
    at += d.size;
  }
  return true;
}

}  // namespace

bool validtext(std::string_view bytes) { return wholetext<true>(bytes); }

bool validutf8(std::string_view bytes) { return wholetext<false>(bytes); }

}  // namespace quellstrom
