// SdlText.cpp: UTF-8 decoding, font runs, line breaking and composing the lines.
#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "scene/FileUtils.h"
#include "scene/Label.h"

namespace platform {

namespace {

// Turns a request's text into one SDL surface in four passes: decode the UTF-8, cut the code
// points into lines of single-font runs, measure, then draw run by run. Faces come from a cache
// with one entry per path, and a face is set to a new size in place, so the size in force is the
// one last asked for through font(). The render pass asks for all its faces at one size before
// measuring or drawing with them. The second and third choice of face are opened on demand while
// lines are being built, and the metrics step then looks at which ones were really used.
const char* const kFallbackFont = "fonts/fallback.ttc";

// Decodes UTF-8; a malformed byte becomes U+FFFD so a bad string still renders.
std::vector<char32_t> decodeUtf8(const std::string& text) {
  // On a malformed sequence only the first byte is replaced and decoding resumes at the next one,
  // so a valid character right behind it survives. A three-byte sequence cut after two bytes at
  // the end of the text gives two U+FFFD: one for the lead, one for the stray continuation byte.
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes that the lead byte announces; -1 marks a byte that cannot
    // start a character, such as a lone continuation byte.
    int extra = c < 0x80             ? 0
                : (c & 0xe0) == 0xc0 ? 1
                : (c & 0xf0) == 0xe0 ? 2
                : (c & 0xf8) == 0xf0 ? 3
                                     : -1;
    if (extra < 0 || i + extra >= text.size()) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    // The mask strips the length bits from the lead. For E2 82 AC, extra is 2 and the mask 0x0f,
    // which leaves 2; the loop makes that 0x82 and then 0x20AC, the euro sign.
    char32_t cp = extra == 0 ? c : (c & (0x7f >> (extra + 1)));
    bool ok = true;
    for (int k = 1; k <= extra && ok; ++k) {
      unsigned char cc = static_cast<unsigned char>(text[i + k]);
      ok = (cc & 0xc0) == 0x80;
      cp = (cp << 6) | (cc & 0x3f);
    }
    if (!ok) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// The reverse of decodeUtf8, needed because runs are stored as the UTF-8 that SDL_ttf measures and
// draws. U+20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

// A null font provides nothing, so callers may pass a face that failed to open.
bool provides(TTF_Font* font, char32_t cp) {
  return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) != 0;
}

struct Run {
  TTF_Font* font;
  std::string text;
};

// A line as runs of one font each.
using Line = std::vector<Run>;

// Empty text and a failed measurement both count as zero width, so neither can force a wrap.
int runWidth(const Run& run) {
  int w = 0, h = 0;
  if (run.text.empty() || TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) != 0) return 0;
  return w;
}

int lineWidth(const Line& line) {
  int total = 0;
  for (const Run& run : line) total += runWidth(run);
  return total;
}

// Extends the last run while the font stays the same and starts a new one when it changes.
// Comparing pointers is enough because font() hands out one face per path.
void appendToLine(Line& line, TTF_Font* font, char32_t cp) {
  if (line.empty() || line.back().font != font) line.push_back({font, ""});
  appendUtf8(line.back().text, cp);
}

}  // namespace

SdlText::SdlText() {
  // When the library cannot be started ready_ stays false, and font() and render() then return
  // null without touching SDL_ttf.
  ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
}

SdlText::~SdlText() {
  for (auto& [path, open] : fonts_) {
    if (open.font) TTF_CloseFont(open.font);
  }
  // TTF_Quit is left to process exit: other SdlText objects may still be using the library.
}

std::string SdlText::systemSansFont() {
  // Asked once per process; an empty answer is kept as well.
  static const std::string found = systemFont("sans-serif");
  return found;
}

std::string SdlText::systemFont(const std::string& query) {
  // A private configuration, destroyed after the one question, leaves no fontconfig state
  // behind (nothing for a leak checker to report at exit).
  std::string path;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()));
  if (pattern) {
    // Both substitutions must come before FcFontMatch, which expects a pattern completed with the
    // configuration's rules and the defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        // The file string belongs to the match, so it is copied before the match is destroyed.
        path = reinterpret_cast<const char*>(file);
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return path;
}

TTF_Font* SdlText::font(const std::string& path, int pixelSize) {
  if (path.empty() || !ready_) return nullptr;
  auto it = fonts_.find(path);
  // The key is the path without the size. Index 0 takes the first face when the file is a
  // collection.
  if (it == fonts_.end()) {
    // A failure is remembered too, so it is not retried every label.
    it = fonts_.emplace(path, OpenFont{TTF_OpenFontIndex(path.c_str(), pixelSize, 0), pixelSize})
             .first;
  }
  OpenFont& open = it->second;
  if (open.font && open.size != pixelSize) {
    // On failure open.size keeps the old value, so the next request for this size tries again.
    if (TTF_SetFontSize(open.font, pixelSize) != 0) return nullptr;
    open.size = pixelSize;
  }
  return open.font;
}

SDL_Surface* SdlText::render(const scene::TextRequest& request) {
  if (request.text.empty() || !ready_) return nullptr;
  // Rounds to the nearest whole pixel, at least 1: 12.5 becomes 13 and 0.3 becomes 1.
  int size = std::max(1, static_cast<int>(request.pixelSize + 0.5f));
  TTF_Font* primary = font(request.fontPath, size);
  // The fallback faces (the CJK one is large) are opened only for text the primary lacks, the
  // system's only for text the bundled fallback lacks too (asking fontconfig maps its caches).
  TTF_Font* fallback = nullptr;
  TTF_Font* system = nullptr;
  // Flags separate from the pointers, because a null pointer alone could not tell "not tried yet"
  // from "tried and failed".
  bool fallbackOpen = false, systemOpen = false;
  auto openFallback = [&] {
    if (fallbackOpen) return;
    fallbackOpen = true;
    fallback = font(scene::FileUtils::getInstance()->fullPathForFilename(kFallbackFont), size);
  };
  auto openSystem = [&] {
    if (systemOpen) return;
    systemOpen = true;
    system = font(systemSansFont(), size);
  };
  // Without the requested font the first face that opens becomes the primary, so the metrics below
  // have a font to start from.
  if (!primary) {
    openFallback();
    if (!fallback) openSystem();
    primary = fallback ? fallback : system;
  }
  if (!primary) return nullptr;

  // Picks the face for one code point and may open further faces as a side effect. When no face
  // has the glyph the primary is used, so the character still takes part in the layout.
  auto fontFor = [&](char32_t cp) {
    if (provides(primary, cp)) return primary;
    openFallback();
    if (provides(fallback, cp)) return fallback;
    openSystem();
    if (provides(system, cp)) return system;
    return primary;
  };

  // Break into lines: greedy, with break points at spaces and around CJK characters.
  std::vector<char32_t> text = decodeUtf8(request.text);
  const int wrap = request.wrapWidth > 0 ? static_cast<int>(request.wrapWidth) : 0;
  // There is at least one line from the start, so lines.back() is valid throughout. A trailing
  // '\n' leaves an empty last line that still counts in the height.
  std::vector<Line> lines(1);
  bool wrappedLine = false;  // the current line was started by wrapping, not by '\n'
  // Each pass either handles a '\n' or moves i to end, so the loop relies on unbreakableEnd
  // returning an index past i.
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      lines.emplace_back();
      wrappedLine = false;
      ++i;
      continue;
    }
    // The next piece that stays on one line (scene::Label holds the rules).
    std::size_t end =
        scene::Label::unbreakableEnd(std::u32string_view(text.data(), text.size()), i);
    bool isSpace = text[i] == ' ';
    // Spaces at the start of the text or after '\n' are kept, as indentation.
    if (isSpace && wrappedLine && lines.back().empty()) {
      i = end;  // spaces at a wrap point vanish
      continue;
    }
    // The piece is tried on a copy and the whole line measured, since joining the last run can
    // change that run's width through kerning.
    Line candidate = lines.back();
    for (std::size_t k = i; k < end; ++k) appendToLine(candidate, fontFor(text[k]), text[k]);
    // With a wrap of 100, a line that would reach 110 breaks before the piece, while exactly 100
    // stays. A space never starts a new line, and an empty line takes its piece however wide,
    // which avoids a blank line before a long word.
    if (wrap > 0 && !isSpace && !lines.back().empty() && lineWidth(candidate) > wrap) {
      Line& last = lines.back();
      // Trailing spaces would shift a centred or right-aligned line. A run that becomes empty is
      // removed, so the loop goes on into the run before it.
      while (!last.empty() && !last.back().text.empty() && last.back().text.back() == ' ') {
        last.back().text.pop_back();
        if (last.back().text.empty()) last.pop_back();
      }
      // Adding a line can move the vector's elements, so the reference last must not be used from
      // here on.
      lines.emplace_back();
      wrappedLine = true;
      for (std::size_t k = i; k < end; ++k) appendToLine(lines.back(), fontFor(text[k]), text[k]);
    } else {
      lines.back() = std::move(candidate);
    }
    i = end;
  }

  // Metrics: one baseline for every font used.
  int ascent = TTF_FontAscent(primary);
  int lineSkip = TTF_FontLineSkip(primary);
  // Tests for actual use, because a face may have been opened just to look for a glyph it lacks;
  // such a face must not widen the line spacing.
  for (TTF_Font* other : {fallback, system}) {
    if (!other) continue;
    for (const Line& line : lines) {
      for (const Run& run : line) {
        if (run.font == other) {
          ascent = std::max(ascent, TTF_FontAscent(other));
          lineSkip = std::max(lineSkip, TTF_FontLineSkip(other));
        }
      }
    }
  }
  int widest = 1;
  for (const Line& line : lines) widest = std::max(widest, lineWidth(line));
  // A given box fixes the surface size, and text beyond it is clipped by the blit; otherwise the
  // surface takes the size of the text.
  int width = request.boxWidth > 0 ? static_cast<int>(request.boxWidth + 0.5f) : widest;
  int textHeight = std::max(1, lineSkip * static_cast<int>(lines.size()));
  int height = request.boxHeight > 0 ? static_cast<int>(request.boxHeight + 0.5f) : textHeight;
  width = std::max(1, width);
  height = std::max(1, height);

  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  // Transparent, but with white as the colour, so filtering at glyph edges does not mix in a dark
  // tint.
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));

  // For a box of 100 and text of 60, top is 20 when centred and 40 at the bottom. Text taller than
  // the box makes it negative, which cuts off the first lines.
  int top = 0;
  if (request.boxHeight > 0) {
    if (request.verticalAlignment == scene::VerticalAlignment::Center)
      top = (height - textHeight) / 2;
    if (request.verticalAlignment == scene::VerticalAlignment::Bottom) top = height - textHeight;
  }
  const SDL_Color white{255, 255, 255, 255};
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    int w = lineWidth(line);
    int x = 0;
    if (request.alignment == scene::TextAlignment::Center) x = (width - w) / 2;
    if (request.alignment == scene::TextAlignment::Right) x = width - w;
    int baselineTop = top + static_cast<int>(l) * lineSkip;
    for (const Run& run : line) {
      if (run.text.empty()) continue;
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white);
      if (!glyphs) continue;
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);  // runs never overlap: copy
      // Lowers a face with a smaller ascent onto the shared baseline: with ascent 16, a run whose
      // font has 12 starts 4 pixels further down.
      SDL_Rect where{x, baselineTop + ascent - TTF_FontAscent(run.font), glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, surface, &where);
      x += glyphs->w;
      SDL_FreeSurface(glyphs);
    }
  }
  return surface;
}

}  // namespace platform
