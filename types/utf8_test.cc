// Tests of UTF-8: single code points decoded and encoded, whole texts checked.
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

// ---- Whole texts ----

TEST(ValidUtf8Test, AcceptsEveryFormAtItsBounds) {
  const char* const kCases[] = {
      "",
      "plain ascii, longer than one eight-byte step",
      "\x7f",
      "\xc2\x80",          // U+0080
      "\xdf\xbf",          // U+07FF
      "\xe0\xa0\x80",      // U+0800
      "\xed\x9f\xbf",      // U+D7FF, just below the surrogates
      "\xee\x80\x80",      // U+E000, just above them
      "\xef\xbf\xbf",      // U+FFFF
      "\xf0\x90\x80\x80",  // U+10000
      "\xf4\x8f\xbf\xbf",  // U+10FFFF
      ("12345678\xc3\xa9"
       "abcdefgh\xe2\x82\xac"),  // multi-byte after ASCII runs
  };
  for (const char* bytes : kCases) {
    EXPECT_TRUE(validutf8(bytes)) << bytes;
    EXPECT_TRUE(validtext(bytes)) << bytes;
  }
}

TEST(ValidUtf8Test, RefusesMalformedSequences) {
  const std::string kCases[] = {
      "\x80",              // a lone continuation byte
      "\xc0\x80",          // overlong U+0000
      "\xc1\xbf",          // overlong U+007F
      "\xe0\x9f\xbf",      // overlong U+07FF
      "\xf0\x8f\xbf\xbf",  // overlong U+FFFF
      "\xf4\x90\x80\x80",  // U+110000
      "\xf5\x80\x80\x80",  // no lead byte past 0xF4
      "\xff",
      "\xe2\x82",                  // cut short at the end
      "abcdefgh\xe2",              // cut short after an ASCII run
      "\xe2\x82\x41",              // a third byte that is no continuation
      "\xf0\x90\x80",              // four-byte form cut short
      std::string("ok\0\xc3", 4),  // NUL is fine, the cut-short pair is not
  };
  for (const std::string& bytes : kCases) {
    EXPECT_FALSE(validutf8(bytes)) << bytes;
    EXPECT_FALSE(validtext(bytes)) << bytes;
  }
}

// A surrogate is a code point of Text, but no strict UTF-8.
TEST(ValidUtf8Test, SurrogatesAreTextOnly) {
  const std::string kCases[] = {
      "\xed\xa0\x80",             // U+D800
      "\xed\xbf\xbf",             // U+DFFF
      "abcdefgh\xed\xb0\x80xyz",  // U+DC00 after an ASCII run
  };
  for (const std::string& bytes : kCases) {
    EXPECT_FALSE(validutf8(bytes)) << bytes;
    EXPECT_TRUE(validtext(bytes)) << bytes;
  }
}

}  // namespace
}  // namespace quellstrom
