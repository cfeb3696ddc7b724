// MainMenuFactory.h: the one place that decides which scene is the main menu.
#pragma once

#include "scene/Scene.h"

namespace tarnwick {

// The main menu scene (engine-managed, not yet running), or null when it cannot be created.
// Called by the splash when it hands over, and by anything that returns to the menu from
// outside screens/. Its construction must not depend on the puzzle collection, which is
// loaded after this call and before the scene enters the stage. Game thread only.
scene::Scene* createMainMenuScene();

}  // namespace tarnwick
