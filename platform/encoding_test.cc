// Tests of the strict character-set conversions.
#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing.h"

namespace quellstrom::platform {
namespace {

using engine::testing::faultof;

// --- The three kinds of set ---

struct EncodeCase {
  const char* charset;
  std::string text;   // internal
  std::string bytes;  // what encode gives
  std::size_t used;   // of text
  std::string lossy;  // what encodelossy gives
};

TEST(Charset, EncodesUpToTheFirstCharacterItCannot) {
  const std::string kSurrogate = "\xed\xa0\x80";  // U+D800 as internal text holds it
  const EncodeCase kCases[] = {
      {"UTF-8", "caf\xc3\xa9 \xf0\x9f\x99\x82", "caf\xc3\xa9 \xf0\x9f\x99\x82", 10,
       "caf\xc3\xa9 \xf0\x9f\x99\x82"},
      {"UTF-8", "ab" + kSurrogate + "cd", "ab", 2, "ab?cd"},
      {"UTF-8", "\xed\x9f\xbf" + kSurrogate, "\xed\x9f\xbf", 3, "\xed\x9f\xbf?"},
      {"ANSI_X3.4-1968", "caf\xc3\xa9!", "caf", 3, "caf?!"},
      {"ANSI_X3.4-1968", "\xf0\x9f\x99\x82\xc3\xa9", "", 0, "??"},
      {"ISO-8859-1", "caf\xc3\xa9", "caf\xe9", 5, "caf\xe9"},
      {"ISO-8859-1",
       "a\xe2\x82\xac"
       "b",
       "a", 1, "a?b"},
      {"ISO-8859-1", "x" + kSurrogate, "x", 1, "x?"},
      // Longer than the pieces encodelossy hands on: a character across the first piece's
      // end, and characters that cannot be encoded after the pieces have grown.
      {"ISO-8859-1", std::string(63, 'a') + "\xc3\xa9" + std::string(100, 'b'),
       std::string(63, 'a') + "\xe9" + std::string(100, 'b'), 165,
       std::string(63, 'a') + "\xe9" + std::string(100, 'b')},
      {"ISO-8859-1",
       std::string(300, 'a') + "\xe2\x82\xac" + std::string(300, 'b') + "\xe2\x82\xac",
       std::string(300, 'a'), 300, std::string(300, 'a') + "?" + std::string(300, 'b') + "?"},
      {"UTF-8", std::string(62, 'a') + "\xf0\x9f\x99\x82" + kSurrogate + "z",
       std::string(62, 'a') + "\xf0\x9f\x99\x82", 66, std::string(62, 'a') + "\xf0\x9f\x99\x82?z"},
  };
  for (const EncodeCase& c : kCases) {
    Charset charset(c.charset);
    Charset::Encoded encoded = charset.encode(c.text);
    EXPECT_EQ(encoded.bytes, c.bytes) << c.charset << " " << c.text;
    EXPECT_EQ(encoded.used, c.used) << c.charset << " " << c.text;
    EXPECT_EQ(charset.encodelossy(c.text), c.lossy) << c.charset << " " << c.text;
  }
}

struct DecodeCase {
  const char* charset;
  std::string bytes;
  std::optional<std::string> text;
};

TEST(Charset, DecodesStrictly) {
  const DecodeCase kCases[] = {
      {"UTF-8", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"UTF-8", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"UTF-8", "\xed\xa0\x80", std::nullopt},  // encoded surrogates are not UTF-8
      {"utf8", "\xc0\xaf", std::nullopt},
      {"ANSI_X3.4-1968", "plain\r", "plain\r"},
      {"ANSI_X3.4-1968", "caf\xc3\xa9", std::nullopt},
      {"ISO-8859-1", "caf\xe9", "caf\xc3\xa9"},
      {"ISO-8859-1", "\xff", "\xc3\xbf"},
      {"EUC-JP", "\xa4\xa2", "\xe3\x81\x82"},  // HIRAGANA A
      {"EUC-JP", "\xa4", std::nullopt},        // cut short
      {"EUC-JP", "\xa4\x41", std::nullopt},    // no such pair
  };
  for (const DecodeCase& c : kCases) {
    EXPECT_EQ(Charset(c.charset).decode(c.bytes), c.text) << c.charset << " " << c.bytes;
  }
}

TEST(Charset, RefusesASetIconvDoesNotKnow) {
  EXPECT_EQ(faultof([] { Charset("NO-SUCH-SET"); }),
            "NO-SUCH-SET: iconv_open: invalid argument (Invalid argument)");
}

}  // namespace
}  // namespace quellstrom::platform
