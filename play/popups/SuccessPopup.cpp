// SuccessPopup.cpp: the solved puzzle's pop-up, its wheel of variations and its toggle.
#include "play/popups/SuccessPopup.h"

#include <algorithm>

#include <vector>

#include "play/popups/PopupParts.h"
#include "puzzle/MovePair.h"
#include "puzzle/Puzzle.h"
#include "scene/IntervalActions.h"
#include "widgets/MenuButton.h"
#include "widgets/UiKit.h"

namespace tarnwick {

using popups::addLabel;
using popups::popupMenu;
using ui::tr;

// Shows a solved puzzle's result and the ways on from it. The constructor puts the picture on the
// board and starts its growth, then build() fills it, working down from the title and up from the
// buttons so that the wheel gets the room left between. The buttons only run the callbacks in the
// caller's Actions. That includes the corner toggle: the picture moves when the caller calls
// toggle() on this object.
std::unique_ptr<SuccessPopup> SuccessPopup::open(scene::Sprite* board, Puzzle& puzzle,
                                                 const std::string& skin, const Actions& actions) {
  scene::Sprite* sprite = ui::popupPicture("popup_success.png");
  if (!sprite || !board) return nullptr;
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<SuccessPopup> popup(new SuccessPopup(board, sprite));
  popup->build(puzzle, skin, actions);
  return popup;
}

SuccessPopup::SuccessPopup(scene::Sprite* board, scene::Sprite* sprite)
    : board(board), sprite(sprite) {
  const scene::Size boardSize = board->getContentSize();
  centre = scene::Vec2(boardSize.width / 2.0f, boardSize.height / 2.0f);
  sprite->setPosition(centre);
  sprite->setScale(0.2f);
  // Grows from 0.2 to kScale in 0.15 seconds. Children added by build() are laid out in the
  // picture's own unscaled coordinates, so the running action does not disturb them.
  sprite->runAction(scene::ScaleTo::create(0.15f, kScale));
  ui::playSound(ui::kSuccessSound);
  board->addChild(sprite, 6);
}

void SuccessPopup::build(Puzzle& puzzle, const std::string& skin, const Actions& actions) {
  const scene::Size size = sprite->getContentSize();
  const bool arcade = puzzle.isArcade();
  // Texts sit on the light pop-up picture, so they take the dark design colour.
  const scene::Color3B dark = ui::darkColour();
  // Laid out from the content: title, score row and wheel from the top down, the buttons from
  // the bottom up, each clear of the frame's border and of each other.
  const float margin = kBorderShare * size.height;
  // For a picture 500 high, margin is 30 and gap is 10.
  const float gap = 0.02f * size.height;
  scene::Label* title = addLabel(sprite, tr("STRING_SUCCESS"), ui::kBoldFont, 34.0f, dark,
                                 size.width / 2.0f, size.height * 0.9f);
  title->setName("title");
  float y = size.height - margin;  // the lower edge of what is placed so far
  // Replaces the provisional height passed to addLabel, now that the label can be measured. With
  // the picture 500 high and a title of 40, y starts at 470, the title's centre goes to 450 and y
  // drops to 420.
  title->setPositionY(y - title->getContentSize().height / 2.0f);
  y -= title->getContentSize().height + gap;
  if (arcade) {
    scene::Label* caption = addLabel(sprite, tr("STRING_SCORE"), ui::kRegularFont, 26.0f, dark,
                                     size.width * 0.12f, size.height * 0.8f);
    // Anchored at its left edge, and the value at its right edge, so a longer score grows inwards
    // and not over the border.
    caption->setAnchorPoint(scene::Vec2(0.0f, 0.5f));
    scene::Label* value = addLabel(sprite, std::to_string(puzzle.getScore()), ui::kBoldFont, 26.0f,
                                   dark, size.width * 0.88f, size.height * 0.8f);
    value->setAnchorPoint(scene::Vec2(1.0f, 0.5f));
    value->setName("score");
    // The taller of the two sets the row height, and both are centred on the same line.
    const float row = std::max(caption->getContentSize().height, value->getContentSize().height);
    caption->setPositionY(y - row / 2.0f);
    value->setPositionY(y - row / 2.0f);
    y -= row + gap;
  }

  // The wheel: one segment per variation, the solved ones drawn over the open ones.
  const std::vector<MovePair*> moves = puzzle.getMovesHistory();
  const int total = static_cast<int>(moves.size());
  int solved = 0;
  for (MovePair* pair : moves) solved += pair->isSolved() ? 1 : 0;
  // The buttons first, bottom up, so the wheel can take the room left between.
  scene::MenuItem* next = ui::captionButton(tr("STRING_NEXT"), actions.next);
  scene::MenuItem* replay = ui::captionButton(tr("STRING_REPLAY_VARIANT"), actions.replay);
  scene::MenuItem* nextV = ui::captionButton(tr("STRING_NEXT_VARIANT"), actions.nextVariant);
  std::vector<scene::MenuItem*> items;
  std::vector<scene::MenuItem*> column;
  // Listed from top to bottom; buttons that are null are dropped and leave no hole in the column.
  for (scene::MenuItem* item : {next, replay, nextV, actions.solution}) {
    if (item) column.push_back(item);
  }
  float bottom = margin;
  // Walks the list backwards because placing starts at the bottom, so Next ends up on top.
  for (auto it = column.rbegin(); it != column.rend(); ++it) {
    scene::MenuItem* item = *it;
    item->setScale(1.0f, 0.85f);
    // The height as drawn, after the 0.85 scale: a button 60 high takes 51. With a margin of 30
    // and a gap of 10 its centre is at 55.5 and the next button starts at 86.
    const float height = item->getContentSize().height * 0.85f;
    item->setPosition(size.width / 2.0f, bottom + height / 2.0f);
    bottom += height + gap / 2.0f;
  }
  items = column;
  if (scene::Sprite* wheel = scene::Sprite::create(skin + "_wheel_bg.png")) {
    // Half a gap stays free above and below the wheel. With y at 420, bottom at 200 and a gap of
    // 10, room is 210 and runs from 205 to 415.
    const float room = y - bottom - gap;
    // Shrinks the wheel to fit the room but never draws it larger than 0.9.
    wheel->setScale(std::min(0.9f, room / wheel->getContentSize().height));
    wheel->setPosition(size.width / 2.0f, bottom + gap / 2.0f + room / 2.0f);
    wheel->setName("wheel");
    sprite->addChild(wheel, 2);
    // The wheel's own middle, which hides the member of the same name here: segments and count are
    // children of the wheel and need its coordinates.
    const scene::Vec2 centre(wheel->getContentSize().width / 2.0f,
                             wheel->getContentSize().height / 2.0f);
    // The division is between whole numbers, so 7 would give 51 and has its own value instead. An
    // empty list counts as one to avoid dividing by zero.
    const float step = total == 7 ? 51.5f : static_cast<float>(360 / (total > 0 ? total : 1));
    const std::string open = skin + "_wheel_" + std::to_string(total) + "_2.png";
    const std::string done = skin + "_wheel_" + std::to_string(total) + "_1.png";
    // Each segment picture is centred on the wheel and turned into place, so k = 1 stays unturned.
    // The z value also picks the name, 4 meaning solved.
    auto segment = [&](const std::string& picture, int k, int z) {
      if (scene::Sprite* s = scene::Sprite::create(picture)) {
        s->setPosition(centre);
        s->setRotation(static_cast<float>(k - 1) * step);
        s->setName(z == 4 ? "solved" : "open");
        wheel->addChild(s, z);
      }
    };
    segment(open, 1, 3);
    segment(done, 1, 4);
    // Segment 1 is already drawn in both layers, so the loops start at 2. With 4 variations and 2
    // solved, open segments lie at 0, 90, 180 and 270 degrees, and solved ones cover 0 and 90.
    for (int k = 2; k <= total; ++k) segment(open, k, 3);
    for (int k = 2; k <= solved; ++k) segment(done, k, 4);
    scene::Label* count = ui::scaledLabel(std::to_string(solved) + "/" + std::to_string(total),
                                          ui::kBoldFont, 40.0f, dark);
    count->setPosition(centre);
    count->setName("count");
    wheel->addChild(count, 6);
  }

  if (nextV && puzzle.getStars() == 3) {
    nextV->setEnabled(false);
    nextV->setOpacity(100);
    // The caption is a node of its own and is faded along with its button.
    if (auto* button = dynamic_cast<MenuButton*>(nextV); button && button->getCaption()) {
      button->getCaption()->setOpacity(100);
    }
  }
  // The two pictures have no callbacks of their own; the toggle that holds them reports the tap.
  scene::MenuItem* hide = scene::MenuItemImage::create("hideButton.png", "hideButton.png", nullptr);
  scene::MenuItem* show = scene::MenuItemImage::create("showButton.png", "showButton.png", nullptr);
  if (hide && show) {
    scene::MenuItemToggle* toggle = scene::MenuItemToggle::create({hide, show}, actions.toggle);
    toggle->setName("toggle");
    // In the corner, but off the picture's rim.
    toggle->setPosition(size.width * 0.88f, size.height * 0.9f);
    items.push_back(toggle);
  }
  popupMenu(sprite, items);
}

void SuccessPopup::toggle() {
  lowered = !lowered;
  if (!lowered) {
    sprite->setPosition(centre);
    return;
  }
  // The content size is unscaled, so kScale gives the height on the board.
  const float height = sprite->getContentSize().height * kScale;
  // Puts the top edge at 22% of the board's height. For a board 500 high and a picture 360 high as
  // drawn, the centre goes to 110 - 180 = -70 and the top edge to 110.
  sprite->setPosition(centre.x, board->getContentSize().height * 0.22f - height / 2.0f);
}

}  // namespace tarnwick
