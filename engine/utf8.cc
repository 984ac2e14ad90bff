// UTF-8 decoding and encoding of single code points.
#include "engine/utf8.h"

namespace quellstrom::engine {
namespace {

// Converts between single code points and UTF-8 bytes: decodefirst reads the code point at the
// front of a text and reports its length, and encode appends one to a text. Surrogates pass both
// ways as three bytes. Malformed input gives kNotacode with size 1, so a caller that advances by
// the size can resume at the next byte.
bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Decoded decodefirst(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The text must not be empty, since this byte is read before any size test.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t size = 0;
  char32_t code = 0;
  unsigned char low = 0x80;  // bounds of the second byte, which rule out overlong forms
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    // F4 8F BF BF is U+10FFFF, so a higher second byte would pass the last code point.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kNotacode, 1};
  }
  // The size test comes first so that byte(1) is not read past the end of a truncated text.
  if (text.size() < size || byte(1) < low || byte(1) > high) return {kNotacode, 1};
  for (std::size_t i = 1; i < size; ++i) {
    if (!continuation(byte(i))) return {kNotacode, 1};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  return {code, size};
}

void encode(char32_t code, Text& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // For example, U+00C4 gives C3 84: 0xC4 >> 6 is 3, and its low six bits are 4.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace quellstrom::engine
