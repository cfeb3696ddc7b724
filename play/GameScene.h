// GameScene.h: the scene of one play: the background and the board layer for a day's puzzle.
#pragma once

#include "scene/Ref.h"
#include "scene/Scene.h"

namespace tarnwick {

class BoardChessLayer;

// Built for one day; every restart, retry, next variant and next puzzle builds a new one. The
// board layer is made in initWithDay but joins the scene only when the enter transition has
// finished, so the play starts (a stored key move is replayed, achievements are checked) once
// the scene is fully on screen; until then the scene keeps the layer alive. The scene reads
// "Mode" (missing = "Arcade") to put the record in its mode, and "ShowRulez" to show the rules
// once per installation. Tag 20. Game thread only.
class GameScene : public scene::Scene {
 public:
  static constexpr int kTag = 20;

  // Null when the day has no playable record or the scene cannot be built.
  static GameScene* createWithDay(int day);
  bool initWithDay(int day);

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  // The board layer is laid out anew even while it waits for the fade to end.
  void onDesignSizeChanged(const scene::Size& previousWinSize) override;

  BoardChessLayer* getBoardLayer() const { return layer.get(); }

 public:
  // For scene::createAutoreleasedWith; create... is the way to make one.
  GameScene() = default;

 private:
  scene::RefPtr<BoardChessLayer> layer;
  bool layerAdded = false;
};

}  // namespace tarnwick
