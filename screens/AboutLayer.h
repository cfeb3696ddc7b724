// AboutLayer.h: the about block of the info screen: rights, links, rating, feedback, credits.
#pragma once

#include <string>
#include <vector>

#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

namespace tarnwick {

// From top to bottom: the rights notice and the maker's name, the maker's website link, the
// social page link, the rate and feedback buttons, the developer credit with both logos and
// the studio's link, and the version line "Tarnwick <host version>". The links and buttons
// ask the host for pages by code (1, 2, 3; 7 to rate) and for the feedback mail (13); those
// the host cannot serve are left out (the social caption with its link). The
// layer's content size is the block's size; its lower-left corner is its position.
// Game thread only.
class AboutLayer : public scene::Layer {
 public:
  static constexpr const char* kProductName = "Tarnwick";
  static constexpr const char* kMakerName = "Quillfern Games";
  static constexpr const char* kStudioName = "Finchwell Studio";

  static AboutLayer* create(float width);
  bool initWithWidth(float width);

  void createItems();
  void setItemsPosition();
  void addItemsToLayer();
  void setSizeValues();
  // "Tarnwick- " followed by the host's version text.
  static std::string getAppVersion();

  void makerSiteCallback(scene::Ref* sender);
  void socialPageCallback(scene::Ref* sender);
  void studioSiteCallback(scene::Ref* sender);
  void rateBtnCallback(scene::Ref* sender);
  void feedbackBtnCallback(scene::Ref* sender);

  scene::Menu* getMenu() const { return menu; }
  scene::Label* getVersionLabel() const { return versionLabel; }

 public:
  AboutLayer() = default;

 private:
  // One line of the block: a node placed centred, `gap` points under the previous one.
  struct Line {
    scene::Node* node;
    float gap;
    bool inMenu;
  };

  std::string skin;
  float width = 0.0f;
  float textSize = 22.0f;
  float captionSize = 26.0f;
  float buttonSize = 30.0f;
  std::vector<Line> lines;
  scene::Menu* menu = nullptr;  // child
  scene::Label* versionLabel = nullptr;
};

}  // namespace tarnwick
