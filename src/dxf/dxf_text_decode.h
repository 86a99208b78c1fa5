#pragma once
// The formatting codes of a DXF text turned into what the drawing shows:
// colour, height and font codes dropped, special characters written as
// characters, a stacked fraction split off into its two parts. A ";" that
// ends no code stays a character.
#include <cstdint>
#include <string>
#include <string_view>

namespace dxf {

struct DecodedText {
  std::string Text;
  std::string UpperText;  // a stacked fraction's parts; empty without one
  std::string LowerText;
};

// The decoding of a UTF-8 text of a drawing in the given code page (1251,
// 1252 or 0), codes matched regardless of case. Linear in the text's length
// for each kind of code.
DecodedText DecodeFormattedText(std::string_view text, std::int32_t codePage);

}  // namespace dxf
