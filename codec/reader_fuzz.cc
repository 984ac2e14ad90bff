// The fuzz target of the save-text reader (libFuzzer).
//
// Any bytes: no reader may crash, hang or report a rest that is not the end of its input.
// A valid UTF-8 text that reads as a state must write back to a text that reads as
// exactly one equal state; the same holds for texts, rooms and integers read on their own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "codec/reader.h"
#include "codec/writer.h"
#include "types/chars.h"
#include "types/utf8.h"

namespace quellstrom::codec {
namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool printable(std::string_view text) {
  for (char c : text) {
    if (!isasciiprint(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The readings of `text` at `prec`, when there are any, end inside it, and the value
// written at that precedence reads back as one equal value.
template <class T>
void checkpart(std::string_view text, int prec) {
  const Readings<T> r = Read<T>::readsPrec(prec, text);
  if (!r) return;
  require(r->count >= 1);
  require(r->rest.data() >= text.data() &&
          r->rest.data() + r->rest.size() == text.data() + text.size());
  const Text written = showsPrec(prec, r->value, "");
  require(printable(written));
  const Readings<T> back = Read<T>::readsPrec(prec, written);
  require(back && back->value == r->value && back->rest.empty() && back->count == 1);
}

}  // namespace
}  // namespace quellstrom::codec

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quellstrom;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::variant<Gamestate, codec::Failure> result = codec::read(text);
  if (!validtext(text)) {
    // Bytes that are not UTF-8 never form a token or white space.
    codec::require(result.index() == 1);
    return 0;
  }
  codec::checkpart<Text>(text, 0);
  codec::checkpart<Room>(text, 11);
  codec::checkpart<Itemloc>(text, 0);
  codec::checkpart<std::int64_t>(text, 7);
  if (result.index() != 0) return 0;
  const Gamestate& state = std::get<Gamestate>(result);
  const Text written = codec::show(state);
  codec::require(codec::printable(written));
  const std::variant<Gamestate, codec::Failure> back = codec::read(written);
  codec::require(back.index() == 0 && std::get<Gamestate>(back) == state);
  return 0;
}
