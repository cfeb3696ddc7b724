// LibraryListLayer.cpp: the tabs, the composer groups, the problem rows and the way into free play.
#include "screens/LibraryListLayer.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "platform/Log.h"
#include "puzzle/ProblemCredit.h"
#include "puzzle/library/MateProof.h"
#include "puzzle/library/ProblemReader.h"
#include "screens/MenuScene.h"
#include "screens/Relayout.h"
#include "widgets/Navigator.h"
#include "widgets/RebuildingScene.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {

// Shows the problem library as one scrolling column that is built anew at each change of tab or
// group. showTab sorts the tab's problems into groups_, showGroup picks the headings or one group,
// and fill turns that state into rows. An import runs beside this: startImport hands the positions
// to job_, pollImport watches it, and at the end the library is loaded again and showTab refreshes
// the column. A non-null job_ marks a running import and holds off a second one, the back key and
// a rebuild for a new window shape.
constexpr int kClassicsTab = 0;
constexpr float kRowText = 24.0f;
// Caps the outcome lines kept for the list: 250 rejections give 100 lines, a "..." line and the
// tally, 102 rows in all.
constexpr std::size_t kReportRows = 100;

}  // namespace

scene::Scene* LibraryListLayer::scene() {
  return RebuildingScene::create(create(), [](scene::Layer* old) -> scene::Layer* {
    return static_cast<LibraryListLayer*>(old)->rebuiltForNewShape();
  });
}

// The order matters: report_ is copied before showTab because fill reads it, showGroup follows
// because showTab goes back to the headings, and the scroll place comes last because each fill
// replaces list_.
LibraryListLayer* LibraryListLayer::rebuiltForNewShape() const {
  if (isImporting()) return nullptr;
  LibraryListLayer* fresh = create();
  if (fresh == nullptr) return nullptr;
  const ui::ScrollPlace place = ui::scrollPlaceOf(list_);
  fresh->report_ = report_;
  fresh->showTab(tab_);
  if (group_ >= 0) fresh->showGroup(group_);
  ui::restoreScrollPlace(fresh->list_, place);
  return fresh;
}

bool LibraryListLayer::init() {
  if (!Layer::init()) return false;
  setName("library-list");
  if (scene::Sprite* background = ui::makeScreenBackground()) addChild(background, 0);
  const ui::Header header =
      ui::addHeader(this, ui::tr("STRING_CLASSICS"), [this](scene::Ref*) { keyBackClicked(); });
  const scene::Rect area = ui::visibleRect();
  tabs_ = TabBar::create(
      {{"A_bdouble_left_0.png", "A_bdouble_left_1.png", ui::tr("STRING_CLASSICS")},
       {"A_bdouble_right_0.png", "A_bdouble_right_1.png", ui::tr("STRING_MY_PROBLEMS")}},
      26.0f, [this](int index) {
        ui::playClick();
        showTab(index);
      });
  // The tabs and the caption are required, since showTab and fill use them without a check; the
  // import menu and the bar may be missing and are tested at each use.
  if (tabs_ == nullptr) return false;
  const float tabY = header.bottom - 20 - tabs_->getHeight() / 2;
  tabs_->setPosition(area.getMidX(), tabY);
  addChild(tabs_, 3);
  caption_ =
      ui::makeLabel("", ui::kBoldFont, ui::fontSize(28), ui::darkColour(), 0.92f * area.size.width);
  if (caption_ == nullptr) return false;
  const float captionY = tabY - tabs_->getHeight() / 2 - 30;
  caption_->setPosition(area.getMidX(), captionY);
  addChild(caption_, 3);
  const float top = captionY - 26;
  const float bottom = area.origin.y + 0.02f * area.size.height;
  listArea_ = scene::Rect(area.origin.x, bottom, area.size.width, top - bottom);
  importMenu_ = ui::makeMenuAtOrigin();
  scene::MenuItem* import = ui::captionButton(
      ui::tr("STRING_IMPORT"),
      [this](scene::Ref*) {
        ui::playClick();
        startImport();
      },
      22);
  if (importMenu_ != nullptr && import != nullptr) {
    import->setName("STRING_IMPORT");
    const scene::Size size = import->getContentSize();
    // Only ever shrinks the button: a caption 400 wide in an area 1000 wide gets min(1, 300 / 400)
    // = 0.75, while one of 200 keeps its size.
    if (size.width > 0) import->setScale(std::min(1.0f, 0.3f * area.size.width / size.width));
    import->setPosition(area.origin.x + area.size.width - 0.17f * area.size.width, captionY);
    importMenu_->addChild(import);
    addChild(importMenu_, 4);
  }
  bar_ = scene::LayerColor::create(scene::Color4B(60, 120, 60, 255), 0, 12);
  if (bar_ != nullptr) {
    bar_->setPosition(area.origin.x + 0.05f * area.size.width, captionY - 24);
    bar_->setVisible(false);
    addChild(bar_, 4);
  }
  setBackKeyEnabled(true);
  // Comes last because it needs the tabs, the caption, the import menu and listArea_ in place.
  showTab(kClassicsTab);
  return true;
}

// Regroups from the library on each call, even for the tab already shown, and ends on the
// headings. pollImport relies on this to show new problems.
void LibraryListLayer::showTab(int tab) {
  tab_ = tab;
  tabs_->select(tab);
  if (importMenu_ != nullptr) importMenu_->setVisible(tab != kClassicsTab);
  const ProblemLibrary& library = ProblemLibrary::shared();
  const std::vector<LibraryProblem>& problems =
      tab == kClassicsTab ? library.classics() : library.mine();
  groups_.clear();
  Group games{ui::tr("STRING_GAMES"), "group-games", {}};
  for (const ComposerGroup& g : ProblemLibrary::groupByComposer(problems)) {
    // The first problem's collection decides for its whole composer group, which is then merged
    // into the one games heading.
    if (!g.problems.empty() && g.problems[0]->collection == "mate_in_2") {
      games.problems.insert(games.problems.end(), g.problems.begin(), g.problems.end());
      continue;
    }
    Group group{g.composer.empty() ? ui::tr("STRING_COMPOSER_UNKNOWN") : std::string(g.composer),
                "", g.problems};
    std::string key = "group-" + std::string(g.problems.empty() ? "" : g.problems[0]->collection);
    std::string unique = key;
    // Tries suffixes until the key is free: a third group of one collection finds "-2" taken and
    // gets "-3".
    for (int n = 2; std::any_of(groups_.begin(), groups_.end(),
                                [&](const Group& x) { return x.key == unique; });
         ++n)
      unique = key + "-" + std::to_string(n);
    group.key = unique;
    groups_.push_back(std::move(group));
  }
  if (!games.problems.empty()) {
    // The sort is stable, so games of the same year keep the order the grouping gave them. The
    // heading is added after the composers and so is listed last.
    std::stable_sort(
        games.problems.begin(), games.problems.end(),
        [](const LibraryProblem* a, const LibraryProblem* b) { return a->year < b->year; });
    groups_.push_back(std::move(games));
  }
  showGroup(-1);
}

void LibraryListLayer::showGroup(int group) {
  group_ = group;
  fill();
}

// Returns null when the label or the item cannot be made, and fill then leaves that row out.
scene::MenuItem* LibraryListLayer::row(const std::string& text, const std::string& name,
                                       const scene::Color3B& colour,
                                       const std::function<void()>& action) {
  scene::Label* label = ui::makeLabel(text, ui::kBoldFont, ui::fontSize(kRowText), colour,
                                      0.9f * listArea_.size.width, scene::TextAlignment::Left);
  if (label == nullptr) return nullptr;
  scene::MenuItemLabel* item = scene::MenuItemLabel::create(label, [action](scene::Ref*) {
    ui::playClick();
    action();
  });
  if (item == nullptr) return nullptr;
  item->setName(name);
  // Anchored at the top left, so the y that fill sets is the row's upper edge.
  item->setAnchorPoint({0.0f, 1.0f});
  return item;
}

// Drops the old scroll view, collects the rows for the current tab and group, then lays them out
// from the top down. The rows are collected first because the view needs their total height when
// it is made.
void LibraryListLayer::fill() {
  if (list_ != nullptr) list_->removeFromParent();
  list_ = nullptr;
  std::vector<scene::MenuItem*> items;
  if (group_ < 0) {
    caption_->setString(groups_.empty() && report_.empty() ? ui::tr("STRING_NO_PROBLEMS") : "");
    if (tab_ != kClassicsTab)
      for (const std::string& line : report_)
        if (scene::MenuItem* item = row(line, "", scene::Color3B(110, 110, 110), [] {}))
          items.push_back(item);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      int solved = 0;
      for (const LibraryProblem* p : groups_[g].problems)
        solved += ProblemLibrary::isSolved(p->id) ? 1 : 0;
      const std::string text = groups_[g].name + "  (" + std::to_string(solved) + " / " +
                               std::to_string(groups_[g].problems.size()) + ")";
      // The row keeps the group's index; it stays valid because showTab, which rebuilds groups_,
      // also rebuilds the rows.
      if (scene::MenuItem* item = row(text, groups_[g].key, ui::darkColour(),
                                      [this, g] { showGroup(static_cast<int>(g)); }))
        items.push_back(item);
    }
  } else {
    const Group& group = groups_[static_cast<std::size_t>(group_)];
    caption_->setString(group.name);
    // The games heading mixes composers, so each of its rows names its own; elsewhere the caption
    // already does.
    const bool games = group.key == "group-games";
    for (const LibraryProblem* p : group.problems) {
      std::string text = creditLine(games ? std::string(p->composer) : "", std::string(p->year),
                                    std::string(p->source));
      // A problem without any credit shows its id, so that the row still has text to touch.
      if (text.empty()) text = std::string(p->id);
      const bool solved = ProblemLibrary::isSolved(p->id);
      if (solved) text += "  - " + ui::tr("STRING_LIB_DONE");
      // The callback holds its own copy of the id and does not depend on the problem record
      // staying in place.
      const std::string id(p->id);
      if (scene::MenuItem* item =
              row(text, id, solved ? scene::Color3B(40, 110, 40) : ui::darkColour(),
                  [id] { ui::replaceWithFade(navigator().libraryProblem(id), ui::kFadeFromMenu); }))
        items.push_back(item);
    }
  }
  // Two rows 30 high need 20 + 48 + 48 = 116: 10 above the first, 18 after each, and 10 spare at
  // the bottom.
  float height = 20;
  for (scene::MenuItem* item : items) height += item->getContentSize().height + 18;
  list_ = ui::makeVerticalScrollView(listArea_.size, height);
  if (list_ == nullptr) return;
  list_->setPosition(listArea_.origin);
  addChild(list_, 2);
  scene::Menu* menu = ui::makeMenuAtOrigin();
  if (menu == nullptr) return;
  list_->getContainer()->addChild(menu);
  // Measured from the container's own height, so the first row hangs 10 below its actual top.
  float y = list_->getContainerSize().height - 10;
  for (scene::MenuItem* item : items) {
    item->setPosition(0.05f * listArea_.size.width, y);
    menu->addChild(item);
    y -= item->getContentSize().height + 18;
  }
}

void LibraryListLayer::startImport() {
  if (job_ != nullptr) return;
  std::vector<ImportPosition> positions;
  std::string error;
  report_.clear();
  // On failure no job is started; the error becomes the report's only line, and showTab refreshes
  // the list with it.
  if (!readImportFolder(positions, error)) {
    report_.push_back(error);
    std::fprintf(stderr, "tarnwick: %s\n", error.c_str());
    showTab(tab_);
    return;
  }
  std::unordered_map<std::string, std::string> known;
  const ProblemLibrary& library = ProblemLibrary::shared();
  // Maps each known position's identity to its problem id. emplace keeps the first entry, so a
  // classic wins over an own problem with the same identity.
  for (const auto* list : {&library.classics(), &library.mine()})
    for (const LibraryProblem& p : *list) known.emplace(problemIdentity(p.fen), std::string(p.id));
  job_ = std::make_unique<ImportJob>(std::move(positions), std::move(known));
  job_->start();
  // Both clocks start together, so the first frame's time counts from the start of the import.
  importStart_ = lastFrame_ = std::chrono::steady_clock::now();
  frameMs_.clear();
  if (bar_ != nullptr) {
    bar_->changeWidth(0);
    bar_->setVisible(true);
  }
  schedule([this](float dt) { pollImport(dt); }, 0.0f, "import");
}

// Measures wall time itself and ignores the tick's argument. Until the job is finished it only
// moves the bar and the count; after that it runs the closing steps once.
void LibraryListLayer::pollImport(float) {
  const auto now = std::chrono::steady_clock::now();
  frameMs_.push_back(std::chrono::duration<double, std::milli>(now - lastFrame_).count());
  lastFrame_ = now;
  const int total = job_->total();
  const int done = job_->done();
  // With 30 of 120 done the bar is a quarter of its full width; a total of zero shows it full and
  // avoids dividing by zero.
  if (bar_ != nullptr)
    bar_->changeWidth(0.9f * listArea_.size.width *
                      (total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1.0f));
  caption_->setString(std::to_string(done) + " / " + std::to_string(total));
  if (!job_->finished()) return;
  // Stops the polling first, since job_ is released below and another tick would use it.
  unschedule("import");
  job_->commit();
  if (!frameMs_.empty()) {
    // Sorting puts the worst frame last and the median in the middle; of four times the third is
    // taken.
    std::sort(frameMs_.begin(), frameMs_.end());
    char line[200];
    std::snprintf(
        line, sizeof line,
        "import: %d positions in %.2f s over %zu frames; frame time median %.2f ms, worst %.2f ms",
        total, std::chrono::duration<double>(now - importStart_).count(), frameMs_.size(),
        frameMs_[frameMs_.size() / 2], frameMs_.back());
    platform::logLine(line);
  }
  int accepted = 0, rejected = 0;
  report_.clear();
  for (const ImportOutcome& o : job_->outcomes()) {
    // Every outcome other than Accepted counts as rejected in the tally.
    const bool good = o.kind == ImportOutcome::Kind::Accepted;
    (good ? accepted : rejected) += 1;
    if (!good) {
      // The list shows the first lines; standard error has them all.
      if (report_.size() < kReportRows) report_.push_back(outcomeLine(o));
      if (o.kind == ImportOutcome::Kind::Rejected)
        std::fprintf(stderr, "tarnwick: %s\n", outcomeLine(o).c_str());
    }
  }
  // Tests the count, not the capped list: 100 rejections add no dots, 101 do.
  if (rejected > static_cast<int>(kReportRows)) report_.push_back("...");
  report_.insert(report_.begin(),
                 std::to_string(accepted) + " accepted, " + std::to_string(rejected) + " rejected");
  job_.reset();
  if (bar_ != nullptr) bar_->setVisible(false);
  // Loads after the commit, then regroups at once, because groups_ holds pointers to problems
  // taken from the library before the load.
  ProblemLibrary::shared().load();
  showTab(tab_);
}

// Steps back one level at a time: from a group to the headings, and from the headings to the menu.
void LibraryListLayer::keyBackClicked() {
  ui::playClick();
  if (job_ != nullptr) return;  // the import finishes first
  if (group_ >= 0) {
    showGroup(-1);
    return;
  }
  ui::replaceWithFade(MenuScene::create(), ui::kFadeBack);
}

}  // namespace tarnwick
