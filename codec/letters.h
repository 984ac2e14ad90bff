// Letters and numbers in the Unicode 6.0 sense, for identifiers in the save text.
#ifndef QUELLSTROM_CODEC_LETTERS_H_
#define QUELLSTROM_CODEC_LETTERS_H_

namespace quellstrom::codec {

// True when `code` is a Unicode 6.0 letter or number (General_Category Lu, Ll, Lt, Lm, Lo,
// Nd, Nl or No). False for every other value, including surrogates and values above U+10FFFF.
bool isletterordigit(char32_t code);

}  // namespace quellstrom::codec

#endif  // QUELLSTROM_CODEC_LETTERS_H_
