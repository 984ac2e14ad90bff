// The character set of the console and the save file, taken from the locale at start-up.
//
// Internal text is UTF-8 in which a surrogate may stand as a three-byte sequence; no
// character set can encode a surrogate. UTF-8 and ASCII are converted here directly, any
// other set through iconv, always strictly: no transliteration and no replacement.
#ifndef QUELLSTROM_PLATFORM_ENCODING_H_
#define QUELLSTROM_PLATFORM_ENCODING_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "types/types.h"

namespace quellstrom::platform {

class Charset {
 public:
  // The set named `name` as nl_langinfo(CODESET) spells it ("UTF-8", "ANSI_X3.4-1968",
  // "ISO-8859-1", ...). Raises Fault when iconv knows no such set.
  explicit Charset(std::string_view name);

  // The set of the locale in force; requires setlocale(LC_ALL, "") to have run.
  static Charset current();

  // The encoded form of the longest prefix of `text` that this set can encode.
  struct Encoded {
    std::string bytes;
    std::size_t used;  // bytes of `text` that went into `bytes`: all of it, or up to the
                       // first character that cannot be encoded
  };

  // `bytes` decoded, or nothing when they are not a complete, valid sequence of this set.
  // A UTF-8 buffer is checked in place and moved out, not copied.
  std::optional<Text> decode(std::string bytes) const;
  // `text` (internal UTF-8) encoded as far as it can be; see Encoded.
  Encoded encode(std::string_view text) const;
  // All of `text` encoded, with "?" for each character the set cannot encode.
  std::string encodelossy(std::string_view text) const;

  // The name the set was made with.
  const std::string& name() const { return name_; }

 private:
  enum class Kind { kUtf8, kAscii, kIconv };
  struct Converters;  // the two iconv descriptors, for Kind::kIconv only

  std::string name_;
  Kind kind_;
  std::shared_ptr<Converters> converters_;
};  // class Charset

}  // namespace quellstrom::platform

#endif  // QUELLSTROM_PLATFORM_ENCODING_H_
