// Navigator.h: the scenes one screen leaves to for another: a day's game, the main menu, the
// puzzle list, the problem library.
#pragma once

#include <string>

#include "scene/Scene.h"

namespace tarnwick {

// Puzzle play and the menu screens sit side by side above this kit and never name each other's
// scenes; the application installs the one navigator that builds them, before the first scene.
// Every member returns an engine-managed scene that is not yet running, or null when it cannot
// be built (the caller then stays where it is). Game thread only.
class Navigator {
 public:
  virtual ~Navigator() = default;
  // The game scene of `day`.
  virtual scene::Scene* gameScene(int day) = 0;
  virtual scene::Scene* mainMenu() = 0;
  // The puzzle list, opened on its locked tab.
  virtual scene::Scene* levelSelect() = 0;
  // The problem library's list, and the free play of one of its problems (by its id).
  virtual scene::Scene* libraryList() { return nullptr; }
  virtual scene::Scene* libraryProblem(const std::string& id) {
    (void)id;
    return nullptr;
  }
};

// Installs `navigator` (not owned; it must outlive every scene); null puts back the default,
// which logs each request and builds nothing.
void installNavigator(Navigator* navigator);
Navigator& navigator();

}  // namespace tarnwick
