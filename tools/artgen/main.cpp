// main.cpp: artgen's command line and the catalogue of every picture the game can ask for.
//
//   artgen --scale 1 --out build/resources/768x1024
//   artgen --scale 2 --out build/resources/1536x2048
//
// All sizes below are design units of the 768 x 1024 design (scale 1); scale 2 doubles every
// pixel count. Pictures that differ between the board styles go to both wood/ and othello/;
// everything else goes to the resolution folder itself.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "tools/artgen/Boards.h"
#include "tools/artgen/Canvas.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Mockup.h"
#include "tools/artgen/Pieces.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/Widgets.h"

using namespace artgen;

namespace {

// Draws the whole picture set in one run: main parses the arguments, builds one Output for a
// folder and a scale, and hands it to the group functions in turn. A group function names a
// picture, gives its size in design units and passes a callback that draws it; sheets instead
// gives frames to writeSheet. Many callbacks capture locals by reference, so they must run before
// those locals go out of scope. The contact sheet and mockup modes return from main before an
// Output exists.
constexpr double kPi = 3.14159265358979323846;
// The order here only decides the order of writing. File names come from pieceName, so they do not
// depend on an entry's position.
const PieceKind kKinds[] = {PieceKind::Pawn, PieceKind::Knight, PieceKind::Bishop,
                            PieceKind::Rook, PieceKind::Queen,  PieceKind::King};

// Writes 4 sets x 2 sides x 6 kinds = 48 pictures. Sets "2D" and "A" share the Flat look, so a
// change to that look shows up under both prefixes.
void pieces(Output& out) {
  struct Set {
    const char* prefix;
    PieceLook look;
  };
  const Set sets[] = {{"2D", PieceLook::Flat},
                      {"3D", PieceLook::Shaded},
                      {"A", PieceLook::Flat},
                      {"B", PieceLook::SkinB}};
  for (const auto& set : sets) {
    for (int black = 0; black < 2; ++black) {
      for (PieceKind kind : kKinds) {
        // The prefix is wrapped in std::string first because two plain character pointers cannot
        // be joined with +. The side is part of the name, giving for example "3D_black_" followed
        // by the piece name.
        const std::string name =
            std::string(set.prefix) + (black ? "_black_" : "_white_") + pieceName(kind) + ".png";
        out.picture(name, kSquare, kSquare,
                    [&](cairo_t* cr) { drawPiece(cr, kind, black, set.look, kSquare); });
      }
    }
  }
}

void boards(Output& out) {
  // Both Felt entries come out as the same drawing under two names: in othello/ the A and B boards
  // do not differ, while in wood/ each skin has its own style.
  auto board = [&](const std::string& name, BoardStyle style) {
    out.picture(name, kBoardSize, kBoardSize, [&](cairo_t* cr) { drawBoard(cr, style); });
  };
  board("wood/A_chessboard.png", BoardStyle::Wood);
  board("othello/A_chessboard.png", BoardStyle::Felt);
  board("wood/B_chessboard.png", BoardStyle::SkinB);
  board("othello/B_chessboard.png", BoardStyle::Felt);
}

// Felt is drawn for both othello/bg.png and bg_android.jpg, and Parchment for both wood/bg.png and
// A_bg.png. Editing one of those backdrops therefore changes two files. Full-height pictures use w
// x h; the overlay, the banner and the logo have their own smaller sizes.
void backgrounds(Output& out) {
  const double w = 768, h = 1024;
  out.picture("wood/bg.png", w, h,
              [&](cairo_t* cr) { drawBackdrop(cr, Backdrop::Parchment, w, h); });
  out.picture("othello/bg.png", w, h, [&](cairo_t* cr) { drawBackdrop(cr, Backdrop::Felt, w, h); });
  out.picture("bg_android.jpg", w, h, [&](cairo_t* cr) { drawBackdrop(cr, Backdrop::Felt, w, h); });
  out.picture("A_bg.png", w, h, [&](cairo_t* cr) { drawBackdrop(cr, Backdrop::Parchment, w, h); });
  out.picture("B_bg.png", w, h, [&](cairo_t* cr) { drawBackdrop(cr, Backdrop::Navy, w, h); });
  out.picture("B_bg_overlay.png", w, 160, [&](cairo_t* cr) { drawOverlay(cr, w, 160); });
  out.picture("banner_bg.png", w, 48, [&](cairo_t* cr) { drawBanner(cr, w, 48); });
  out.picture("launchscreen_quillfern.png", w, h, [&](cairo_t* cr) { drawSplash(cr, w, h); });
  out.picture("c_quillfern_logo.png", 320, 120, [&](cairo_t* cr) { drawMakerLogo(cr, 320, 120); });
}

// A two-state button picture pair: name_0.png (normal) and name_1.png (pressed).
void buttonPair(Output& out, const Skin& skin, const std::string& name, double w, double h,
                Icon icon = Icon::None, Segment seg = Segment::Whole, double iconSize = 0) {
  // The loop counter doubles as the pressed flag and picks the suffix, so both states get the same
  // size, icon and segment and can replace each other without a shift in layout.
  for (int pressed = 0; pressed < 2; ++pressed) {
    out.picture(name + (pressed ? "_1.png" : "_0.png"), w, h,
                [&](cairo_t* cr) { drawButton(cr, skin, w, h, pressed, icon, seg, iconSize); });
  }
}

// The defaults suit free-standing windows. Strips that run edge to edge pass 0 for both radius and
// margin, and small frames pass reduced values.
void panel(Output& out, const Skin& skin, const std::string& name, double w, double h,
           double radius = 22, double margin = 10) {
  out.picture(name, w, h, [&](cairo_t* cr) { drawPanel(cr, skin, w, h, radius, margin); });
}

// The square marker for a hint's target (a gold ring with corner ticks) or a confirmed move.
void marker(cairo_t* cr, double s, bool ok) {
  const Colour c = ok ? Colour::hex(0x3F7550) : Colour::hex(0xD9A62E);
  cairo_set_line_width(cr, 4);
  // The inset of 4 leaves room for the stroke: half of its 4 units falls outside the path, so the
  // outer edge lies 2 units inside the picture.
  roundedRect(cr, 4, 4, s - 8, s - 8, 8);
  setColour(cr, c.withAlpha(0.25));
  // The path is kept for the outline. Stroking after filling puts the opaque line on top of the
  // translucent fill instead of under it.
  cairo_fill_preserve(cr);
  setColour(cr, c);
  cairo_stroke(cr);
  // The stroke above cleared the path. Without that, cairo_arc would draw a joining line from the
  // old current point to the start of the circle.
  cairo_arc(cr, s / 2, s / 2, s * 0.18, 0, 2 * kPi);
  setColour(cr, c.withAlpha(0.9));
  cairo_fill(cr);
}

// The outer edge reaches 0.38 + 0.05 = 0.43 of the side from the centre, which for a 24 unit
// picture is 10.3 of the 12 units available. When not full, the centre stays transparent and only
// the ring is drawn.
void movemark(cairo_t* cr, double s, bool full, const Colour& c) {
  cairo_arc(cr, s / 2, s / 2, s * 0.38, 0, 2 * kPi);
  if (full) {
    setColour(cr, c);
    cairo_fill_preserve(cr);
  }
  setColour(cr, c.mix(Colour{0, 0, 0, 1}, 0.3));
  cairo_set_line_width(cr, s * 0.1);
  cairo_stroke(cr);
}

// Runs once for each skin. The skin's letter starts the file names, which keeps the two runs from
// overwriting each other; names written out with a literal "A_" must stay inside the branch for
// that skin.
void skinElements(Output& out, const Skin& skin) {
  const std::string p(1, skin.letter);
  panel(out, skin, p + "_window_1.png", 700, 500);
  panel(out, skin, p + "_window_2.png", 768, 140, 0, 0);
  panel(out, skin, p + "_header.png", 768, 100, 0, 0);
  panel(out, skin, p + "_popup_bg.png", 480, 380);
  panel(out, skin, p + "_popupsmall_bg.png", 420, 300);
  if (skin.letter == 'A') {
    panel(out, skin, "A_number_tile.png", 120, 90, 14, 4);
    out.picture("A_piece_shadow.png", kSquare, kSquare, [](cairo_t* cr) {
      cairo_save(cr);
      // The translation comes before the scaling so that only the shape is flattened, not its
      // position. The circle of radius 0.38 becomes an ellipse 0.095 high on each side of its
      // centre, and its lowest point is at 0.88 + 0.095 = 0.975 of the square, still inside the
      // picture.
      cairo_translate(cr, kSquare / 2, kSquare * 0.88);
      cairo_scale(cr, 1, 0.25);
      cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, kSquare * 0.38);
      // Opacity falls to zero at the same radius as the arc below, so the shadow has no visible
      // edge. Changing one radius means changing the other.
      addStop(g, 0, Colour{0, 0, 0, 0.5});
      addStop(g, 1, Colour{0, 0, 0, 0});
      cairo_set_source(cr, g);
      cairo_arc(cr, 0, 0, kSquare * 0.38, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      cairo_restore(cr);
    });
  }
  out.picture(p + "_marker_move.png", kSquare, kSquare,
              [](cairo_t* cr) { marker(cr, kSquare, false); });
  out.picture(p + "_marker_ok.png", kSquare, kSquare,
              [](cairo_t* cr) { marker(cr, kSquare, true); });
  for (int on = 0; on < 2; ++on) {
    out.picture(p + (on ? "_switch_on.png" : "_switch_off.png"), 120, 50, [&](cairo_t* cr) {
      // A radius of 22 is half the height of 44, which turns the ends into half circles centred at
      // x = 25 and x = 117 - 22 = 95.
      roundedRect(cr, 3, 3, 114, 44, 22);
      setColour(cr, on ? skin.accent : skin.buttonBottom);
      cairo_fill_preserve(cr);
      setColour(cr, skin.buttonRim);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      // The thumb sits on the centre of one of the round ends. With radius 18 against the track's
      // 22 it keeps a gap of 4 units all round.
      cairo_arc(cr, on ? 95 : 25, 25, 18, 0, 2 * kPi);
      setColour(cr, skin.panelTop);
      cairo_fill(cr);
    });
  }
  out.picture(p + "_icon_locked.png", 48, 56, [&](cairo_t* cr) {
    // The icon is drawn at size 56 in a picture only 48 wide, so it is moved by (48 - 56) / 2 = -4
    // to stay centred.
    cairo_translate(cr, -4, 0);
    drawIcon(cr, Icon::Lock, 56, skin.buttonBottom);
  });
  // The variation wheel: background, a 5 degree sliver and one segment per wheel size.
  const double ws = 220;
  out.picture(p + "_wheel_bg.png", ws, ws, [&](cairo_t* cr) { drawWheelBackground(cr, skin, ws); });
  for (int solved = 0; solved < 2; ++solved) {
    // The suffixes are not the loop values: solved is _1 and open is _2, unlike the _0 and _1 of
    // the buttons.
    const char* state = solved ? "_1.png" : "_2.png";
    out.picture(p + "_wheel_5deg" + state, ws, ws,
                [&](cairo_t* cr) { drawWheelSegment(cr, skin, ws, 5, solved); });
    // Sizes 2 to 20 give 19 segments for each state. The angle is the full circle shared out, for
    // example 360 / 8 = 45 degrees.
    for (int n = 2; n <= 20; ++n) {
      // With seven segments the game steps by 51.5 degrees; 51.4 keeps the last gap visible.
      const double degrees = n == 7 ? 51.4 : 360.0 / n;
      out.picture(p + "_wheel_" + std::to_string(n) + state, ws, ws,
                  [&](cairo_t* cr) { drawWheelSegment(cr, skin, ws, degrees, solved); });
    }
  }
  for (const char* side : {"_l_0.png", "_r_0.png"}) {
    // Character 1 of the suffix, after the underscore, tells left from right. The suffix already
    // ends in _0.png and drawButton is called directly, as this control gets no pressed picture
    // here.
    const Segment seg = side[1] == 'l' ? Segment::Left : Segment::Right;
    out.picture(p + "_bmenu_switch" + side, 230, 80,
                [&](cairo_t* cr) { drawButton(cr, skin, 230, 80, false, Icon::None, seg); });
  }
  buttonPair(out, skin, p + "_button_menu", 120, 90, Icon::Menu);
  buttonPair(out, skin, p + "_button_levels", 120, 90, Icon::Levels);
  buttonPair(out, skin, p + "_button_hint", 120, 90, Icon::Hint);
  buttonPair(out, skin, p + "_button_undo", 120, 90, Icon::Undo);
  // The segment has to be spelled out, although it is the default, because the icon size comes
  // after it in the parameter list.
  buttonPair(out, skin, p + "_button_coin", 80, 80, Icon::Coin, Segment::Whole, 52);
  buttonPair(out, skin, p + "_button_reset", 120, 90, Icon::Reset);
  buttonPair(out, skin, p + "_popup_button1", 200, 64);
  buttonPair(out, skin, p + "_popup_button2", 200, 64);
  buttonPair(out, skin, p + "_arrow", 64, 64, Icon::Forward);
  buttonPair(out, skin, p + "_arrow_back", 64, 64, Icon::Back);
  for (int i = 1; i <= 5; ++i) buttonPair(out, skin, p + "_bmenu" + std::to_string(i), 460, 100);
  buttonPair(out, skin, p + "_bmenu_fb", 80, 80, Icon::Share);
  buttonPair(out, skin, p + "_tributton_left", 240, 70, Icon::None, Segment::Left);
  buttonPair(out, skin, p + "_tributton_center", 240, 70, Icon::None, Segment::Centre);
  buttonPair(out, skin, p + "_tributton_right", 240, 70, Icon::None, Segment::Right);
  buttonPair(out, skin, p + "_btriple_left", 240, 70, Icon::None, Segment::Left);
  buttonPair(out, skin, p + "_btriple_center", 240, 70, Icon::None, Segment::Centre);
  buttonPair(out, skin, p + "_btriple_right", 240, 70, Icon::None, Segment::Right);
  buttonPair(out, skin, p + "_doublebutton_left", 300, 70, Icon::None, Segment::Left);
  buttonPair(out, skin, p + "_doublebutton_right", 300, 70, Icon::None, Segment::Right);
  buttonPair(out, skin, p + "_bdouble_left", 300, 70, Icon::None, Segment::Left);
  buttonPair(out, skin, p + "_bdouble_right", 300, 70, Icon::None, Segment::Right);
  out.picture(p + "_star_full.png", 80, 80, [](cairo_t* cr) { drawStar(cr, 80, true); });
  out.picture(p + "_star_empty.png", 80, 80, [](cairo_t* cr) { drawStar(cr, 80, false); });
  out.picture(p + "_marker_new.png", 40, 40, [&](cairo_t* cr) {
    starPath(cr, 20, 21, 18, 11, 8);
    setColour(cr, skin.accent);
    cairo_fill_preserve(cr);
    setColour(cr, skin.panelTop);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
  for (int full = 0; full < 2; ++full) {
    out.picture(p + (full ? "_movemarker_full.png" : "_movemarker_empty.png"), 24, 24,
                [&](cairo_t* cr) { movemark(cr, 24, full, skin.accent); });
  }
}

// Pictures without a skin letter in their name. Where they need a skin they take skin A, so a
// change to that skin's colours reaches these files too.
void common(Output& out) {
  const Skin& a = skinA();
  buttonPair(out, a, "c_button", 200, 64);
  buttonPair(out, a, "c_button_close", 56, 56, Icon::Close);
  buttonPair(out, a, "button_default", 200, 64);
  buttonPair(out, a, "button_menu", 120, 90, Icon::Menu);
  buttonPair(out, a, "button_hint", 120, 90, Icon::Hint);
  buttonPair(out, a, "button_undo", 120, 90, Icon::Undo);
  buttonPair(out, a, "button_language", 220, 70);
  panel(out, a, "c_window1.png", 600, 420);
  // One window for each height, in steps of 120: 120, 240 and 360 units. The width and the corners
  // stay the same.
  for (int i = 1; i <= 3; ++i)
    panel(out, a, "c_window2_" + std::to_string(i) + ".png", 600, 120.0 * i);
  panel(out, a, "popup.png", 480, 380);
  panel(out, a, "popup_big.png", 560, 720);
  // Tall enough for the title, the score row, the wheel (centred at 0.58 of the height) and
  // three stacked buttons under it; at the game's scale of 1.2 it just fits the board.
  out.picture("popup_success.png", 480, 560, [&](cairo_t* cr) {
    drawPanel(cr, a, 480, 560, 22, 10);
    // The gradient runs from x = 90 to 390, exactly the extent of the 300 wide line below, so the
    // line is transparent at both ends and solid in the middle.
    cairo_pattern_t* g = cairo_pattern_create_linear(90, 0, 390, 0);
    addStop(g, 0, Colour::hex(0xB08A3A, 0));
    addStop(g, 0.5, Colour::hex(0xB08A3A, 1));
    addStop(g, 1, Colour::hex(0xB08A3A, 0));
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 90, 95, 300, 1.5);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The star is placed on the line's midpoint: 480 / 2 = 240 across and 95 + 1.5 / 2 = 95.75
    // down. It has to move along with the line.
    starPath(cr, 240, 95.75, 6, 2.5, 4);
    setColour(cr, Colour::hex(0xB08A3A));
    cairo_fill(cr);
  });
  panel(out, a, "frame_ingame.png", 528, 90, 14, 3);
  panel(out, a, "frame_settings.png", 700, 110, 16, 4);
  out.picture("icon_level_number.png", 120, 90, [&](cairo_t* cr) {
    drawPanel(cr, a, 120, 90, 14, 3);
    // Dark band for the light "No." caption; the number goes on the cream below.
    cairo_save(cr);
    // This outline repeats the panel's margin of 3 and radius of 14. Clipping to it rounds the
    // band's upper corners; a plain rectangle would spill over the curve of the panel.
    roundedRect(cr, 3, 3, 114, 84, 14);
    cairo_clip(cr);
    // The 0.72 is measured from the bottom, so the caption's centre is 0.28 x 90 = 25.2 units from
    // the top, within the band's range of 3 to 40.
    cairo_rectangle(cr, 3, 3, 114, 37);  // the caption is centred at 0.72 of the height
    setColour(cr, Colour::hex(0x182636));
    cairo_fill(cr);
    cairo_restore(cr);
  });
  out.picture("separator.png", 4, 64, [](cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 64);
    addStop(g, 0, Colour::hex(0xB08A3A, 0));
    addStop(g, 0.5, Colour::hex(0xB08A3A, 1));
    addStop(g, 1, Colour::hex(0xB08A3A, 0));
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 1, 0, 2, 64);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  });
  // Shared by both separators. The gradient follows the width given, so the line fades over the
  // outer 15 percent at each end, about 115 units for a width of 768.
  auto rule = [](cairo_t* cr, double w, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    addStop(g, 0, Colour::hex(0xB08A3A, 0));
    addStop(g, 0.15, Colour::hex(0xB08A3A, 1));
    addStop(g, 0.85, Colour::hex(0xB08A3A, 1));
    addStop(g, 1, Colour::hex(0xB08A3A, 0));
    cairo_set_source(cr, g);
    // Two units thick about the middle height; for a height of 8 the line covers 3 to 5. The star
    // is then painted over its centre.
    cairo_rectangle(cr, 0, h / 2 - 1, w, 2);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    starPath(cr, w / 2, h / 2, h / 2, h / 5, 4);
    setColour(cr, Colour::hex(0xB08A3A));
    cairo_fill(cr);
  };
  out.picture("line.png", 768, 8, [&](cairo_t* cr) { rule(cr, 768, 8); });
  out.picture("popup_separator.png", 400, 10, [&](cairo_t* cr) { rule(cr, 400, 10); });
  out.picture("blank.png", 8, 8, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  });

  for (int k = 0; k < 3; ++k) {
    // The cast relies on the order Open, Solved, Locked in TileKind, and the names below follow
    // the same order. Reordering the enum without the names would put the wrong drawing in each
    // moved file.
    const TileKind kind = static_cast<TileKind>(k);
    const char* names[] = {"icon_level.png", "icon_level_solved.png", "icon_level_locked.png"};
    out.picture(names[k], 180, 180, [&](cairo_t* cr) { drawTile(cr, kind, 180); });
  }
  out.picture("icon_level_mask.png", 180, 180, [](cairo_t* cr) { drawTileMask(cr, 180); });
  out.picture("icon_lock.png", 56, 68, [](cairo_t* cr) {
    // The size 60 icon is centred across the 56 wide picture by (56 - 60) / 2 = -2, and the shadow
    // starts 4 units down.
    cairo_translate(cr, -2, 4);
    drawIcon(cr, Icon::Lock, 60, Colour::hex(0x000000, 0.35));
    // Translations add up, so the gold lock ends at (-2, 1), three units above its shadow. It is
    // drawn second to cover most of it.
    cairo_translate(cr, 0, -3);
    drawIcon(cr, Icon::Lock, 60, Colour::hex(0xE2B53E));
  });
  out.picture("icon_die.png", 64, 64,
              [](cairo_t* cr) { drawIcon(cr, Icon::Die, 64, Colour::hex(0x3E2312)); });
  out.picture("icon_coin_mini.png", 40, 40, [](cairo_t* cr) { drawCoin(cr, 40); });
  for (int full = 0; full < 2; ++full) {
    out.picture(full ? "icon_move_full.png" : "icon_move_empty.png", 24, 24,
                [&](cairo_t* cr) { movemark(cr, 24, full, Colour::hex(0x3F7550)); });
    out.picture(full ? "star_full.png" : "star_empty.png", 64, 64,
                [&](cairo_t* cr) { drawStar(cr, 64, full); });
    out.picture(full ? "star_mini_full.png" : "star_mini_empty.png", 30, 30,
                [&](cairo_t* cr) { drawStar(cr, 30, full); });
  }
  for (int step = 1; step <= 2; ++step) {
    // One or two lit bulbs: how far the hint goes.
    out.picture("hint_step" + std::to_string(step) + ".png", 96, 96, [&](cairo_t* cr) {
      cairo_arc(cr, 48, 48, 44, 0, 2 * kPi);
      setColour(cr, Colour::hex(0x3E2312));
      cairo_fill_preserve(cr);
      setColour(cr, Colour::hex(0xD9B660));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        // Two icons of size 40 at x = 12 and x = 44 span 12 to 84, which is centred on 48. The
        // save and restore around each keep the second offset from adding to the first.
        cairo_translate(cr, i == 0 ? 12 : 44, 24);
        // For step 1 only the left bulb passes i < step and is lit; for step 2 both are.
        drawIcon(cr, Icon::Hint, 40, i < step ? Colour::hex(0xFFE08A) : Colour::hex(0x8C6A3A));
        cairo_restore(cr);
      }
    });
  }
  out.picture("checkbox_frame.png", 48, 48, [](cairo_t* cr) {
    roundedRect(cr, 4, 4, 40, 40, 8);
    setColour(cr, Colour::hex(0xFBF3DE));
    cairo_fill_preserve(cr);
    setColour(cr, Colour::hex(0x8C6A22));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  out.picture("checkbox_tick.png", 48, 48,
              [](cairo_t* cr) { drawIcon(cr, Icon::Tick, 48, Colour::hex(0x3F7550)); });
  // The settings switch: mask, on side, off side and thumb, all one height.
  out.picture("slider_bg.png", 150, 50, [](cairo_t* cr) {
    roundedRect(cr, 0, 0, 150, 50, 25);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  });
  for (int on = 0; on < 2; ++on) {
    out.picture(on ? "slider_bg_left.png" : "slider_bg_right.png", 150, 50, [&](cairo_t* cr) {
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 50);
      addStop(g, 0, on ? Colour::hex(0x4F8A5E) : Colour::hex(0x6B4A32));
      addStop(g, 1, on ? Colour::hex(0x2E5E3C) : Colour::hex(0x3E2312));
      // The same outline as slider_bg.png, which keeps each side aligned with the mask. The path
      // is kept after the fill for the gold border.
      roundedRect(cr, 0, 0, 150, 50, 25);
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
      setColour(cr, Colour::hex(0xD9B660));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    });
  }
  out.picture("slider_handle.png", 50, 50, [](cairo_t* cr) {
    // The shadow disc is one unit larger than the thumb and centred two units lower, so it shows
    // mainly as a rim along the bottom edge.
    cairo_arc(cr, 25, 26, 21, 0, 2 * kPi);
    setColour(cr, Colour{0, 0, 0, 0.3});
    cairo_fill(cr);
    // The inner circle is off centre towards the upper left, which puts the highlight there and
    // makes the disc look domed.
    cairo_pattern_t* g = cairo_pattern_create_radial(20, 18, 2, 25, 25, 22);
    addStop(g, 0, Colour::hex(0xFFF8E4));
    addStop(g, 1, Colour::hex(0xD8C089));
    cairo_arc(cr, 25, 24, 20, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, Colour::hex(0x8C6A22));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
  for (int show = 0; show < 2; ++show) {
    out.picture(show ? "showButton.png" : "hideButton.png", 56, 40, [&](cairo_t* cr) {
      drawButton(cr, a, 56, 40, false, show ? Icon::Up : Icon::Down, Segment::Whole, 26);
    });
  }
}

void badges(Output& out) {
  struct Badge {
    const char* name;
    const char* caption;
    Icon icon;
  };
  const Badge list[] = {
      {"badge_00_locked.png", "", Icon::Lock},         {"badge_01_firstlevel.png", "1", Icon::None},
      {"badge_02_firstlevelfull.png", "", Icon::Star}, {"badge_03_5p.png", "5", Icon::None},
      {"badge_04_10p.png", "10", Icon::None},          {"badge_05_50p.png", "50", Icon::None},
      {"badge_06_100p.png", "100", Icon::None},        {"badge_07_250p.png", "200", Icon::None},
      {"badge_08_stars.png", "", Icon::Star},          {"badge_09_week.png", "7", Icon::None},
      {"badge_09_month.png", "30", Icon::None}};
  int index = 0;
  for (const auto& b : list) {
    // The row's position goes to drawBadge as its index, with the locked badge as 0. Inserting or
    // moving a row therefore changes the index of the rows after it, so new badges are best added
    // at the end.
    const int i = index++;
    out.picture(b.name, 100, 100, [&](cairo_t* cr) { drawBadge(cr, 100, i, b.caption, b.icon); });
  }
}

void sheets(Output& out) {
  writeSheet(out, "quillfern_games_logo",
             {{"quillfern_logo.png", 320, 120, [](cairo_t* cr) { drawMakerLogo(cr, 320, 120); }}},
             1);
  writeSheet(out, "finchwell_main_logo",
             {{"finchwell_logo.png", 320, 120, [](cairo_t* cr) { drawStudioLogo(cr, 320, 120); }}},
             1);
  // The busy indicator: twelve spokes; frame k has spoke k brightest and a fading tail.
  std::vector<Frame> frames;
  for (int k = 1; k <= 12; ++k) {
    // k is captured by value because the frames are stored and drawn only when writeSheet gets
    // them, after this loop has ended. A reference would be dangling by then.
    frames.push_back(
        {"ccactivityindicator_" + std::to_string(k) + ".gif", 37, 37, [k](cairo_t* cr) {
           cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
           cairo_set_line_width(cr, 3.4);
           for (int i = 0; i < 12; ++i) {
             // Counts how many steps ago the spoke was the brightest; adding 12 keeps the value
             // from going negative. In frame 1, spoke 0 has age 0 and full opacity, spoke 11 has
             // age 1 and 0.93, and spoke 1 has age 11 and 0.23.
             const int age = (k - 1 - i + 12) % 12;
             // Spokes are 30 degrees apart. Subtracting a quarter turn puts spoke 0 at twelve
             // o'clock, and as y grows downwards, higher numbers go clockwise.
             const double a = i * kPi / 6 - kPi / 2;
             cairo_move_to(cr, 18.5 + 8 * std::cos(a), 18.5 + 8 * std::sin(a));
             cairo_line_to(cr, 18.5 + 15 * std::cos(a), 18.5 + 15 * std::sin(a));
             setColour(cr, Colour::hex(0xD9B660, 1.0 - age * 0.07));
             cairo_stroke(cr);
           }
         }});
  }
  writeSheet(out, "ccactivityindicator", frames, 4);
}

// A review aid: the given PNGs side by side, each fitted into a 160 px cell on a grey
// chequer that shows their transparency.
int contactSheet(const std::string& outPath, const std::vector<std::string>& inputs) {
  const int cell = 160, perRow = 8;
  // Rounds up so that a partly filled last row gets its space: 9 pictures give (9 + 7) / 8 = 2
  // rows.
  const int rows = static_cast<int>((inputs.size() + perRow - 1) / perRow);
  cairo_surface_t* sheet =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cell * perRow, cell * rows);
  cairo_t* cr = cairo_create(sheet);
  for (int y = 0; y < cell * rows; y += 16) {
    for (int x = 0; x < cell * perRow; x += 16) {
      const double g = ((x + y) / 16) % 2 ? 0.55 : 0.65;
      cairo_set_source_rgb(cr, g, g, g);
      cairo_rectangle(cr, x, y, 16, 16);
      cairo_fill(cr);
    }
  }
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    cairo_surface_t* img = cairo_image_surface_create_from_png(inputs[i].c_str());
    // Cairo reports a failed load through the status of a surface object, not a null pointer, so
    // that object is released as well. Positions come from i, so a skipped picture leaves its cell
    // empty and the others stay in place.
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "artgen: cannot read %s\n", inputs[i].c_str());
      cairo_surface_destroy(img);
      continue;
    }
    const double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    // Large pictures shrink until the longer side is 152, leaving 4 units free at each end; small
    // ones are never enlarged. A 768 x 1024 picture gets k = 152 / 1024, about 0.148, and comes
    // out 114 x 152.
    const double k = std::min(1.0, (cell - 8) / std::max(w, h));
    cairo_save(cr);
    // Cell origin plus half of the space left over. The scaled size w * k is used because this
    // translation happens before the scaling.
    cairo_translate(cr, (i % perRow) * cell + (cell - w * k) / 2,
                    (i / perRow) * cell + (cell - h * k) / 2);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(img);
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(sheet, outPath.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(sheet);
  return ok ? 0 : 1;
}

int usage() {
  std::fprintf(stderr,
               "usage: artgen --scale 1|2 --out FOLDER\n"
               "       artgen --contact-sheet OUT.png PICTURE.png...\n"
               "       artgen --mockup OUT.png RESOLUTION_FOLDER SCALE 2D|3D [popup]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--contact-sheet") == 0) {
    return contactSheet(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  }
  if (argc >= 6 && std::strcmp(argv[1], "--mockup") == 0) {
    // The output path comes first on the command line but last in this call. The popup is switched
    // on by the presence of a further argument; its text is not compared.
    return writeMockup(argv[3], std::atof(argv[4]), argv[5], argc > 6, argv[2]);
  }
  double scale = 0;
  std::string folder;
  // Options are read as name and value pairs in either order, and a repeated option keeps its last
  // value.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--scale") == 0) {
      scale = std::atof(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--out") == 0) {
      folder = argv[i + 1];
    } else {
      return usage();
    }
  }
  // Zero and the empty string mark options that were not given. atof yields 0 for text that is not
  // a number, so such a scale ends here too.
  if (scale <= 0 || folder.empty()) return usage();
  const auto start = std::chrono::steady_clock::now();
  try {
    Output out(folder, scale);
    pieces(out);
    boards(out);
    backgrounds(out);
    skinElements(out, skinA());
    skinElements(out, skinB());
    common(out);
    badges(out);
    sheets(out);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("artgen: %d pictures at scale %g in %.2f s\n", out.count(), scale, seconds);
    // Drop cairo's and fontconfig's caches so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
