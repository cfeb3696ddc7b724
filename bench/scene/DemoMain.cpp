// DemoMain.cpp: the scene_demo program: the 2D layer's demo scene on the desktop runner, for
// looking at the layer alone (and its screenshots) without the game.
#include <cstdio>
#include <string>

#include "app/DemoScene.h"
#include "platform/desktop/DesktopRunner.h"

int main(int argc, char** argv) {
  platform::DesktopRunner runner("scene_demo");
  std::string error;
  if (!runner.parse(argc, argv, &error)) {
    std::fprintf(stderr, "scene_demo: %s\n%s", error.c_str(), runner.usage().c_str());
    return 1;
  }
  tarnwick::DemoApplication app;
  return runner.run(app);
}
