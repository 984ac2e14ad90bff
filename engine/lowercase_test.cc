// Tests of lower-casing, by single code points and by words.
#include "engine/lowercase.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/interpreter.h"
#include "types/chars.h"

namespace quellstrom::engine {
namespace {

TEST(LowercaseTest, CodePoints) {
  const struct {
    char32_t from;
    char32_t to;
  } kCases[] = {
      {U'A', U'a'},
      {U'Z', U'z'},
      {U'a', U'a'},
      {U'0', U'0'},
      {U'?', U'?'},
      {0x00C0, 0x00E0},
      {0x00D6, 0x00F6},
      {0x00D7, 0x00D7},
      {0x00D8, 0x00F8},
      {0x00DE, 0x00FE},
      {0x00DF, 0x00DF},
      {0x0130, U'i'},
      {0x212A, U'k'},
      {0x1E9E, 0x00DF},
      {0x03A3, 0x03C3},
      {0x03C2, 0x03C2},
      {0x0391, 0x03B1},
      {0x0410, 0x0430},
      {0x10400, 0x10428},
      // Given a lower-case form only after Unicode 6.0.
      {0xA7AA, 0xA7AA},
      {0x13A0, 0x13A0},
      {0x1C90, 0x1C90},
      {0xD800, 0xD800},
      {0x10FFFF, 0x10FFFF},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(lowercase(c.from), c.to) << std::hex << static_cast<unsigned>(c.from);
  }
}

// One pass over every code point.
TEST(LowercaseTest, TableProperties) {
  int intoascii = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const char32_t lower = lowercase(c);
    ASSERT_EQ(lowercase(lower), lower) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(iswhite(lower), iswhite(c)) << std::hex << static_cast<unsigned>(c);
    if (c > 0x7F && lower <= 0x7F) ++intoascii;
  }
  EXPECT_EQ(intoascii, 2);
}

TEST(LowercaseTest, Words) {
  const struct {
    std::string from;
    std::string to;
  } kCases[] = {
      {"", ""},
      {"LoOk", "look"},
      {"\xC4\xB0NV", "inv"},  // U+0130: two bytes become one
      {"\xE2\x84\xAA"
       "ELVIN",
       "kelvin"},                                // U+212A
      {"\xC3\x80\xC3\x97", "\xC3\xA0\xC3\x97"},  // U+00C0 U+00D7
      {"\xE1\xBA\x9E", "\xC3\x9F"},              // U+1E9E
      {"\xED\xA0\x80Q", "\xED\xA0\x80q"},        // a surrogate stays
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // U+10400
      {"\xFF"
       "A\xC3",
       "\xFF"
       "a\xC3"},  // bytes of no code point stay
  };
  for (const auto& c : kCases) EXPECT_EQ(lowercase(c.from), c.to) << c.from;
}

}  // namespace
}  // namespace quellstrom::engine
