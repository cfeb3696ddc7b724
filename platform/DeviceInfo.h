// DeviceInfo.h: facts about the device the game reads: language, dots per inch, frame size.
#pragma once

#include <string_view>

namespace platform {

// Language numbers as the game counts them: 0 English, 1 Chinese, 2 French, 3 Italian,
// 4 German, 5 Spanish, 6 Russian, 7 Korean, 8 Japanese, 9 Hungarian, 10 Portuguese, 11 Arabic,
// 12 Polish. A language outside that list counts as English (0).
//
// From a POSIX locale name such as "de_DE.UTF-8", "pt_BR", "ko" or "C" (only the language part
// before '_', '.', '@' or '-' matters, in any case).
int languageFromLocale(std::string_view locale);

// The device language: the locale of LC_ALL, else LC_MESSAGES, else LANG (the first one set and
// not empty, as POSIX orders them for messages), through languageFromLocale.
int deviceLanguage();

struct FrameSize {
  int width = 0;  // pixels
  int height = 0;
  bool operator==(const FrameSize&) const = default;
};

// Dots per inch of the display, 160 (the common phone baseline) until the backend measures it.
float dotsPerInch();
void setDotsPerInch(float dpi);

// The drawing surface's size in pixels, 720 x 1280 (portrait) until the backend sets it; the
// backend updates it when the window changes size. Any thread.
FrameSize frameSize();
void setFrameSize(FrameSize size);

// Drawing pixels per window coordinate (2 on a display scaled to 200 %), 1 until the backend
// measures it. Any thread.
float displayScale();
void setDisplayScale(float scale);

}  // namespace platform
