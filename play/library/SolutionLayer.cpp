// SolutionLayer.cpp: the solution screen's layout, its list of lines and the stepping through one.
#include "play/library/SolutionLayer.h"

#include <algorithm>

#include "engine/boardio.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "puzzle/ProblemCredit.h"
#include "puzzle/Puzzle.h"
#include "puzzle/library/MateProof.h"
#include "scene/Director.h"
#include "widgets/RebuildingScene.h"
#include "widgets/UiKit.h"

namespace tarnwick {

// Shows a problem's solution as a list of lines and lets the user step through the chosen one on a
// board. `init` turns position and tree into `lines_`; after that the whole view follows from two
// numbers, the selected line and the step within it. Selecting a line resets the step, the step
// buttons change it, and each path ends in `showStep`, which rebuilds the position from the start.
// A daily puzzle takes the same route once its board has been proved to be a mate in two. A
// rebuild for a new window shape creates the layer again and restores the two numbers.
scene::Scene* SolutionLayer::scene(const std::string& fen, const SolutionTree& tree,
                                   const std::string& credit) {
  return RebuildingScene::create(
      create(fen, tree, credit), [fen, tree, credit](scene::Layer* old) -> scene::Layer* {
        // Built anew for a new window shape, on the line and the move it showed.
        const auto* shown = static_cast<SolutionLayer*>(old);
        SolutionLayer* fresh = create(fen, tree, credit);
        if (fresh == nullptr) return nullptr;
        // Selecting a line sets the step back to 0, so the old step can only be restored after
        // this call.
        fresh->selectLine(shown->getSelected());
        // Held within the length of the line, as `step_` may run from 0 up to and including the
        // number of moves.
        fresh->step_ = std::min(
            shown->getStep(),
            fresh->lines_.empty() ? std::size_t{0} : fresh->lines_[fresh->selected_].moves.size());
        if (!fresh->lines_.empty()) fresh->showStep();
        return fresh;
      });
}

scene::Scene* SolutionLayer::sceneOfDay(int day) {
  // Days count from 1 and the table from 0, so day 1 reads entry 0; the range test keeps other
  // values from indexing the table.
  Puzzle record;
  if (!record.initWithEntry(day,
                            day >= 1 && day <= Puzzle::kDays ? Puzzle::dayPuzzle[day - 1] : ""))
    return nullptr;
  // The tree is not stored with the daily puzzle but worked out from its board on each call. The
  // scene takes both position and tree from the proof, so the two belong together; any verdict but
  // acceptance gives no scene.
  const MateProof proof = proveMateInTwo(fenFromBoardField(record.getPawnsSet()));
  if (proof.verdict != MateProof::Verdict::Accepted) return nullptr;
  std::string credit = creditLine(dayCredit(day));
  if (credit.empty()) credit = ui::tr("STRING_COMPOSER_UNKNOWN");
  return scene(proof.fen, proof.tree, credit);
}

SolutionLayer* SolutionLayer::create(const std::string& fen, const SolutionTree& tree,
                                     const std::string& credit) {
  return scene::createAutoreleased<SolutionLayer>(fen, tree, credit);
}

bool SolutionLayer::init(const std::string& fen, const SolutionTree& tree,
                         const std::string& credit) {
  if (!Layer::init()) return false;
  fen_ = fen;
  lines_ = solutionLines(fen, tree);
  // An empty list ends `init` here, which is why the stepping code can index `lines_[selected_]`
  // without a test of its own.
  if (lines_.empty()) return false;
  setName("solution");
  if (scene::Sprite* background = ui::makeScreenBackground()) addChild(background, 0);
  const ui::Header header =
      ui::addHeader(this, ui::tr("STRING_SOLUTION"), [this](scene::Ref*) { keyBackClicked(); });
  const scene::Rect area = ui::visibleRect();
  const float centreX = area.getMidX();
  float top = header.bottom - 10;
  if (scene::Label* label = ui::makeLabel(credit, ui::kBoldFont, ui::fontSize(22), ui::darkColour(),
                                          0.92f * area.size.width)) {
    label->setName("credit");
    label->setAnchorPoint({0.5f, 1.0f});
    label->setPosition(centreX, top);
    addChild(label, 3);
    top -= label->getContentSize().height + 8;
  }
  // Limited by width and height so that the list below keeps some room: on an area of 640 by 960
  // the limits are 396.8 and 384, and the side is 384.
  const float side = std::min(0.62f * area.size.width, 0.4f * area.size.height);
  // No listener: this board only displays, and taps on it change nothing.
  board_ = ProblemBoard::create(side, nullptr);
  if (board_ == nullptr) return false;
  board_->setPosition(centreX - side / 2, top - side);
  addChild(board_, 2);
  top -= side + 8;

  // The step buttons beside the line on show.
  scene::Menu* steps = ui::makeMenuAtOrigin();
  scene::MenuItem* back = ui::captionButton(
      ui::tr("STRING_STEP_BACK"), [this](scene::Ref*) { stepBack(); }, 22);
  scene::MenuItem* forward = ui::captionButton(
      ui::tr("STRING_STEP_FORWARD"), [this](scene::Ref*) { stepForward(); }, 22);
  if (steps == nullptr || back == nullptr || forward == nullptr) return false;
  back->setName("STRING_STEP_BACK");
  forward->setName("STRING_STEP_FORWARD");
  const float buttonWidth = 0.3f * area.size.width;
  for (scene::MenuItem* item : {back, forward}) {
    const scene::Size size = item->getContentSize();
    if (size.width > 0) item->setScale(std::min(1.0f, 0.95f * buttonWidth / size.width));
  }
  // Uses the scaled height, so it has to come after the loop that sets the scale. Both buttons and
  // the counter between them share this centre line.
  const float stepY = top - back->getContentSize().height * back->getScale() / 2;
  back->setPosition(centreX - 0.33f * area.size.width, stepY);
  forward->setPosition(centreX + 0.33f * area.size.width, stepY);
  steps->addChild(back);
  steps->addChild(forward);
  addChild(steps, 4);
  lineLabel_ =
      ui::makeLabel("", ui::kBoldFont, ui::fontSize(22), ui::darkColour(), 0.34f * area.size.width);
  if (lineLabel_ == nullptr) return false;
  lineLabel_->setPosition(centreX, stepY);
  addChild(lineLabel_, 3);
  top = stepY - back->getContentSize().height * back->getScale() / 2 - 8;

  // Every line, in a scroll view filling the rest; a tap on one sets it up on the board.
  const float rowHeight = ui::fontSize(22) * 1.6f;
  const float bottom = area.origin.y + 0.02f * area.size.height;
  // The content is one row taller than the lines need. Ten lines in rows of 40 ask for 440 and
  // leave half a row free above the first and below the last.
  scene::ScrollView* list = ui::makeVerticalScrollView(
      {area.size.width, top - bottom}, rowHeight * static_cast<float>(lines_.size()) + rowHeight);
  if (list == nullptr) return false;
  list->setPosition(area.origin.x, bottom);
  addChild(list, 2);
  scene::Menu* rows = ui::makeMenuAtOrigin();
  if (rows == nullptr) return false;
  list->getContainer()->addChild(rows);
  const float height = list->getContainerSize().height;
  // Rows hang from the top of the container: with a height of 440 and rows of 40, the first is
  // centred at 400 and the tenth at 40. The callback captures `i` by value, so each row keeps its
  // own line number after the loop.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    scene::Label* text =
        ui::makeLabel(lines_[i].text, ui::kBoldFont, ui::fontSize(22),
                      lines_[i].kind == SolutionLine::Kind::Try ? scene::Color3B(110, 110, 110)
                                                                : ui::darkColour());
    if (text == nullptr) continue;
    scene::MenuItemLabel* row = scene::MenuItemLabel::create(text, [this, i](scene::Ref*) {
      ui::playClick();
      selectLine(i);
    });
    if (row == nullptr) continue;
    row->setName("line-" + std::to_string(i + 1));
    row->setAnchorPoint({0.0f, 0.5f});
    row->setPosition(0.05f * area.size.width, height - rowHeight * (static_cast<float>(i) + 1));
    rows->addChild(row);
    lineLabels_.push_back(text);
  }
  setBackKeyEnabled(true);
  // Comes last because it colours the row labels and draws on the board and the counter, which
  // must all exist by then.
  selectLine(0);
  return true;
}

// An index past the end is ignored and leaves the current line and step as they are.
void SolutionLayer::selectLine(std::size_t index) {
  if (index >= lines_.size()) return;
  selected_ = index;
  step_ = 0;
  // Every row is coloured again, which also gives the row selected before its own colour back:
  // grey for a try, dark for the rest.
  for (std::size_t i = 0; i < lineLabels_.size(); ++i)
    lineLabels_[i]->setColor(i == index ? scene::Color3B(150, 40, 30)
                             : lines_[i].kind == SolutionLine::Kind::Try
                                 ? scene::Color3B(110, 110, 110)
                                 : ui::darkColour());
  showStep();
}

void SolutionLayer::stepForward() {
  ui::playClick();
  // At the end of the line the step stays put and the same position is drawn again; `stepBack`
  // does likewise at 0.
  if (step_ < lines_[selected_].moves.size()) ++step_;
  showStep();
}

void SolutionLayer::stepBack() {
  ui::playClick();
  if (step_ > 0) --step_;
  showStep();
}

// Replays the line from the start position each time, so going back is simply replaying one move
// fewer and no move has to be taken back. At step 2 the first two moves are played.
void SolutionLayer::showStep() {
  merlon::Board board;
  merlon::BoardIO::readFEN(board, fen_);
  std::vector<int> marks;
  const SolutionLine& line = lines_[selected_];
  for (std::size_t i = 0; i < step_ && i < line.moves.size(); ++i) {
    // The move text is read against the position reached so far, so the moves have to be played in
    // order and none can be skipped.
    const merlon::Move m =
        merlon::Notation::value(board, board.sideToMove, merlon::Notation::UCI_IN, line.moves[i]);
    // A move that cannot be read ends the replay, and the board shows the position before it.
    if (merlon::IsNull(m)) break;
    board.doMove(m);
    // Overwritten at each move, so only the last one played is tinted; at step 0 nothing is.
    marks = {merlon::StartSquare(m), merlon::DestSquare(m)};
  }
  board_->show(board);
  board_->mark(marks);
  lineLabel_->setString(std::to_string(step_) + " / " + std::to_string(line.moves.size()));
}

void SolutionLayer::keyBackClicked() {
  ui::playClick();
  // Popping uncovers the screen that pushed this one, in the state it was left in.
  scene::Director::getInstance()->popScene();
}

}  // namespace tarnwick
