// Scene.cpp: a window-sized root node.
#include "scene/Scene.h"

#include "scene/Director.h"

namespace scene {

// Builds a root node that takes the director's window size at creation and again on each design
// size change, before the base class handles that change.
Scene* Scene::create() {
  return createAutoreleased<Scene>();
}

bool Scene::init() {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

void Scene::onDesignSizeChanged(const Size& previousWinSize) {
  setContentSize(Director::getInstance()->getWinSize());
  Node::onDesignSizeChanged(previousWinSize);
}

}  // namespace scene
