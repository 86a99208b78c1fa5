#pragma once
// Colours are stored as toolkit numbers 0x00BBGGRR (255 is red).
#include <cstdint>

namespace ui {

using Color = int;

constexpr Color clBlack = 0x000000;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clRed = 0x0000FF;
constexpr Color clLime = 0x00FF00;
constexpr Color clBlue = 0xFF0000;
constexpr Color clYellow = 0x00FFFF;
constexpr Color clAqua = 0xFFFF00;
constexpr Color clFuchsia = 0xFF00FF;
constexpr Color clGray = 0x808080;
constexpr Color clSilver = 0xC0C0C0;
constexpr Color clGreen = 0x008000;
constexpr Color clNavy = 0x800000;
constexpr Color clMaroon = 0x000080;
constexpr Color clOlive = 0x008080;
constexpr Color clTeal = 0x808000;
constexpr Color clPurple = 0x800080;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

// Values outside 0..0xFFFFFF (system colours, garbage from a file) are black.
constexpr Rgb ToRgb(Color c) {
  if (c < 0 || c > 0xFFFFFF) return {};
  return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
          static_cast<std::uint8_t>((c >> 16) & 0xFF)};
}

constexpr Color FromRgb(int r, int g, int b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

}  // namespace ui
