// Navigator.cpp: the installed navigator and the one used before anything is installed.
#include "widgets/Navigator.h"

#include <string>

#include "platform/Log.h"

namespace tarnwick {
namespace {

// Without the application's navigator no scene can be built: the request is logged and
// dropped, leaving the player on the screen they tapped.
class NoNavigator final : public Navigator {
 public:
  scene::Scene* gameScene(int day) override {
    platform::logLine("navigator: no game scene for puzzle " + std::to_string(day));
    return nullptr;
  }
  scene::Scene* mainMenu() override {
    platform::logLine("navigator: no main menu");
    return nullptr;
  }
  scene::Scene* levelSelect() override {
    platform::logLine("navigator: no puzzle list");
    return nullptr;
  }
};

NoNavigator fallback;
Navigator* installed = &fallback;

}  // namespace

void installNavigator(Navigator* navigator) {
  installed = navigator ? navigator : &fallback;
}

Navigator& navigator() {
  return *installed;
}

}  // namespace tarnwick
