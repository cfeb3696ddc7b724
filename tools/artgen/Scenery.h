// Scenery.h: full-screen backgrounds, the bottom banner, the maker's logos and the splash.
#pragma once

#include <cairo.h>

namespace artgen {

enum class Backdrop { Parchment, Felt, Navy };

// A background of w x h design units; light enough for the dark design colour to be read on it
// (Parchment, Felt), or dark for the B skin's white texts (Navy).
void drawBackdrop(cairo_t* cr, Backdrop kind, double w, double h);
void drawBanner(cairo_t* cr, double w, double h);      // walnut strip with a gold edge
void drawOverlay(cairo_t* cr, double w, double h);     // the B skin's top ornament
void drawMakerLogo(cairo_t* cr, double w, double h);   // quill and "QUILLFERN"
void drawStudioLogo(cairo_t* cr, double w, double h);  // finch and "FINCHWELL"
void drawSplash(cairo_t* cr, double w, double h);

}  // namespace artgen
