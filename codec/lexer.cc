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

bool Lexer::testnext(char c) {
  skipspace();
  if (pos_ < text_.size() && text_[pos_] == c) {
    ++pos_;
    return true;
  }
  return false;
}

// A run of parentheses is counted here, not recursed into, so nesting of any depth
// costs no stack.
std::size_t Lexer::takerun(char c) {
  std::size_t n = 0;
  while (testnext(c)) ++n;
  return n;
}

bool Lexer::testequals() { return loneoperator('='); }

bool Lexer::testminus() { return loneoperator('-'); }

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

std::string_view Lexer::takeidentifier() {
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
std::optional<std::uint64_t> Lexer::takenumber() {
  skipspace();
  const auto at = [&](std::size_t i) {
    return i < text_.size() ? static_cast<unsigned char>(text_[i]) : -1;
  };
  if (!isasciidigit(at(pos_))) return std::nullopt;
  std::uint64_t value = 0;
  if (at(pos_) == '0' && (at(pos_ + 1) == 'x' || at(pos_ + 1) == 'X') &&
      hexvalue(at(pos_ + 2)) >= 0) {
    for (pos_ += 2; hexvalue(at(pos_)) >= 0; ++pos_) value = value * 16 + hexvalue(at(pos_));
    return value;
  }
  if (at(pos_) == '0' && (at(pos_ + 1) == 'o' || at(pos_ + 1) == 'O') &&
      isasciioctal(at(pos_ + 2))) {
    for (pos_ += 2; isasciioctal(at(pos_)); ++pos_) value = value * 8 + (at(pos_) - '0');
    return value;
  }
  for (; isasciidigit(at(pos_)); ++pos_) value = value * 10 + (at(pos_) - '0');
  if (at(pos_) == '.' && isasciidigit(at(pos_ + 1))) return std::nullopt;
  if (at(pos_) == 'e' || at(pos_) == 'E') {
    std::size_t digit = pos_ + 1;
    if (at(digit) == '+' || at(digit) == '-') ++digit;
    if (isasciidigit(at(digit))) return std::nullopt;
  }
  return value;
}

// Takes every digit of the base; a value above U+10FFFF fails the escape, and the
// value stops growing there, so no run of digits can overflow it.
template <unsigned kBase>
std::optional<char32_t> Lexer::numericescape() {
  char32_t value = 0;
  const std::size_t begin = pos_;
  std::size_t at = begin;
  for (; at < text_.size(); ++at) {
    const int d = hexvalue(static_cast<unsigned char>(text_[at]));
    if (d < 0 || static_cast<unsigned>(d) >= kBase) break;
    if (value <= kMaxCode) value = value * kBase + d;
  }
  pos_ = at;
  if (at == begin || value > kMaxCode) return std::nullopt;
  return value;
}

// escape := letter | "\" | '"' | "'" | "^" @.._ | name | dec+ | ("o"|"O") oct+ | ("x"|"X") hex+
//           and, in a text literal only, "&" | white+ "\"
Lexer::Escape Lexer::escape(Literal literal) {
  constexpr Escape kBad{Escape::Kind::kBad, 0};
  constexpr Escape kNone{Escape::Kind::kNone, 0};
  const auto code = [](char32_t c) { return Escape{Escape::Kind::kCode, c}; };
  const auto numeric = [&](std::optional<char32_t> value) { return value ? code(*value) : kBad; };
  if (pos_ == text_.size()) return kBad;
  const char c = text_[pos_];
  for (const Letterescape& e : kLetterEscapes) {
    if (e.letter == c) {
      ++pos_;
      return code(e.code);
    }
  }
  if (c == '\\' || c == '"' || c == '\'') {
    ++pos_;
    return code(static_cast<unsigned char>(c));
  }
  if (c == '^') {
    if (pos_ + 1 == text_.size() || text_[pos_ + 1] < '@' || text_[pos_ + 1] > '_') return kBad;
    const char32_t control = static_cast<char32_t>(text_[pos_ + 1] - '@');
    pos_ += 2;
    return code(control);
  }
  if (isasciidigit(static_cast<unsigned char>(c))) return numeric(numericescape<10>());
  if (c == 'o' || c == 'O') {
    ++pos_;
    return numeric(numericescape<8>());
  }
  if (c == 'x' || c == 'X') {
    ++pos_;
    return numeric(numericescape<16>());
  }
  if (literal == Literal::kText && c == '&') {
    ++pos_;
    return kNone;
  }
  if (literal == Literal::kText && spaceat(pos_) != 0) {
    skipspace();
    if (pos_ == text_.size() || text_[pos_] != '\\') return kBad;
    ++pos_;
    return kNone;
  }
  // The longest name wins, so "SOH" is U+0001 and never "SO" followed by "H".
  const std::string_view rest = text_.substr(pos_);
  std::size_t best = 0;
  char32_t named = 0;
  for (std::size_t i = 0; i < kControlNames.size(); ++i) {
    if (rest.starts_with(kControlNames[i]) && kControlNames[i].size() > best) {
      best = kControlNames[i].size();
      named = static_cast<char32_t>(i);
    }
  }
  if (rest.starts_with(kDeleteName)) {
    best = kDeleteName.size();
    named = kDelete;
  }
  if (best == 0) return kBad;
  pos_ += best;
  return code(named);
}

// literal := '"' { plain | "\" escape } '"'
// The text is built at its exact size: a literal of plain characters goes across whole,
// any other is decoded in a buffer that is kept from one literal to the next. Growing each
// text as it is decoded would leave up to half of a large state's texts unused.
std::optional<Text> Lexer::taketext() {
  skipspace();
  if (pos_ == text_.size() || text_[pos_] != '"') return std::nullopt;
  ++pos_;
  std::size_t run = plainrun(pos_);
  if (run < text_.size() && text_[run] == '"') {
    std::optional<Text> out(std::in_place, text_.substr(pos_, run - pos_));
    pos_ = run + 1;
    return out;
  }
  scratch_.clear();
  while (true) {
    scratch_.append(text_, pos_, run - pos_);
    pos_ = run;
    if (pos_ == text_.size()) return std::nullopt;
    const char c = text_[pos_];
    if (c == '"') {
      ++pos_;
      return Text(scratch_);
    }
    if (c == '\\') {
      ++pos_;
      const Escape e = escape(Literal::kText);
      if (e.kind == Escape::Kind::kBad) return std::nullopt;
      if (e.kind == Escape::Kind::kCode) encode(e.code, scratch_);
    } else {
      const Decoded d = decodefirst(text_.substr(pos_));
      if (d.code == kNotacode) return std::nullopt;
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
char32_t Lexer::takechar() {
  skipspace();
  if (pos_ == text_.size() || text_[pos_] != '\'') return kNotacode;
  ++pos_;
  if (pos_ == text_.size() || text_[pos_] == '\'') return kNotacode;
  char32_t out;
  if (text_[pos_] == '\\') {
    ++pos_;
    const Escape e = escape(Literal::kCharacter);
    if (e.kind != Escape::Kind::kCode) return kNotacode;
    out = e.code;
  } else {
    const Decoded d = decodefirst(text_.substr(pos_));
    if (d.code == kNotacode) return kNotacode;
    out = d.code;
    pos_ += d.size;
  }
  if (pos_ == text_.size() || text_[pos_] != '\'') return kNotacode;
  ++pos_;
  return out;
}

}  // namespace quellstrom::codec
