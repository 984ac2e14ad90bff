// Strict conversion between internal text and the locale's character set.
#include "platform/encoding.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/syserror.h"
#include "types/chars.h"
#include "types/fault.h"
#include "types/utf8.h"

namespace quellstrom::platform {
namespace {

constexpr std::string_view kInternal = "UTF-8";
constexpr std::size_t kIconvChunk = 4096;
constexpr std::size_t kLossyWindow = 64;  // bytes; grows to the end of the text

bool sameletters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiupper(a[i]) != asciiupper(b[i])) return false;
  }
  return true;
}

bool isutf8name(std::string_view name) {
  return sameletters(name, "UTF-8") || sameletters(name, "UTF8");
}

bool isasciiname(std::string_view name) {
  return sameletters(name, "ANSI_X3.4-1968") || sameletters(name, "ASCII") ||
         sameletters(name, "US-ASCII");
}

// How far a run of iconv went.
struct Converted {
  std::size_t used;  // the input bytes converted
  bool complete;     // all of the input converted and the shift state ended
};

// Runs `cd` over `in`, appending to `out`. Stops at the first sequence it cannot convert,
// and at a sequence cut short at the end.
Converted runiconv(iconv_t cd, std::string_view in, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* inptr = const_cast<char*>(in.data());
  std::size_t inleft = in.size();
  for (;;) {
    std::size_t start = out.size();
    out.resize(start + kIconvChunk + inleft);
    char* outptr = out.data() + start;
    std::size_t outleft = out.size() - start;
    std::size_t r = iconv(cd, inleft > 0 ? &inptr : nullptr, &inleft, &outptr, &outleft);
    int err = errno;
    out.resize(out.size() - outleft);
    if (r != static_cast<std::size_t>(-1)) {
      if (inleft == 0) {
        // The input is done; this last call (with no input) ends any shift state.
        std::size_t flushstart = out.size();
        out.resize(flushstart + kIconvChunk);
        char* flushptr = out.data() + flushstart;
        std::size_t flushleft = kIconvChunk;
        std::size_t f = iconv(cd, nullptr, nullptr, &flushptr, &flushleft);
        out.resize(out.size() - flushleft);
        return {in.size(), f != static_cast<std::size_t>(-1)};
      }
      continue;
    }
    if (err != E2BIG) return {in.size() - inleft, false};
  }
}

}  // namespace

struct Charset::Converters {
  iconv_t in = reinterpret_cast<iconv_t>(-1);   // this set to internal
  iconv_t out = reinterpret_cast<iconv_t>(-1);  // internal to this set
  ~Converters() {
    if (in != reinterpret_cast<iconv_t>(-1)) iconv_close(in);
    if (out != reinterpret_cast<iconv_t>(-1)) iconv_close(out);
  }
};

Charset::Charset(std::string_view name) : name_(name) {
  if (isutf8name(name)) {
    kind_ = Kind::kUtf8;
  } else if (isasciiname(name)) {
    kind_ = Kind::kAscii;
  } else {
    kind_ = Kind::kIconv;
    converters_ = std::make_shared<Converters>();
    converters_->in = iconv_open(std::string(kInternal).c_str(), name_.c_str());
    if (converters_->in == reinterpret_cast<iconv_t>(-1)) {
      throw Fault(syserror(name_, "iconv_open", errno));
    }
    converters_->out = iconv_open(name_.c_str(), std::string(kInternal).c_str());
    if (converters_->out == reinterpret_cast<iconv_t>(-1)) {
      throw Fault(syserror(name_, "iconv_open", errno));
    }
  }
}

Charset Charset::current() { return Charset(nl_langinfo(CODESET)); }

std::optional<Text> Charset::decode(std::string bytes) const {
  switch (kind_) {
    case Kind::kUtf8:
      if (!validutf8(bytes)) return std::nullopt;
      return std::optional<Text>(std::move(bytes));
    case Kind::kAscii:
      for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
      }
      return std::optional<Text>(std::move(bytes));
    case Kind::kIconv: {
      Text out;
      if (!runiconv(converters_->in, bytes, out).complete) return std::nullopt;
      return out;
    }
  }
  return std::nullopt;
}

Charset::Encoded Charset::encode(std::string_view text) const {
  switch (kind_) {
    case Kind::kUtf8: {
      // Only a surrogate, lead byte 0xED with a second byte of 0xA0 or more, cannot go out.
      std::size_t at = 0;
      for (;;) {
        const void* hit = std::memchr(text.data() + at, 0xED, text.size() - at);
        if (hit == nullptr) return {std::string(text), text.size()};
        at = static_cast<const char*>(hit) - text.data();
        if (at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0xA0) {
          return {std::string(text.substr(0, at)), at};
        }
        ++at;
      }
    }
    case Kind::kAscii: {
      std::size_t at = 0;
      while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
      return {std::string(text.substr(0, at)), at};
    }
    case Kind::kIconv: {
      Encoded result{std::string(), 0};
      result.used = runiconv(converters_->out, text, result.bytes).used;
      return result;
    }
  }
  return {std::string(), 0};
}

std::string Charset::encodelossy(std::string_view text) const {
  std::string out;
  // Each encode is given a window that doubles while it goes through whole and starts small
  // again after a character that cannot be encoded. Given the whole rest, iconv converts
  // far ahead of the failure and encode sizes its output by the rest, so a text of n such
  // characters would cost n times the text.
  std::size_t window = kLossyWindow;
  while (!text.empty()) {
    std::size_t size = std::min(text.size(), window);
    while (size < text.size() && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) ++size;
    Encoded part = encode(text.substr(0, size));
    out += part.bytes;
    if (part.used == size) {
      text.remove_prefix(size);
      window *= 2;
      continue;
    }
    out += '?';
    const std::size_t skip = decodefirst(text.substr(part.used)).size;
    text.remove_prefix(std::min(text.size(), part.used + skip));
    window = kLossyWindow;
  }
  return out;
}

}  // namespace quellstrom::platform
