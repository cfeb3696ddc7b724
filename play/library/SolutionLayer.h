// SolutionLayer.h: the whole solution of a problem, line by line, each line playable with back and
// forward.
#pragma once
#include <string>
#include <vector>

#include "engine/board.h"
#include "play/library/ProblemBoard.h"
#include "puzzle/library/SolutionText.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace tarnwick {

// Pushed over the screen that opened it; its back button and key pop it. The key with the
// threat, every defence with its mates and the tries are listed in standard notation under the
// credit; a tapped line is set up on the board from the start, and the two step buttons play
// its moves forward and back. Game thread only.
class SolutionLayer : public scene::Layer {
 public:
  // Null when the tree does not fit the position.
  static scene::Scene* scene(const std::string& fen, const SolutionTree& tree,
                             const std::string& credit);
  // The solution of the daily puzzle of `day`, proved from its board.
  static scene::Scene* sceneOfDay(int day);
  static SolutionLayer* create(const std::string& fen, const SolutionTree& tree,
                               const std::string& credit);
  bool init(const std::string& fen, const SolutionTree& tree, const std::string& credit);
  void keyBackClicked() override;

  void selectLine(std::size_t index);
  void stepForward();
  void stepBack();

  // For scripts and tests.
  const std::vector<SolutionLine>& getLines() const { return lines_; }
  std::size_t getSelected() const { return selected_; }
  std::size_t getStep() const { return step_; }
  ProblemBoard* getBoard() const { return board_; }

 private:
  void showStep();

  std::string fen_;
  std::vector<SolutionLine> lines_;
  std::size_t selected_ = 0;
  std::size_t step_ = 0;
  ProblemBoard* board_ = nullptr;
  scene::Label* lineLabel_ = nullptr;
  std::vector<scene::Label*> lineLabels_;
};

}  // namespace tarnwick
