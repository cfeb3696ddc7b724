// Widgets.h: panels, buttons, tiles, the variation wheel and badges in the two skins' colours.
#pragma once

#include <cairo.h>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Icons.h"

namespace artgen {

// The colours of one skin. A is cream parchment and gold on walnut; B is navy and silver.
// Texts the game draws on these pictures use its dark colour (0x182636) on panels and its
// light colours on buttons, so panels stay light and buttons dark in both skins.
struct Skin {
  char letter;
  Colour panelTop, panelBottom, rim, rimInner;
  Colour buttonTop, buttonBottom, buttonRim, icon;
  Colour accent;
};

const Skin& skinA();
const Skin& skinB();

// A framed panel filling (0, 0, w, h) with a shadow margin of 'margin' on each side.
void drawPanel(cairo_t* cr, const Skin& skin, double w, double h, double radius, double margin);

// Which corners of a button are rounded: segmented bars round only their outer ends.
enum class Segment { Whole, Left, Centre, Right };

// A button in (0, 0, w, h). Unpressed it is raised (light from above, shadow below); pressed
// it is sunk two units, darker, with its shadow inside. An icon, when given, is centred.
void drawButton(cairo_t* cr, const Skin& skin, double w, double h, bool pressed,
                Icon icon = Icon::None, Segment segment = Segment::Whole, double iconSize = 0);

// Grid tiles (square, side s): open, solved or locked. The number band sits at the top.
enum class TileKind { Open, Solved, Locked };
void drawTile(cairo_t* cr, TileKind kind, double s);

// The stencil for one hour of the tile clock: a 15 degree wedge from twelve o'clock,
// clockwise, fully opaque inside and fully transparent outside.
void drawTileMask(cairo_t* cr, double s);

// One segment of the variation wheel (square, side s): the ring sector from twelve o'clock
// clockwise over 'degrees', solved (bright) or open (dim). The wheel's background too.
void drawWheelSegment(cairo_t* cr, const Skin& skin, double s, double degrees, bool solved);
void drawWheelBackground(cairo_t* cr, const Skin& skin, double s);

// Achievement badges (square, side s). 'caption' is the short figure on the ribbon, empty
// for the locked badge.
void drawBadge(cairo_t* cr, double s, int index, const char* caption, Icon icon);

}  // namespace artgen
