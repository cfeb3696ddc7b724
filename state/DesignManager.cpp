// DesignManager.cpp: the design table, and putting a design to use.
#include "state/DesignManager.h"

#include "platform/DeviceInfo.h"
#include "platform/SettingsKeys.h"
#include "scene/Director.h"
#include "scene/FileUtils.h"

namespace tarnwick {

// Chooses the layout size, picture set and folders for a screen, then applies them to the
// director. A frame size comes from the view or the platform, getDesignForFrame turns it into a
// Design, with setGameResources ordering the folders, and useDesign hands the result to the file
// lookup and the director. Choosing changes nothing; only useDesign has an effect.
Design DesignManager::getDesignWithResForOrientation() {
  scene::Director* director = scene::Director::getInstance();
  if (director->hasView()) {
    const scene::Size& frame = director->getFrameSize();
    return getDesignForFrame(frame.width, frame.height);
  }
  platform::FrameSize frame = platform::frameSize();
  return getDesignForFrame(static_cast<float>(frame.width), static_cast<float>(frame.height));
}

Design DesignManager::getDesignForFrame(float width, float height) {
  // The height test avoids a division by zero; a frame without height counts as portrait and keeps
  // the fixed-height policy.
  bool landscape = height > 0.0f && width / height > 1.0f;
  // A display scaled above 100 % draws every design point on more than one pixel: the
  // double pictures keep it sharp whatever the window's size.
  bool large = (landscape ? width > 1600.0f : height > 1600.0f) || platform::displayScale() > 1.0f;
  Design design;
  design.designSize = landscape ? scene::Size(1024, 768) : scene::Size(768, 1024);
  // Compares shapes: 1280 x 1024 is landscape, but 1.25 is below 1024 / 768 = 1.33, so the width
  // is fixed. 1920 x 1080 gives 1.78 and keeps the fixed height.
  if (height > 0.0f && width / height < design.designSize.width / design.designSize.height) {
    design.policy = scene::ResolutionPolicy::FixedWidth;
  }
  if (large) {
    design.resourceSize = landscape ? scene::Size(2048, 1536) : scene::Size(1536, 2048);
  } else {
    design.resourceSize = design.designSize;
  }
  // Both orientations share the folders named after the portrait size.
  const std::string resolution = large ? "1536x2048" : "768x1024";
  // The plain resolution folder comes last in either order, behind both themed ones.
  design.folders = setGameResources(resolution + "/wood", resolution + "/othello", resolution,
                                    keys::OthelloIsEnabled.get());
  return design;
}

void DesignManager::useDesign(const Design& design) {
  scene::FileUtils::getInstance()->setSearchResolutionsOrder(design.folders);
  scene::Director* director = scene::Director::getInstance();
  // Picture pixels per design point: 2048 / 1024 = 2 for the double set, 1 for the single one.
  director->setContentScaleFactor(design.resourceSize.width / design.designSize.width);
  director->setDesignResolutionSize(design.designSize.width, design.designSize.height,
                                    design.policy);
}

std::vector<std::string> DesignManager::setGameResources(const std::string& wood,
                                                         const std::string& othello,
                                                         const std::string& base,
                                                         bool othelloFirst) {
  if (othelloFirst) return {othello, wood, base};
  return {wood, othello, base};
}

}  // namespace tarnwick
