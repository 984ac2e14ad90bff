// Tests of the Unicode 6.0 letter-or-number class used for identifiers.
#include "codec/letters.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quellstrom::codec {
namespace {

// Range ends sit beside the code points just outside them.
TEST(LettersTest, CodePoints) {
  const struct {
    char32_t code;
    bool want;
  } kCases[] = {
      // ASCII, where only letters and digits count.
      {U'/', false},
      {U'0', true},
      {U'9', true},
      {U':', false},
      {U'@', false},
      {U'A', true},
      {U'Z', true},
      {U'[', false},
      {U'`', false},
      {U'a', true},
      {U'z', true},
      {U'{', false},
      {U'_', false},
      {U'\'', false},
      {U' ', false},
      {0x0000, false},
      {0x007F, false},
      // Latin-1: ordinals, superscripts and fractions are in; signs and marks are not.
      {0x00A0, false},
      {0x00AA, true},
      {0x00B1, false},
      {0x00B2, true},  // superscript two, No
      {0x00B3, true},
      {0x00B4, false},
      {0x00B5, true},
      {0x00B7, false},
      {0x00BB, false},
      {0x00BC, true},  // vulgar fraction one quarter, No
      {0x00BE, true},
      {0x00BF, false},
      {0x00C0, true},
      {0x00D6, true},
      {0x00D7, false},
      {0x00D8, true},
      {0x00E9, true},
      {0x00F6, true},
      {0x00F7, false},
      {0x00F8, true},
      {0x02C1, true},
      {0x02C2, false},
      // Each kind of letter and number, and the marks and format characters next to them.
      {0x01C5, true},   // Lt
      {0x02B0, true},   // Lm
      {0x0300, false},  // Mn
      {0x0391, true},   // Lu
      {0x065F, false},  // Mn, just before the Arabic-Indic digits
      {0x0660, true},   // Nd
      {0x0669, true},
      {0x066A, false},  // Po
      {0x0903, false},  // Mc
      {0x200D, false},  // Cf
      {0x20DD, false},  // Me
      {0x2028, false},  // Zl
      {0x2160, true},   // Nl
      {0x3007, true},   // Nl
      {0x10400, true},  // Lu beyond the basic plane
      {0x1D7CD, false},
      {0x1D7CE, true},  // Nd beyond the basic plane
      {0x1D7FF, true},
      {0x1D800, false},
      // Ideographs and syllables, at the ends of their blocks as of Unicode 6.0.
      {0x4DFF, false},
      {0x4E00, true},
      {0x9FCB, true},
      {0x9FCC, false},  // first assigned in Unicode 6.1
      {0xA7AA, false},  // first assigned in Unicode 6.1
      {0xABFF, false},
      {0xAC00, true},
      {0xD7A3, true},
      {0xD7A4, false},
      {0x20000, true},
      {0x2A6D6, true},
      {0x2A6D7, false},
      {0x2B740, true},  // first assigned in Unicode 6.0
      {0x2B81D, true},
      {0x2B81E, false},
      {0x2FA1D, true},
      {0x2FA1E, false},
      // Neither letters nor code points of any kind.
      {0xD800, false},
      {0xDFFF, false},
      {0xE000, false},
      {0xFFFF, false},
      {0x10FFFF, false},
      {0x110000, false},
      {0xFFFFFFFF, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(isletterordigit(c.code), c.want) << std::hex << static_cast<unsigned>(c.code);
  }
}

// Every ASCII character, against the list of the ones that count.
TEST(LettersTest, AllAscii) {
  constexpr std::string_view kIn = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (char32_t c = 0; c < 0x80; ++c) {
    EXPECT_EQ(isletterordigit(c), kIn.find(static_cast<char>(c)) != std::string_view::npos)
        << std::hex << static_cast<unsigned>(c);
  }
}

// No surrogate is a letter, whatever range lies around the block.
TEST(LettersTest, NoSurrogates) {
  for (char32_t c = 0xD800; c <= 0xDFFF; ++c) {
    ASSERT_FALSE(isletterordigit(c)) << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace quellstrom::codec
