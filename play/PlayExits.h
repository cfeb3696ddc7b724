// PlayExits.h: the scenes play leaves to that live outside play/ (main menu, puzzle list).
#pragma once

#include <functional>

#include "scene/Scene.h"

namespace tarnwick {

// play/ sits below the screens in the build, so the application tells it how to build the
// main menu and the puzzle list (opened on its locked tab). A factory returns an engine-managed
// scene or null; without a factory, or when it gives null, the board layer stays where it is.
// Game thread only.
using SceneFactory = std::function<scene::Scene*()>;

void setMainMenuSceneFactory(SceneFactory factory);
void setLevelSelectSceneFactory(SceneFactory factory);
scene::Scene* createMainMenuSceneForPlay();
scene::Scene* createLevelSelectSceneForPlay();

}  // namespace tarnwick
