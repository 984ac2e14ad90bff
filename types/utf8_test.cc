// Tests of UTF-8 decoding and encoding of single code points.
#include "types/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "types/types.h"

namespace quellstrom {
namespace {

TEST(Utf8Test, RoundTripAtTheBoundaries) {
  const struct {
    char32_t code;
    std::string bytes;
  } kCases[] = {
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD800, "\xED\xA0\x80"},
      {0xDFFF, "\xED\xBF\xBF"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : kCases) {
    Text out;
    encode(c.code, out);
    EXPECT_EQ(out, c.bytes) << std::hex << static_cast<unsigned>(c.code);
    const Decoded d = decodefirst(c.bytes + "z");
    EXPECT_EQ(d.code, c.code);
    EXPECT_EQ(d.size, c.bytes.size());
  }
}

TEST(Utf8Test, BytesOfNoCodePointAreTakenAlone) {
  const std::string kCases[] = {
      "\x80",
      "\xBF",
      "\xC0\x80",
      "\xC1\xBF",
      "\xC2",
      "\xC2z",
      "\xE0\x80\x80",
      "\xE2\x82",
      "\xF0\x80\x80\x80",
      "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80",
      "\xFF",
  };
  for (const std::string& bytes : kCases) {
    const Decoded d = decodefirst(bytes);
    EXPECT_EQ(d.code, kNotacode);
    EXPECT_EQ(d.size, 1u);
  }
}

}  // namespace
}  // namespace quellstrom
