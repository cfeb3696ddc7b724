// PlayExits.cpp: the factories of the scenes play leaves to.
#include "play/PlayExits.h"

#include <utility>

namespace tarnwick {
namespace {
// Keeps one settable factory per exit scene and runs it on request. Each sits in a function-local
// static, built on first use, so a setter may run at any point of start-up; an unset factory is
// empty and yields null.
SceneFactory& mainMenuFactory() {
  static SceneFactory factory;
  return factory;
}
SceneFactory& levelSelectFactory() {
  static SceneFactory factory;
  return factory;
}
}  // namespace

void setMainMenuSceneFactory(SceneFactory factory) { mainMenuFactory() = std::move(factory); }
void setLevelSelectSceneFactory(SceneFactory factory) { levelSelectFactory() = std::move(factory); }

scene::Scene* createMainMenuSceneForPlay() {
  return mainMenuFactory() ? mainMenuFactory()() : nullptr;
}

scene::Scene* createLevelSelectSceneForPlay() {
  return levelSelectFactory() ? levelSelectFactory()() : nullptr;
}

}  // namespace tarnwick
