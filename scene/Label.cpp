// Label.cpp: asks the renderer for the text picture whenever a property changes.
#include "scene/Label.h"

#include <algorithm>
#include <cmath>

#include "scene/Director.h"
#include "scene/FileUtils.h"

namespace scene {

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

void Label::setWidth(float width) { setDimensions(width, dimensions_.height); }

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
