// The save-text lexer: tokens read one at a time straight from the UTF-8 bytes.
//
// No token array is built: the reader asks for the token it expects next, and the lexer
// skips white space and consumes that token only when it is the one expected. Each test
// looks at a token once, so a whole text is lexed in time linear in its length.
#ifndef QUELLSTROM_CODEC_LEXER_H_
#define QUELLSTROM_CODEC_LEXER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "types/types.h"

namespace quellstrom::codec {

class Lexer {
 public:
  // Lexes `text`, which must outlive the lexer, from its first byte.
  explicit Lexer(std::string_view text) : text_(text) {}

  // The byte offset of the first unread byte.
  std::size_t pos() const { return pos_; }

  // True when only white space is left; skips it.
  bool atend();
  // The first byte of the next token after white space (skipped), or -1 at the end.
  int peek();

  // Each call below skips white space, then consumes the next token only when it is of
  // the kind asked for: test* returns whether it was, take* what it read, or nothing.

  // The punctuation token `c`, one of "()[]{},;`".
  bool testnext(char c);
  // Every punctuation token `c` that follows, white space between them skipped; returns
  // how many there were.
  std::size_t takerun(char c);
  // The reserved operator "=": a "=" not followed by another operator character.
  bool testequals();
  // The operator token "-": a "-" not followed by another operator character.
  bool testminus();
  // The identifier token; empty when the next token is of another kind. Letters and
  // digits are those of Unicode 6.0. A number above U+007F may start one too: that
  // changes no outcome, since every name the reader expects begins with an ASCII letter.
  std::string_view takeidentifier();
  // A number token without fraction or exponent: its value cut to the lowest 64 bits.
  // Nothing for any other token and for a number with a fraction or an exponent.
  std::optional<std::uint64_t> takenumber();
  // A text literal: its characters as UTF-8. Nothing when the next token is not a
  // complete text literal (no closing quote, a bad escape, an escape above U+10FFFF,
  // bytes that are not UTF-8).
  std::optional<Text> taketext();
  // A character literal: its character, or kNotacode when the next token is not a
  // complete character literal. (A plain code, not an optional: a list of characters
  // reads one per literal, and GCC returns an optional through the stack.)
  char32_t takechar();

 private:
  // The literal an escape stands in: "\&" and gaps are allowed in a text only.
  enum class Literal { kText, kCharacter };
  // What one escape reads as: a character, no character ("\&" or a gap), or no escape.
  struct Escape {
    enum class Kind { kBad, kNone, kCode } kind;
    char32_t code;  // for Kind::kCode
  };

  void skipspace();
  // The length of the white-space character at byte `at`, or 0 when there is none.
  std::size_t spaceat(std::size_t at) const;
  // The length of the letter or digit above U+007F at byte `at`, or 0 when there is none.
  std::size_t letterat(std::size_t at) const;
  bool operatorat(std::size_t at) const;
  // The operator character `c` standing alone as a token, consumed.
  bool loneoperator(char c);
  // One escape after its backslash (already consumed), in a literal of kind `literal`.
  Escape escape(Literal literal);
  // The digits of a numeric escape in base kBase: their value, or nothing when there are
  // none or the value is above U+10FFFF. The base is a constant of the digit loop.
  template <unsigned kBase>
  std::optional<char32_t> numericescape();
  // The end of the run of ASCII characters other than '"' and '\\' that starts at `at`.
  std::size_t plainrun(std::size_t at) const;

  std::string_view text_;
  std::size_t pos_ = 0;
  // A literal with escapes is decoded here first.
  Text scratch_;
};  // class Lexer

}  // namespace quellstrom::codec

#endif  // QUELLSTROM_CODEC_LEXER_H_
