// InfoLayer.cpp: the info screen's header, tabs, scroll area and its two contents.
#include "screens/InfoLayer.h"

#include "platform/SettingsKeys.h"
#include "scene/Director.h"
#include "widgets/UiKit.h"

namespace tarnwick {

// Builds a screen with a header, two tabs and one scroll area that both tabs' contents share.
// init() runs the build steps in a fixed order, because each one places itself by what the last
// one measured: the header gives headerBottom, the tabs and caption below it give scrollArea, and
// the scroll view fills that. A tab press goes through its callback to selectTab(), which hides
// both contents and then builds or shows the chosen one.
InfoLayer* InfoLayer::create() {
  return scene::createAutoreleased<InfoLayer>();
}

bool InfoLayer::init() {
  if (!Layer::init()) return false;
  skin = ui::skinLetter();
  if (scene::Sprite* background = ui::makeScreenBackground()) addChild(background, 0);
  createInfoLayer();
  // The header hands back its button, and without it the screen is given up; the background
  // picture above may be missing.
  if (backButton == nullptr) return false;
  createRadioBtnInInfoLayer();
  if (tabs == nullptr) return false;
  createScrollViewInfoLayer();
  if (scrollView == nullptr) return false;
  setBackKeyEnabled(true);
  // Starts from an index that is neither tab, then takes the same path as a press on the left tab,
  // which sets the caption and builds the rules.
  tabs->select(-1);
  leftRadioBtnCallback(nullptr);
  return true;
}

void InfoLayer::createInfoLayer() {
  const ui::Header header = ui::addHeader(this, ui::tr("STRING_INFO"),
                                          [this](scene::Ref* sender) { menuBtnCallback(sender); });
  backButton = header.back;
  headerBottom = header.bottom;
}

void InfoLayer::createRadioBtnInInfoLayer() {
  const scene::Rect area = ui::visibleRect();
  tabs =
      TabBar::create({{"A_bdouble_left_0.png", "A_bdouble_left_1.png", ui::tr("STRING_RULES")},
                      {"A_bdouble_right_0.png", "A_bdouble_right_1.png", ui::tr("STRING_ABOUT")}},
                     26.0f, [this](int index) {
                       if (index == kRulesTab) {
                         leftRadioBtnCallback(nullptr);
                       } else {
                         rightRadioBtnCallback(nullptr);
                       }
                     });
  if (tabs == nullptr) return;
  const float centreX = area.origin.x + area.size.width / 2;
  const float tabY = headerBottom - 20 - tabs->getHeight() / 2;
  tabs->setPosition(centreX, tabY);
  addChild(tabs, 3);
  const float captionY = tabY - tabs->getHeight() / 2 - 34;
  contentCaption =
      ui::makeLabel("", ui::kBoldFont, 30.0f * keys::LargeFont.get(), ui::darkColour());
  if (contentCaption != nullptr) {
    contentCaption->setPosition(centreX, captionY);
    addChild(contentCaption, 3);
  }
  float top = captionY - 26;
  if (scene::Sprite* separator = scene::Sprite::create("separator.png")) {
    // The picture is an upright rule; turned a quarter it runs across the screen.
    separator->setRotation(90.0f);
    separator->setScale(1.0f, 0.9f * area.size.width / separator->getContentSize().height);
    separator->setPosition(centreX, top);
    addChild(separator, 3);
    top -= 8;
  }
  scene::Sprite* banner = scene::Sprite::create("banner_bg.png");
  // The banner is made only to be measured and is not added here; the scroll area ends above its
  // height, or at the bottom edge without the picture.
  const float bottom = area.origin.y + (banner != nullptr ? banner->getContentSize().height : 0);
  scrollArea = scene::Rect(area.origin.x, bottom, area.size.width, top - bottom);
}

void InfoLayer::createScrollViewInfoLayer() {
  scrollView = ui::makeVerticalScrollView(scrollArea.size, 0.0f);
  if (scrollView == nullptr) return;
  scrollView->setPosition(scrollArea.origin);
  addChild(scrollView, 2);
}

void InfoLayer::selectTab(int index) {
  ui::playClick();
  tabs->select(index);
  if (contentCaption != nullptr) {
    contentCaption->setString(ui::tr(index == kRulesTab ? "STRING_RULES" : "STRING_ABOUT"));
  }
  hideContent();
  if (index == kRulesTab) {
    createContentRulesForScrollView();
  } else {
    createContentAboutForScrollView();
  }
}

void InfoLayer::leftRadioBtnCallback(scene::Ref*) {
  selectTab(kRulesTab);
}

void InfoLayer::rightRadioBtnCallback(scene::Ref*) {
  selectTab(kAboutTab);
}

void InfoLayer::hideContent() {
  if (rulesContent != nullptr) rulesContent->setVisible(false);
  if (aboutLayer != nullptr) aboutLayer->setVisible(false);
}

// The label is kept after the first visit, but the content height is set on each one, because the
// two tabs share a container and need different heights.
void InfoLayer::createContentRulesForScrollView() {
  const float width = ui::visibleRect().size.width;
  if (rulesContent == nullptr) {
    const std::string text = ui::tr("RULES_FIRST_MSG") + "\n\n" + ui::tr("RULES_FIRST_MSG_P2");
    rulesContent = ui::makeLabel(text, ui::kBoldFont, 1.2f * kBaseTextSize * keys::LargeFont.get(),
                                 skin == "A" ? ui::darkColour() : ui::lightColour(), 0.95f * width,
                                 scene::TextAlignment::Left);
    if (rulesContent == nullptr) return;
    rulesContent->setAnchorPoint({0.0f, 1.0f});
    scrollView->getContainer()->addChild(rulesContent);
  }
  ui::setScrollContentHeight(scrollView, 1.1f * rulesContent->getContentSize().height);
  // The label hangs from its upper left corner, so its y is the container's height, read back
  // after it was set. The side margins are 0.025 of the width each, which with the text's 0.95
  // fill the whole width.
  rulesContent->setPosition(0.025f * width, scrollView->getContainerSize().height);
  rulesContent->setVisible(true);
}

void InfoLayer::createContentAboutForScrollView() {
  const float width = 0.95f * ui::visibleRect().size.width;
  if (aboutLayer == nullptr) {
    aboutLayer = AboutLayer::create(width);
    if (aboutLayer == nullptr) return;
    scrollView->getContainer()->addChild(aboutLayer);
  }
  const float blockHeight = aboutLayer->getContentSize().height;
  ui::setScrollContentHeight(scrollView, 1.6f * blockHeight);
  const float height = scrollView->getContainerSize().height;
  // Anchored at its lower left, centred across, its top a little under the content's top.
  aboutLayer->setPosition((ui::visibleRect().size.width - width) / 2,
                          height - blockHeight - 0.1f * blockHeight);
  aboutLayer->setVisible(true);
}

void InfoLayer::menuBtnCallback(scene::Ref*) {
  scene::Director::getInstance()->popScene();
}

void InfoLayer::keyBackClicked() {
  menuBtnCallback(nullptr);
}

}  // namespace tarnwick
