// LibraryPlayLayer.cpp: the layout of the free-play screen and the turn of a tap into a judged
// move.
#include "play/library/LibraryPlayLayer.h"

#include "play/library/SolutionLayer.h"
#include "puzzle/ProblemCredit.h"
#include "puzzle/library/ProblemLibrary.h"
#include "scene/Director.h"
#include "widgets/Navigator.h"
#include "widgets/RebuildingScene.h"
#include "widgets/UiKit.h"

namespace tarnwick {

// Runs free play of one library problem: it lays out the screen and turns taps into moves that the
// attempt object judges. A tap enters through `onSquare`, which selects a piece or passes the move
// to `attempt_`, then redraws the board, the status words and the buttons from the result.
// `restart` puts all of that back to the start position and is also the last step of `init`, since
// it needs the board, label and buttons to exist. Giving up and finishing both unlock the solution
// screen, which is pushed on top, so the attempt is still here on return. When the window shape
// changes, a fresh layer is created and takes over the state of the old one.
scene::Scene* LibraryPlayLayer::scene(const std::string& id) {
  return RebuildingScene::create(create(id), [](scene::Layer* old) -> scene::Layer* {
    return static_cast<LibraryPlayLayer*>(old)->rebuiltForNewShape();
  });
}

// `create` runs the full `init`, so the new layer begins with a fresh attempt and its own board
// and labels. The state is copied over it afterwards; in the other order `restart` would wipe it.
LibraryPlayLayer* LibraryPlayLayer::rebuiltForNewShape() const {
  LibraryPlayLayer* fresh = create(std::string(problem_->id));
  if (fresh == nullptr) return nullptr;
  // The attempt goes on where it stood: the position, the selected piece, the words under it.
  fresh->attempt_ = attempt_;
  // Carried over so that the next retry still moves on to the following defence instead of
  // beginning again with the first.
  fresh->attempts_ = attempts_;
  fresh->givenUp_ = givenUp_;
  fresh->selected_ = selected_;
  fresh->board_->show(fresh->attempt_.board());
  // The board keeps no list of its marks to copy, so they are worked out again from the selected
  // piece, whose own square is tinted too. With nothing selected the list stays empty.
  std::vector<int> marks;
  if (selected_ >= 0) {
    marks = attempt_.targets(selected_);
    marks.push_back(selected_);
  }
  fresh->board_->mark(marks);
  fresh->status_->setString(status_->getString());
  // Has to follow the copying of `attempt_` and `givenUp_`, because the button states are derived
  // from them.
  fresh->refreshButtons();
  return fresh;
}

LibraryPlayLayer* LibraryPlayLayer::create(const std::string& id) {
  return scene::createAutoreleased<LibraryPlayLayer>(id);
}

// Fails for an unknown id or a tree that cannot be parsed, before any child is added. The rest is
// laid out from the header downwards, with `top` as the running upper edge, and from the buttons
// upwards; the board gets the space between.
bool LibraryPlayLayer::init(const std::string& id) {
  if (!Layer::init()) return false;
  problem_ = ProblemLibrary::shared().find(id);
  if (problem_ == nullptr || !SolutionTree::parse(problem_->tree, tree_)) return false;
  setName("library-play");
  if (scene::Sprite* background = ui::makeScreenBackground()) addChild(background, 0);
  const ui::Header header =
      ui::addHeader(this, ui::tr(problem_->mine ? "STRING_MY_PROBLEMS" : "STRING_CLASSICS"),
                    [this](scene::Ref*) { keyBackClicked(); });
  const scene::Rect area = ui::visibleRect();
  const float centreX = area.getMidX();
  float top = header.bottom - 12;
  std::string who(problem_->composer);
  if (who.empty()) who = ui::tr("STRING_COMPOSER_UNKNOWN");
  // The composer's name is left out of this call because it stands on a line of its own; the
  // second line is added only when year or source gives some text.
  const std::string where =
      creditLine("", std::string(problem_->year), std::string(problem_->source));
  if (scene::Label* credit =
          ui::makeLabel(who + (where.empty() ? "" : "\n" + where), ui::kBoldFont, ui::fontSize(24),
                        ui::darkColour(), 0.92f * area.size.width)) {
    credit->setName("credit");
    credit->setAnchorPoint({0.5f, 1.0f});
    credit->setPosition(centreX, top);
    addChild(credit, 3);
    top -= credit->getContentSize().height + 10;
  }
  status_ =
      ui::makeLabel("", ui::kBoldFont, ui::fontSize(24), ui::darkColour(), 0.92f * area.size.width);
  if (status_ == nullptr) return false;
  status_->setAnchorPoint({0.5f, 1.0f});
  status_->setPosition(centreX, top);
  addChild(status_, 3);
  // A fixed height of 2.6 text sizes is set aside, since the label is still empty here and its
  // later texts may wrap. The board therefore keeps its place whatever the status says.
  top -= ui::fontSize(24) * 2.6f;

  // Buttons along the bottom; the board fills what is left between.
  scene::Menu* menu = ui::makeMenuAtOrigin();
  if (menu == nullptr) return false;
  giveUpButton_ = ui::captionButton(
      ui::tr("STRING_GIVE_UP"), [this](scene::Ref*) { giveUp(); }, 24);
  solutionButton_ = ui::captionButton(
      ui::tr("STRING_SHOW_SOLUTION"), [this](scene::Ref*) { openSolution(); }, 24);
  scene::MenuItem* retry = ui::captionButton(
      ui::tr("STRING_RETRY"),
      [this](scene::Ref*) {
        ui::playClick();
        restart();
      },
      24);
  if (giveUpButton_ == nullptr || solutionButton_ == nullptr || retry == nullptr) return false;
  giveUpButton_->setName("STRING_GIVE_UP");
  solutionButton_->setName("STRING_SHOW_SOLUTION");
  retry->setName("STRING_RETRY");
  // Three columns around the centre: with a visible width of 640 each is 200 wide, so the buttons
  // sit at -200, 0 and +200 from the middle. A caption 250 wide is scaled to 190 / 250 = 0.76,
  // while a narrow one is never enlarged.
  const float buttonWidth = area.size.width / 3.2f;
  const float buttonY = area.origin.y + 0.06f * area.size.height;
  int column = 0;
  for (scene::MenuItem* item : {giveUpButton_, solutionButton_, retry}) {
    const scene::Size size = item->getContentSize();
    if (size.width > 0) item->setScale(std::min(1.0f, 0.95f * buttonWidth / size.width));
    item->setPosition(centreX + static_cast<float>(column - 1) * buttonWidth, buttonY);
    menu->addChild(item);
    ++column;
  }
  addChild(menu, 4);
  const float bottom = buttonY + 0.05f * area.size.height;
  // The board is square, so the tighter of width and height decides. Height left over is split
  // evenly: a gap of 700 with a side of 600 leaves 50 above and 50 below.
  const float side = std::min(0.94f * area.size.width, top - bottom);
  board_ = ProblemBoard::create(side, [this](int square) { onSquare(square); });
  if (board_ == nullptr) return false;
  board_->setPosition(centreX - side / 2, bottom + (top - bottom - side) / 2);
  addChild(board_, 2);
  setBackKeyEnabled(true);
  restart();
  return true;
}

const std::string& LibraryPlayLayer::getStatus() const {
  return status_->getString();
}

void LibraryPlayLayer::setStatus(const std::string& key) {
  status_->setString(ui::tr(key));
}

// The attempt is counted only if White has moved in it, so the first call from `init`, or a retry
// on an untouched board, keeps the same defence. The count must be taken before `start` begins the
// attempt anew.
void LibraryPlayLayer::restart() {
  if (attempt_.whiteMovesPlayed() > 0) ++attempts_;
  attempt_.start(problem_->fen, tree_);
  selected_ = -1;
  givenUp_ = false;
  board_->show(attempt_.board());
  board_->mark({});
  setStatus("STRING_LIB_TASK");
  refreshButtons();
}

// Must be called after each change to `attempt_` or `givenUp_`, as the buttons do not follow them
// by themselves. The solution button is dimmed by hand as well as disabled.
void LibraryPlayLayer::refreshButtons() {
  const bool shown = attempt_.isSolved() || givenUp_ || attempt_.isOver();
  solutionButton_->setEnabled(shown);
  solutionButton_->setOpacity(shown ? 255 : 110);
  giveUpButton_->setEnabled(!attempt_.isOver() && !givenUp_);
}

// The first tap selects and the second moves. A tap that is no target of the selected piece is
// treated as a new selection, so the player can switch pieces without clearing the old one first.
void LibraryPlayLayer::onSquare(int square) {
  if (attempt_.isOver() || givenUp_) return;
  const merlon::Piece piece = attempt_.board().squares[square];
  // White pieces are the non-empty codes below 8; Black's start at 8.
  const bool white = piece != merlon::EmptyPiece && piece < 8;
  if (selected_ >= 0) {
    const std::vector<int> targets = attempt_.targets(selected_);
    if (std::find(targets.begin(), targets.end(), square) != targets.end()) {
      // The number of earlier attempts picks the defence, modulo how many there are: with three
      // defences, attempts 0, 1, 2 and 3 meet defences 0, 1, 2 and 0.
      const LibraryAttempt::Step step = attempt_.play(selected_, square, attempts_);
      selected_ = -1;
      // The board is drawn after `play` returns, so White's move and any answer by Black appear
      // together.
      board_->show(attempt_.board());
      board_->mark({});
      switch (step.result) {
        case LibraryAttempt::Result::KeyPlayed:
          setStatus("STRING_LIB_KEY_RIGHT");
          break;
        case LibraryAttempt::Result::WrongFirst:
          setStatus("STRING_LIB_REFUTED");
          break;
        case LibraryAttempt::Result::Mate:
          ProblemLibrary::setSolved(problem_->id);
          setStatus("STRING_LIB_SOLVED");
          break;
        case LibraryAttempt::Result::NoMate:
          setStatus("STRING_LIB_NO_MATE");
          break;
        case LibraryAttempt::Result::Illegal:
          break;
      }
      refreshButtons();
      return;
    }
  }
  // Tapping the selected piece again, an empty square or a Black piece that cannot be taken clears
  // the selection.
  if (white && square != selected_) {
    selected_ = square;
    std::vector<int> marks = attempt_.targets(square);
    marks.push_back(square);
    board_->mark(marks);
  } else {
    selected_ = -1;
    board_->mark({});
  }
}

void LibraryPlayLayer::giveUp() {
  ui::playClick();
  // Set before `openSolution`, which refuses to open while the attempt is still running.
  givenUp_ = true;
  setStatus("STRING_LIB_GAVE_UP");
  refreshButtons();
  openSolution();
}

void LibraryPlayLayer::openSolution() {
  if (!(attempt_.isSolved() || givenUp_ || attempt_.isOver())) return;
  ui::playClick();
  std::string who(problem_->composer);
  if (who.empty()) who = ui::tr("STRING_COMPOSER_UNKNOWN");
  const std::string credit =
      creditLine(who, std::string(problem_->year), std::string(problem_->source));
  if (scene::Scene* s = SolutionLayer::scene(std::string(problem_->fen), tree_, credit))
    scene::Director::getInstance()->pushScene(s);
}

void LibraryPlayLayer::keyBackClicked() {
  ui::playClick();
  // The screen is replaced here, not popped, so the attempt ends with it.
  ui::replaceWithFade(navigator().libraryList(), ui::kFadeBack);
}

}  // namespace tarnwick
