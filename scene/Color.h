// Color.h: 8-bit colours with and without alpha.
#pragma once

#include <cstdint>

namespace scene {

// Plain colour values with 8-bit channels, one type without alpha and one with it. Both start as
// white, the second fully opaque, and a Color4B can be made from a Color3B plus an alpha.
struct Color3B {
  std::uint8_t r = 255, g = 255, b = 255;

  constexpr Color3B() = default;
  constexpr Color3B(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
      : r(red), g(green), b(blue) {}
  // From a 0xRRGGBB integer, the form the design colours are kept in.
  static constexpr Color3B fromRgb(unsigned rgb) {
    // For example 0x3366CC gives 51, 102, 204. Bits above the lowest 24 are masked away, so an
    // alpha byte there has no effect.
    return {static_cast<std::uint8_t>((rgb >> 16) & 0xff),
            static_cast<std::uint8_t>((rgb >> 8) & 0xff), static_cast<std::uint8_t>(rgb & 0xff)};
  }
  constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

  // Only declared here, because the type is still incomplete inside its own body and cannot yet
  // have constexpr members of itself.
  static const Color3B kWhite, kBlack, kRed, kGreen, kBlue, kYellow, kGray;
};

// inline lets several source files include these definitions without clashing at link time, and
// constexpr sets them at compile time, before any static initialiser could read them.
inline constexpr Color3B Color3B::kWhite{255, 255, 255};
inline constexpr Color3B Color3B::kBlack{0, 0, 0};
inline constexpr Color3B Color3B::kRed{255, 0, 0};
inline constexpr Color3B Color3B::kGreen{0, 255, 0};
inline constexpr Color3B Color3B::kBlue{0, 0, 255};
inline constexpr Color3B Color3B::kYellow{255, 255, 0};
inline constexpr Color3B Color3B::kGray{166, 166, 166};

struct Color4B {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;

  constexpr Color4B() = default;
  constexpr Color4B(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
      : r(red), g(green), b(blue), a(alpha) {}
  constexpr Color4B(const Color3B& c, std::uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
  // Alpha counts too, so two colours that differ only in transparency are unequal.
  constexpr bool operator==(const Color4B& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
};

}  // namespace scene
