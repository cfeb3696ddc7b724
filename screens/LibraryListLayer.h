// LibraryListLayer.h: the problem library's list: Classics and My problems, grouped by composer.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/library/ImportJob.h"
#include "puzzle/library/ProblemLibrary.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Scene.h"
#include "scene/ScrollView.h"
#include "screens/TabBar.h"

namespace tarnwick {

// Two tabs. Each lists its composers (the historical games under one heading of their own)
// with the number of problems solved; a composer opens the list of their problems, each with
// year and source and a mark when solved; a problem opens its free play. Back goes from a
// composer's problems to the composers, and from there to the main menu. Buttons are named for
// scripts: "group-<collection>" (a second group of the same collection gets "-2", ...) and the
// problem's id. Game thread only.
class LibraryListLayer : public scene::Layer {
 public:
  static scene::Scene* scene();
  static LibraryListLayer* create() { return scene::createAutoreleased<LibraryListLayer>(); }
  bool init() override;
  void keyBackClicked() override;

  void showTab(int tab);
  // My problems' import: every file of the import folder proved on a worker thread while a
  // progress bar fills; the outcome lines are listed under the composers and on standard error.
  void startImport();
  bool isImporting() const { return job_ != nullptr; }
  void showGroup(int group);  // -1: the list of composers
  // A layer built for a new window shape on the same tab and group, scrolled to the same place;
  // null while an import runs (its worker reports to this layer).
  LibraryListLayer* rebuiltForNewShape() const;

  struct Group {
    std::string name;  // the heading shown
    std::string key;   // the button name
    std::vector<const LibraryProblem*> problems;
  };
  const std::vector<Group>& getGroups() const { return groups_; }

 private:
  void fill();
  void pollImport(float dt);
  scene::MenuItem* row(const std::string& text, const std::string& name,
                       const scene::Color3B& colour, const std::function<void()>& action);

  TabBar* tabs_ = nullptr;
  scene::ScrollView* list_ = nullptr;
  scene::Label* caption_ = nullptr;
  scene::Rect listArea_;
  std::vector<Group> groups_;
  std::unique_ptr<ImportJob> job_;
  scene::LayerColor* bar_ = nullptr;  // the progress bar's fill, shown while importing
  scene::Menu* importMenu_ = nullptr;
  std::vector<std::string> report_;  // the last import's lines, on My problems
  // Wall time between the frames of an import, for the log line that reports them.
  std::chrono::steady_clock::time_point importStart_, lastFrame_;
  std::vector<double> frameMs_;
  int tab_ = 0;
  int group_ = -1;
};

}  // namespace tarnwick
