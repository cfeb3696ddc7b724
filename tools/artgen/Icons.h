// Icons.h: the small line-art symbols drawn on buttons, tiles and pop-ups.
#pragma once

#include <cairo.h>

#include "tools/artgen/Canvas.h"

namespace artgen {

// Every icon fills the square (0, 0, s, s) of the current user space in one colour, with the
// same stroke weight (s / 11), so icons on neighbouring buttons look like one family.
enum class Icon {
  None,
  Menu,
  Levels,
  Hint,
  Undo,
  Coin,
  Reset,
  Forward,
  Back,
  Close,
  Down,
  Up,
  Share,
  Die,
  Lock,
  Tick,
  Star,
  Play,
  Trophy,
  Gear,
  Info,
  Globe
};

void drawIcon(cairo_t* cr, Icon icon, double s, const Colour& c);

// A gold coin with a rim and an embossed star, in the square (0, 0, s, s).
void drawCoin(cairo_t* cr, double s);

// A five-pointed star in the square (0, 0, s, s): gold when full, an engraved hollow when not.
void drawStar(cairo_t* cr, double s, bool full);

}  // namespace artgen
