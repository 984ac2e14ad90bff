// The named escapes of text literals, shared by the writer and the lexer.
#ifndef QUELLSTROM_CODEC_ESCAPES_H_
#define QUELLSTROM_CODEC_ESCAPES_H_

#include <array>
#include <string_view>

namespace quellstrom::codec {

// The names of U+0000..U+0020, indexed by code point; "DEL" stands apart for U+007F.
inline constexpr std::array<std::string_view, 33> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP"};
inline constexpr std::string_view kDeleteName = "DEL";
inline constexpr char32_t kDelete = 0x7F;

// The one-letter escapes and the control characters they stand for.
struct Letterescape {
  char letter;
  char32_t code;
};
inline constexpr std::array<Letterescape, 7> kLetterEscapes = {
    {{'a', 0x07}, {'b', 0x08}, {'f', 0x0C}, {'n', 0x0A}, {'r', 0x0D}, {'t', 0x09}, {'v', 0x0B}}};

// The largest code point; a numeric escape above it fails its literal.
inline constexpr char32_t kMaxCode = 0x10FFFF;

}  // namespace quellstrom::codec

#endif  // QUELLSTROM_CODEC_ESCAPES_H_
