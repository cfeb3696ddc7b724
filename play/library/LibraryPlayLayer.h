// LibraryPlayLayer.h: free play of one library problem: its credit, the board, the judging, give up
// and the solution.
#pragma once
#include <string>

#include "play/library/LibraryAttempt.h"
#include "play/library/ProblemBoard.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"

namespace tarnwick {

struct LibraryProblem;

// No coins, no calendar, no score: the player taps a White piece and then its target square;
// LibraryAttempt judges the move and gives Black's reply. A mate stores the problem's solved
// flag. "Show solution" opens once the problem is solved or given up (a lost attempt counts as
// given up); "Try again" starts over. The back button and key return to the library list.
// Game thread only.
class LibraryPlayLayer : public scene::Layer {
 public:
  // A scene with the layer for the problem `id` of the shared library; null when there is none.
  static scene::Scene* scene(const std::string& id);
  static LibraryPlayLayer* create(const std::string& id);
  bool init(const std::string& id);
  void keyBackClicked() override;
  // A layer built for a new window shape that goes on with this one's attempt.
  LibraryPlayLayer* rebuiltForNewShape() const;

  // For scripts and tests.
  ProblemBoard* getBoard() const { return board_; }
  const LibraryAttempt& getAttempt() const { return attempt_; }
  const std::string& getStatus() const;

 private:
  void restart();
  void onSquare(int square);
  void setStatus(const std::string& key);
  void openSolution();
  void giveUp();
  void refreshButtons();

  const LibraryProblem* problem_ = nullptr;
  LibraryAttempt attempt_;
  SolutionTree tree_;
  ProblemBoard* board_ = nullptr;
  scene::Label* status_ = nullptr;
  scene::MenuItem* solutionButton_ = nullptr;
  scene::MenuItem* giveUpButton_ = nullptr;
  int selected_ = -1;
  bool givenUp_ = false;
  // Black defends with the tree's first defence in the first attempt, the next one in each
  // retry, so a replay meets another variation and a script knows what comes.
  unsigned attempts_ = 0;
};

}  // namespace tarnwick
