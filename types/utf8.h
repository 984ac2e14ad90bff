// Code points read from and written to the UTF-8 form of Text, and the checks of whole
// texts built on the same decoder.
//
// Text holds surrogates U+D800..U+DFFF in three bytes like any other code point, so this
// is UTF-8 without the surrogate rule; overlong forms and values above U+10FFFF are still
// no code point. Inline: the save-text lexer decodes every character through it.
#ifndef QUELLSTROM_TYPES_UTF8_H_
#define QUELLSTROM_TYPES_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quellstrom {

// Stands for a byte that begins no well-formed sequence; no table holds it.
inline constexpr char32_t kNotacode = 0xFFFFFFFF;

struct Decoded {
  char32_t code;     // the code point, or kNotacode
  std::size_t size;  // bytes taken from the front, at least 1
};

// The code point at the front of `text`, which must not be empty. A surrogate encoded in
// three bytes decodes like any code point; a byte that begins no well-formed sequence is
// taken alone as kNotacode.
inline Decoded decodefirst(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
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
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kNotacode, 1};
  }
  if (text.size() < size || byte(1) < low || byte(1) > high) return {kNotacode, 1};
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {kNotacode, 1};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  return {code, size};
}

// Appends the UTF-8 form of `code` (at most U+10FFFF, surrogates allowed) to `out`.
inline void encode(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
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

// True when the whole of `bytes` decodes code point by code point as decodefirst reads
// them, surrogates included: the form of Text. Linear, eight bytes at a step over ASCII.
bool validtext(std::string_view bytes);

// True when `bytes` is strict UTF-8: as validtext, and no surrogate, which no character
// set can encode.
bool validutf8(std::string_view bytes);

}  // namespace quellstrom

#endif  // QUELLSTROM_TYPES_UTF8_H_
