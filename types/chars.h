// Character classes of the game's texts and formats, fixed and independent of the locale.
//
// No <ctype.h>: its classes follow the locale, and the locale must not change a format or
// which characters separate words (lua/lua's lctype.h takes the same line).
#ifndef QUELLSTROM_TYPES_CHARS_H_
#define QUELLSTROM_TYPES_CHARS_H_

namespace quellstrom {

// ASCII classes of a code point or a byte value. A negative int (the end of input) or a
// value above U+007F belongs to none of them.
constexpr bool isasciidigit(char32_t c) { return c >= '0' && c <= '9'; }
constexpr bool isasciioctal(char32_t c) { return c >= '0' && c <= '7'; }
constexpr bool isasciiletter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// U+0020..U+007E: the characters that stand for themselves in the save text.
constexpr bool isasciiprint(char32_t c) { return c >= 0x20 && c <= 0x7E; }
// The value of a hexadecimal digit of either case, or -1 for any other character.
constexpr int hexvalue(char32_t c) {
  if (isasciidigit(c)) return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}
// `c` with a lower-case ASCII letter made upper-case; every other byte as it is.
constexpr char asciiupper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True for the 23 characters that separate words at the console and tokens in a save
// text: U+0009..U+000D, U+0020, U+00A0, U+1680, U+180E, U+2000..U+200A, U+202F, U+205F,
// U+3000. U+0085, U+2028 and U+2029 are not among them.
constexpr bool iswhite(char32_t code) {
  return (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0xA0 || code == 0x1680 ||
         code == 0x180E || (code >= 0x2000 && code <= 0x200A) || code == 0x202F || code == 0x205F ||
         code == 0x3000;
}

}  // namespace quellstrom

#endif  // QUELLSTROM_TYPES_CHARS_H_
