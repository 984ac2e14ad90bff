// The save-text lexer.
#include "codec/lexer.h"

#include <cstring>

#include "codec/escapes.h"
#include "codec/letters.h"
#include "types/chars.h"
#include "types/utf8.h"

namespace quellstrom::codec {
namespace {

// The ASCII characters that may follow the first of an identifier.
bool isidentifierrest(int c) {
  return isasciiletter(c) || isasciidigit(c) || c == '_' || c == '\'';
}

constexpr std::string_view kOperatorChars = "!@#$%&*+./<=>?\\^|:-~";

}  // namespace

std::size_t Lexer::spaceat(std::size_t at) const {
  const unsigned char c = static_cast<unsigned char>(text_[at]);
  if (c < 0x80) return iswhite(c) ? 1 : 0;
  const Decoded d = decodefirst(text_.substr(at));
  return d.code != kNotacode && iswhite(d.code) ? d.size : 0;
}

void Lexer::skipspace() {
  while (pos_ < text_.size()) {
    const std::size_t n = spaceat(pos_);
    if (n == 0) return;
    pos_ += n;
  }
}

bool Lexer::operatorat(std::size_t at) const {
  return at < text_.size() && kOperatorChars.find(text_[at]) != std::string_view::npos;
}

bool Lexer::atend() {
  skipspace();
  return pos_ == text_.size();
}

int Lexer::peek() {
  skipspace();
  return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1;
}

bool Lexer::punct(char c) {
  skipspace();
  if (pos_ < text_.size() && text_[pos_] == c) {
    ++pos_;
    return true;
  }
  return false;
}

// A run of parentheses is counted here, not recursed into, so nesting of any depth
// costs no stack.
std::size_t Lexer::punctrun(char c) {
  std::size_t n = 0;
  while (punct(c)) ++n;
  return n;
}

bool Lexer::equals() { return loneoperator('='); }

bool Lexer::minus() { return loneoperator('-'); }

// Operator characters run together into one token, so `c` is a token of its own only
// when no other operator character follows it.
bool Lexer::loneoperator(char c) {
  skipspace();
  if (pos_ < text_.size() && text_[pos_] == c && !operatorat(pos_ + 1)) {
    ++pos_;
    return true;
  }
  return false;
}

std::string_view Lexer::identifier() {
  skipspace();
  const std::size_t begin = pos_;
  if (pos_ == text_.size()) return {};
  const int first = static_cast<unsigned char>(text_[pos_]);
  if (first < 0x80) {
    if (!isasciiletter(first) && first != '_') return {};
    ++pos_;
  } else if (std::size_t size = letterat(pos_); size != 0) {
    pos_ += size;
  } else {
    return {};
  }
  for (;;) {
    if (pos_ == text_.size()) break;
    const int c = static_cast<unsigned char>(text_[pos_]);
    if (c < 0x80) {
      if (!isidentifierrest(c)) break;
      ++pos_;
    } else if (std::size_t size = letterat(pos_); size != 0) {
      pos_ += size;
    } else {
      break;
    }
  }
  return text_.substr(begin, pos_ - begin);
}

std::size_t Lexer::letterat(std::size_t at) const {
  const Decoded d = decodefirst(text_.substr(at));
  return d.code != kNotacode && isletterordigit(d.code) ? d.size : 0;
}

// number := "0" ("x"|"X") hex+ | "0" ("o"|"O") oct+ | dec+ ["." dec+] [("e"|"E") ["+"|"-"] dec+]
// Digits accumulate modulo 2^64, which is the exact value cut to its lowest 64 bits.
bool Lexer::number(std::uint64_t& value) {
  skipspace();
  const auto at = [&](std::size_t i) {
    return i < text_.size() ? static_cast<unsigned char>(text_[i]) : -1;
  };
  if (!isasciidigit(at(pos_))) return false;
  value = 0;
  if (at(pos_) == '0' && (at(pos_ + 1) == 'x' || at(pos_ + 1) == 'X') &&
      hexvalue(at(pos_ + 2)) >= 0) {
    for (pos_ += 2; hexvalue(at(pos_)) >= 0; ++pos_) value = value * 16 + hexvalue(at(pos_));
    return true;
  }
  if (at(pos_) == '0' && (at(pos_ + 1) == 'o' || at(pos_ + 1) == 'O') && isasciioctal(at(pos_ + 2))) {
    for (pos_ += 2; isasciioctal(at(pos_)); ++pos_) value = value * 8 + (at(pos_) - '0');
    return true;
  }
  for (; isasciidigit(at(pos_)); ++pos_) value = value * 10 + (at(pos_) - '0');
  if (at(pos_) == '.' && isasciidigit(at(pos_ + 1))) return false;
  if (at(pos_) == 'e' || at(pos_) == 'E') {
    std::size_t digit = pos_ + 1;
    if (at(digit) == '+' || at(digit) == '-') ++digit;
    if (isasciidigit(at(digit))) return false;
  }
  return true;
}

// Takes every digit of the base; a value above U+10FFFF fails the escape, and the
// value stops growing there, so no run of digits can overflow it.
bool Lexer::numericescape(unsigned base, char32_t& out) {
  char32_t value = 0;
  bool any = false;
  for (; pos_ < text_.size(); ++pos_) {
    const int d = hexvalue(static_cast<unsigned char>(text_[pos_]));
    if (d < 0 || static_cast<unsigned>(d) >= base) break;
    any = true;
    if (value <= kMaxCode) value = value * base + d;
  }
  out = value;
  return any && value <= kMaxCode;
}

// escape := letter | "\" | '"' | "'" | "^" @.._ | name | dec+ | ("o"|"O") oct+ | ("x"|"X") hex+
//           and, in a text literal only, "&" | white+ "\"
bool Lexer::escape(char32_t& out, bool intext, bool& none) {
  none = false;
  if (pos_ == text_.size()) return false;
  const char c = text_[pos_];
  for (const Letterescape& e : kLetterEscapes) {
    if (e.letter == c) {
      ++pos_;
      out = e.code;
      return true;
    }
  }
  if (c == '\\' || c == '"' || c == '\'') {
    ++pos_;
    out = static_cast<unsigned char>(c);
    return true;
  }
  if (c == '^') {
    if (pos_ + 1 == text_.size() || text_[pos_ + 1] < '@' || text_[pos_ + 1] > '_') return false;
    out = static_cast<char32_t>(text_[pos_ + 1] - '@');
    pos_ += 2;
    return true;
  }
  if (isasciidigit(static_cast<unsigned char>(c))) return numericescape(10, out);
  if (c == 'o' || c == 'O' || c == 'x' || c == 'X') {
    ++pos_;
    return numericescape(c == 'o' || c == 'O' ? 8 : 16, out);
  }
  if (intext && c == '&') {
    ++pos_;
    none = true;
    return true;
  }
  if (intext && spaceat(pos_) != 0) {
    skipspace();
    if (pos_ == text_.size() || text_[pos_] != '\\') return false;
    ++pos_;
    none = true;
    return true;
  }
  // The longest name wins, so "SOH" is U+0001 and never "SO" followed by "H".
  const std::string_view rest = text_.substr(pos_);
  std::size_t best = 0;
  for (std::size_t code = 0; code < kControlNames.size(); ++code) {
    if (rest.starts_with(kControlNames[code]) && kControlNames[code].size() > best) {
      best = kControlNames[code].size();
      out = static_cast<char32_t>(code);
    }
  }
  if (rest.starts_with(kDeleteName)) {
    best = kDeleteName.size();
    out = kDelete;
  }
  pos_ += best;
  return best != 0;
}

// literal := '"' { plain | "\" escape } '"'
// The text is built at its exact size: a literal of plain characters goes across whole,
// any other is decoded in a buffer that is kept from one literal to the next. Growing each
// text as it is decoded would leave up to half of a large state's texts unused.
bool Lexer::textliteral(Text& out) {
  skipspace();
  if (pos_ == text_.size() || text_[pos_] != '"') return false;
  ++pos_;
  std::size_t run = plainrun(pos_);
  if (run < text_.size() && text_[run] == '"') {
    out.assign(text_, pos_, run - pos_);
    pos_ = run + 1;
    return true;
  }
  scratch_.clear();
  while (true) {
    scratch_.append(text_, pos_, run - pos_);
    pos_ = run;
    if (pos_ == text_.size()) return false;
    const char c = text_[pos_];
    if (c == '"') {
      ++pos_;
      out = Text(scratch_);
      return true;
    }
    if (c == '\\') {
      ++pos_;
      char32_t code;
      bool none;
      if (!escape(code, true, none)) return false;
      if (!none) encode(code, scratch_);
    } else {
      const Decoded d = decodefirst(text_.substr(pos_));
      if (d.code == kNotacode) return false;
      scratch_.append(text_, pos_, d.size);
      pos_ += d.size;
    }
    run = plainrun(pos_);
  }
}

// Eight bytes at a time while none of them is '"', '\\' or above U+007F, then byte by byte.
std::size_t Lexer::plainrun(std::size_t at) const {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  const auto haszero = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  while (text_.size() - at >= 8) {
    std::uint64_t word;
    std::memcpy(&word, text_.data() + at, 8);
    if ((word & kHighs) != 0 || haszero(word ^ (kOnes * '"')) || haszero(word ^ (kOnes * '\\'))) {
      break;
    }
    at += 8;
  }
  while (at < text_.size()) {
    const unsigned char c = static_cast<unsigned char>(text_[at]);
    if (c == '"' || c == '\\' || c >= 0x80) break;
    ++at;
  }
  return at;
}

// charliteral := "'" (character other than "'" and "\" | "\" escape) "'"
bool Lexer::charliteral(char32_t& out) {
  skipspace();
  if (pos_ == text_.size() || text_[pos_] != '\'') return false;
  ++pos_;
  if (pos_ == text_.size() || text_[pos_] == '\'') return false;
  if (text_[pos_] == '\\') {
    ++pos_;
    bool none;
    if (!escape(out, false, none)) return false;
  } else {
    const Decoded d = decodefirst(text_.substr(pos_));
    if (d.code == kNotacode) return false;
    out = d.code;
    pos_ += d.size;
  }
  if (pos_ == text_.size() || text_[pos_] != '\'') return false;
  ++pos_;
  return true;
}

}  // namespace quellstrom::codec
