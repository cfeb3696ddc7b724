// main.cpp: the tarnwick program: the desktop runner with the application object.
#include <cstdio>
#include <string>

#include "app/DemoScene.h"
#include "platform/desktop/DesktopRunner.h"

int main(int argc, char** argv) {
  platform::DesktopRunner runner("tarnwick");
  std::string error;
  if (!runner.parse(argc, argv, &error)) {
    std::fprintf(stderr, "tarnwick: %s\n%s", error.c_str(), runner.usage().c_str());
    return 1;
  }
  tarnwick::DemoApplication app;
  return runner.run(app);
}
