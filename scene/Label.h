// Label.h: a node that shows text in a TrueType font.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "scene/Node.h"
#include "scene/Renderer.h"
#include "scene/Texture.h"

namespace scene {

// Text in a TrueType font file (resolved through FileUtils), at a size in points, tinted by
// the node colour. With a width (setWidth or the dimensions of createWithTTF) lines wrap at
// spaces to fit it and are aligned inside it; with a height as well the text is aligned
// vertically in that box. The content size is the box, or the text's own size without one.
// The text is rasterised by the renderer at once whenever something changes, so the content
// size is right immediately after a setter; with no renderer installed it stays 0 x 0.
// The anchor point is the centre. Game thread only.
class Label : public Node {
 public:
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size(),
                              TextAlignment alignment = TextAlignment::Left,
                              VerticalAlignment verticalAlignment = VerticalAlignment::Top);
  bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                   const Size& dimensions, TextAlignment alignment,
                   VerticalAlignment verticalAlignment);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontFile(const std::string& fontFile);
  const std::string& getFontFile() const { return fontFile_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  // The wrapping width in points (0 = no wrapping).
  void setWidth(float width);
  float getWidth() const { return dimensions_.width; }
  void setDimensions(float width, float height);
  const Size& getDimensions() const { return dimensions_; }
  void setAlignment(TextAlignment alignment);
  TextAlignment getAlignment() const { return alignment_; }
  void setVerticalAlignment(VerticalAlignment alignment);
  VerticalAlignment getVerticalAlignment() const { return verticalAlignment_; }
  // The same as setColor; the text is drawn in this colour.
  void setTextColor(const Color3B& color) { setColor(color); }

  void drawSelf(RenderContext& context) override;
  // Text is rasterised at the pixels one design point covers on the frame (the view's scale),
  // so it is sharp at every window size and display density; a resize that changes that
  // scale rasterises it again.
  void onDesignSizeChanged(const Size& previousWinSize) override;
  float getRasterDensity() const { return rasterDensity_; }

  // Line breaking, shared with the renderers that wrap the text: the end of the piece of
  // `text` that starts at `start` and must stay on one line. A piece is one space, a run of
  // characters without spaces (a word), or one Chinese, Japanese or Korean character, which
  // are written without spaces and may break between any two characters; a piece keeps the
  // closing punctuation and small kana that follow it ("か？", "ちょっ") and an opening bracket
  // keeps what follows it ("「は"), so no line starts with "？" or ends with "「".
  static std::size_t unbreakableEnd(std::u32string_view text, std::size_t start);
  // True for the characters of scripts written without spaces between words.
  static bool breaksAnywhere(char32_t cp);

 protected:
  Label() = default;

 private:
  void rebuild();
  static float outputDensity();
  float rasterDensity_ = 1.0f;

  std::string text_;
  std::string fontFile_;
  float fontSize_ = 12.0f;
  Size dimensions_;
  TextAlignment alignment_ = TextAlignment::Left;
  VerticalAlignment verticalAlignment_ = VerticalAlignment::Top;
  RefPtr<Texture> texture_;
};

}  // namespace scene
