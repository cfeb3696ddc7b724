// AboutLayer.cpp: the about block's items and their host requests.
#include "screens/AboutLayer.h"

#include "platform/Host.h"
#include "platform/SettingsKeys.h"
#include "scene/SpriteFrameCache.h"
#include "widgets/MenuButton.h"
#include "widgets/UiKit.h"
#include "widgets/UnderlinedLinkItem.h"

namespace tarnwick {

// Builds a centred column of labels, links, buttons and logos whose contents depend on what the
// host can serve. initWithWidth runs the steps in a fixed order: sizes, then the list of lines,
// then positions, then adding to the tree. The lines vector carries the work between these steps,
// and entries without a node are dropped before the layout reads it. Taps come back to the
// callbacks, which pass a page or mail code to the host.
AboutLayer* AboutLayer::create(float width) {
  return scene::createAutoreleasedWith<AboutLayer>(&AboutLayer::initWithWidth, width);
}

bool AboutLayer::initWithWidth(float blockWidth) {
  if (!Layer::init()) return false;
  skin = ui::skinLetter();
  width = blockWidth;
  // createItems reads the text sizes, setItemsPosition reads the finished lines, and
  // addItemsToLayer reads the nodes and their menu flags, so these calls cannot be swapped.
  setSizeValues();
  createItems();
  setItemsPosition();
  addItemsToLayer();
  return true;
}

void AboutLayer::setSizeValues() {
  const float scale = keys::LargeFont.get();
  textSize = 22.0f * scale;
  captionSize = 26.0f * scale;
  buttonSize = 30.0f;  // MenuButton applies "LargeFont" itself
}

std::string AboutLayer::getAppVersion() {
  return std::string(kProductName) + " " + platform::host().getAppVersionJNI();
}

void AboutLayer::createItems() {
  const scene::Color3B text = skin == "A" ? ui::darkColour() : ui::lightColour();
  auto label = [&](const std::string& words, const char* font, float size,
                   const scene::Color3B& colour) {
    return ui::makeLabel(words, font, size, colour, width * 0.95f);
  };
  platform::Host& host = platform::host();
  // Links and buttons that lead nowhere on this host are left out.
  auto link = [&](const std::string& words, void (AboutLayer::*handler)(scene::Ref*),
                  int page) -> scene::Node* {
    // Null is a valid answer here: the entry is still appended and is swept out at the end of
    // createItems.
    if (!host.opensPage(page)) return nullptr;
    // Links read as links by their underline, in the skin's text colour like the rest.
    scene::Label* shown = ui::makeLabel(words, ui::kBoldFont, textSize, text);
    return UnderlinedLinkItem::create(
        shown, [this, handler](scene::Ref* sender) { (this->*handler)(sender); });
  };
  auto sprite = [](const char* frame) -> scene::Node* {
    // Looked up first so that a logo missing from the frame cache leaves its line out.
    if (scene::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) == nullptr) {
      return nullptr;
    }
    return scene::Sprite::createWithSpriteFrameName(frame);
  };

  // An entry holds the node, the gap above it in points and whether it goes into the menu. Entries
  // are appended in display order, and a second call to createItems would append them all again.
  lines.push_back({label(ui::tr("STRING_COPYRIGHT"), ui::kBoldFont, captionSize, text), 0, false});
  lines.push_back({label(kMakerName, ui::kRegularFont, textSize, text), 6, false});
  lines.push_back({link(std::string(kMakerName) + " online", &AboutLayer::makerSiteCallback,
                        platform::hostcode::makerSite),
                   14, true});
  // The caption and the link share this test; with the link's own test alone the caption would
  // remain without a link.
  if (host.opensPage(platform::hostcode::socialPage)) {
    lines.push_back({label("Facebook", ui::kBoldFont, captionSize, text), 28, false});
    lines.push_back({link(std::string(kMakerName) + " on Facebook", &AboutLayer::socialPageCallback,
                          platform::hostcode::socialPage),
                     8, true});
  }
  if (host.opensPage(platform::hostcode::ratePage)) {
    lines.push_back({MenuButton::create(
                         skin + "_bmenu1_0.png", skin + "_bmenu1_1.png",
                         [this](scene::Ref* sender) { rateBtnCallback(sender); },
                         ui::tr("STRING_RATETITLE"), buttonSize),
                     34, true});
  }
  if (host.sendsMail(platform::hostcode::feedbackMail)) {
    lines.push_back({MenuButton::create(
                         skin + "_bmenu2_0.png", skin + "_bmenu2_1.png",
                         [this](scene::Ref* sender) { feedbackBtnCallback(sender); },
                         ui::tr("STRING_FEEDBACK"), buttonSize),
                     16, true});
  }
  lines.push_back({label(ui::tr("STRING_DEVELOPED"), ui::kBoldFont, captionSize, text), 34, false});
  lines.push_back({sprite("quillfern_logo.png"), 10, false});
  lines.push_back({sprite("finchwell_logo.png"), 10, false});
  lines.push_back({link(std::string(kStudioName) + " online", &AboutLayer::studioSiteCallback,
                        platform::hostcode::studioSite),
                   10, true});
  versionLabel = label(getAppVersion(), ui::kRegularFont, textSize, text);
  if (versionLabel != nullptr) versionLabel->setName("version");
  lines.push_back({versionLabel, 28, false});
  // Must run before setItemsPosition and addItemsToLayer, which use line.node without a null test.
  std::erase_if(lines, [](const Line& line) { return line.node == nullptr; });
}

void AboutLayer::setItemsPosition() {
  // The first pass sums the height, the second walks down from the top. Gaps 0 and 6 with heights
  // 30 and 20 give a block of 56 with centres at 41 and 10; the last line ends at 0.
  float height = 0.0f;
  for (const Line& line : lines) height += line.gap + line.node->getBoundingBox().size.height;
  setContentSize({width, height});
  float y = height;
  for (const Line& line : lines) {
    const float h = line.node->getBoundingBox().size.height;
    y -= line.gap;
    line.node->setPosition(width / 2, y - h / 2);
    y -= h;
  }
}

void AboutLayer::addItemsToLayer() {
  // With the menu at the origin, positions worked out in the layer's coordinates also hold for the
  // nodes placed inside the menu.
  menu = ui::makeMenuAtOrigin();
  addChild(menu, 2);
  for (const Line& line : lines) {
    if (line.inMenu) {
      menu->addChild(line.node);
    } else {
      addChild(line.node, 1);
    }
  }
}

void AboutLayer::makerSiteCallback(scene::Ref*) {
  platform::host().notifyWebSiteJNI(platform::hostcode::makerSite);
}

void AboutLayer::socialPageCallback(scene::Ref*) {
  platform::host().notifyWebSiteJNI(platform::hostcode::socialPage);
}

void AboutLayer::studioSiteCallback(scene::Ref*) {
  platform::host().notifyWebSiteJNI(platform::hostcode::studioSite);
}

void AboutLayer::rateBtnCallback(scene::Ref*) {
  // The button callbacks play the click themselves, unlike the three link callbacks above.
  ui::playClick();
  platform::host().notifyWebSiteJNI(platform::hostcode::ratePage);
}

void AboutLayer::feedbackBtnCallback(scene::Ref*) {
  ui::playClick();
  // Feedback goes through the host's mail call, so its code is a mail code and not a page code.
  platform::host().sendMailJNI(platform::hostcode::feedbackMail);
}

}  // namespace tarnwick
