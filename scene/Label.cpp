// Label.cpp: asks the renderer for the text picture whenever a property changes.
#include "scene/Label.h"

#include <algorithm>
#include <cmath>

#include "scene/Director.h"
#include "scene/FileUtils.h"

namespace scene {

namespace {

// Characters a line must not start with: closing punctuation, small kana, the prolonged
// sound mark, full stops and commas, full-width and ASCII alike.
bool mustNotStartLine(char32_t cp) {
  static constexpr std::u32string_view kClosers =
      U"、。，．・：；？！）］｝〕〉》」』】〙〗〟’”ー々ゝゞヽヾ"
      U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
      U"ㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ％～"
      U".,:;?!)]}%";
  return kClosers.find(cp) != std::u32string_view::npos;
}

// Characters a line must not end with: opening brackets and quotation marks.
bool mustNotEndLine(char32_t cp) {
  static constexpr std::u32string_view kOpeners = U"（［｛〔〈《「『【〘〖〝‘“([{";
  return kOpeners.find(cp) != std::u32string_view::npos;
}

bool isBlank(char32_t cp) {
  return cp == U' ' || cp == U'\n';
}

// One piece before the punctuation rules: a space, one character of a script without spaces,
// or a run of anything else up to the next space, line end or such character.
std::size_t plainPieceEnd(std::u32string_view text, std::size_t start) {
  std::size_t end = start + 1;
  if (isBlank(text[start]) || Label::breaksAnywhere(text[start])) return end;
  while (end < text.size() && !isBlank(text[end]) && !Label::breaksAnywhere(text[end])) ++end;
  return end;
}

}  // namespace

bool Label::breaksAnywhere(char32_t cp) {
  return (cp >= 0x2e80 && cp <= 0x9fff) ||  // CJK radicals, punctuation, kana, ideographs
         (cp >= 0xac00 && cp <= 0xd7af) ||  // Hangul syllables
         (cp >= 0xf900 && cp <= 0xfaff) ||  // compatibility ideographs
         (cp >= 0xff00 && cp <= 0xffef) ||  // full-width forms
         (cp >= 0x20000 && cp <= 0x2fa1f);
}

std::size_t Label::unbreakableEnd(std::u32string_view text, std::size_t start) {
  if (start >= text.size()) return text.size();
  std::size_t end = plainPieceEnd(text, start);
  if (isBlank(text[start])) return end;
  while (end < text.size() && !isBlank(text[end]) &&
         (mustNotStartLine(text[end]) || mustNotEndLine(text[end - 1]))) {
    end = plainPieceEnd(text, end);
  }
  return end;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextAlignment alignment,
                            VerticalAlignment verticalAlignment) {
  auto* label = new Label();
  if (!label->initWithTTF(text, fontFile, fontSize, dimensions, alignment, verticalAlignment)) {
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextAlignment alignment,
                        VerticalAlignment verticalAlignment) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  text_ = text;
  fontFile_ = fontFile;
  fontSize_ = fontSize;
  dimensions_ = dimensions;
  alignment_ = alignment;
  verticalAlignment_ = verticalAlignment;
  rebuild();
  return true;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  rebuild();
}

void Label::setFontFile(const std::string& fontFile) {
  fontFile_ = fontFile;
  rebuild();
}

void Label::setFontSize(float size) {
  fontSize_ = size;
  rebuild();
}

void Label::setWidth(float width) {
  setDimensions(width, dimensions_.height);
}

void Label::setDimensions(float width, float height) {
  dimensions_ = Size(width, height);
  rebuild();
}

void Label::setAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  rebuild();
}

void Label::setVerticalAlignment(VerticalAlignment alignment) {
  verticalAlignment_ = alignment;
  rebuild();
}

float Label::outputDensity() {
  const ViewTransform& view = Director::getInstance()->getViewTransform();
  const float scale = std::max(view.scaleX, view.scaleY);
  return scale > 0.05f ? scale : 1.0f;
}

void Label::onDesignSizeChanged(const Size& previousWinSize) {
  if (texture_ && std::abs(outputDensity() - rasterDensity_) > 1e-4f) rebuild();
  Node::onDesignSizeChanged(previousWinSize);
}

void Label::rebuild() {
  texture_.reset();
  Director* director = Director::getInstance();
  Renderer* renderer = director->getRenderer();
  // Rasterise at the density of the output so text stays sharp on double-resolution screens.
  float density = outputDensity();
  rasterDensity_ = density;
  Size box = dimensions_ * density;
  if (!renderer || text_.empty() || fontSize_ <= 0) {
    setContentSize(dimensions_);
    return;
  }
  TextRequest request;
  request.text = text_;
  request.fontPath = FileUtils::getInstance()->fullPathForFilename(fontFile_);
  request.pixelSize = fontSize_ * density;
  request.wrapWidth = box.width;
  request.boxWidth = box.width;
  request.boxHeight = box.height;
  request.alignment = alignment_;
  request.verticalAlignment = verticalAlignment_;
  Size pixels;
  TextureId id = renderer->createTextTexture(request, pixels);
  if (id != 0) texture_ = Texture::create(renderer, id, pixels, "");
  Size points = id != 0 ? pixels / density : Size();
  setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : points.width,
                      dimensions_.height > 0 ? dimensions_.height : points.height));
}

void Label::drawSelf(RenderContext& context) {
  if (!texture_) return;
  Size pixels = texture_->getPixelSize();
  Size points = pixels / rasterDensity_;
  // The picture holds the whole box when a box was given; otherwise it is the content.
  Rect quad(Vec2(), points);
  if (dimensions_.width > 0 || dimensions_.height > 0) {
    const Size& size = getContentSize();
    float x = 0, y = size.height - points.height;  // top-aligned picture inside the box
    if (dimensions_.width > 0 && points.width < size.width) {
      if (alignment_ == TextAlignment::Center) x = (size.width - points.width) / 2;
      if (alignment_ == TextAlignment::Right) x = size.width - points.width;
    }
    quad = Rect(Vec2(x, y), points);
  }
  Color3B c = getDisplayedColor();
  drawRect(context, quad, Color4B(c, getDisplayedOpacity()), texture_->getId());
}

}  // namespace scene
