// Application.cpp: the one application instance.
#include "scene/Application.h"

namespace scene {

namespace {
Application* gInstance = nullptr;
}  // namespace

Application::Application() {
  gInstance = this;
}

Application::~Application() {
  if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() {
  return gInstance;
}

}  // namespace scene
