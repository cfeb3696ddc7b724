// BoardChessLayer.cpp: the board layer's construction, layout, squares and pieces, locking.
#include "play/BoardChessLayer.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/SettingsKeys.h"
#include "play/BlackReply.h"
#include "play/FieldInBoard.h"
#include "play/PawnInBoard.h"
#include "play/ScoreAndPuzzleField.h"
#include "play/StarField.h"
#include "play/popups/SuccessPopup.h"
#include "puzzle/ProblemCredit.h"
#include "puzzle/Puzzle.h"
#include "scene/Director.h"
#include "state/ResourceManager.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {

// The room between the bars, the board, the credit and the separator lines.
constexpr float kGap = 6.0f;

// The inner board inside the board picture, as fractions of the picture's size.
constexpr float kInnerBoardShare = 0.8664690f;
constexpr float kInnerBoardLeft = 0.066765f;
constexpr float kInnerBoardBottom = 0.086053f;

}  // namespace

BoardChessLayer* BoardChessLayer::createWithPuzzle(Puzzle* puzzle) {
  return scene::createAutoreleasedWith<BoardChessLayer>(&BoardChessLayer::initWithPuzzle, puzzle);
}

BoardChessLayer::~BoardChessLayer() {
  for (FieldInBoard* field : fields) field->release();
  if (boardKeep) boardKeep->release();
}

bool BoardChessLayer::initWithPuzzle(Puzzle* puzzle) {
  // A record whose catalogue entry did not parse has no board and no variation to play.
  if (!puzzle || !puzzle->isReady()) return false;
  currentPuzzle = puzzle;
  puzzle->loadData();
  puzzle->storeData(false);

  blackPair = puzzle->randomMove();
  const std::vector<MovePair*> moves = puzzle->getMovesHistory();
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (moves[i]->isUsed()) {
      blackPair = moves[i];
      puzzle->setCurSecondMove(static_cast<int>(i));
    }
  }
  if (!blackPair) return false;
  blackPair->setUsed(true);

  const std::string mode = keys::ModeForPlay.get();
  if (mode == keys::kModeArcade) {
    keys::LastPlayedArcade.set(puzzle->getDay());
  } else if (mode == keys::kModePuzzle) {
    keys::LastPlayedPuzzle.set(puzzle->getDay());
  }
  if (!initLayer()) return false;
  addFieldsInBoard(puzzle->getPawnsSet());
  return true;
}

bool BoardChessLayer::initLayer() {
  if (!Layer::init()) return false;
  boardWhiteCount = 0;
  playing = true;
  whiteTurn = true;
  locked = false;
  takingBack = false;
  movePending = false;
  blackInCheck = false;
  firstMoveDone = false;
  lastMovedPiece = nullptr;
  skin = keys::AorBskin.get();

  ResourceManager* resources = ResourceManager::getInstance();
  resources->setFirstStartTime();
  resources->getFirstStartTimeDayDiff(true);
  resources->getLastGamePlayedTimeDayDiff();

  setBackKeyEnabled(true);
  setTouchPriority(0);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  setTag(kTag);

  boardSprite = scene::Sprite::create(skin + "_chessboard.png");
  if (!boardSprite) {
    platform::logLine("board layer: no board picture for skin " + skin);
    return false;
  }
  boardSprite->setAnchorPoint(scene::Vec2(0.5f, 0.5f));
  addChild(boardSprite, 2);
  boardSprite->retain();
  boardKeep = boardSprite;

  const scene::Size picture = boardSprite->getContentSize();
  gameboard =
      scene::LayerColor::create(scene::Color4B(40, 50, 60, 0), kInnerBoardShare * picture.width,
                                kInnerBoardShare * picture.height);
  gameboard->setPosition(kInnerBoardLeft * picture.width, kInnerBoardBottom * picture.height);
  boardSprite->addChild(gameboard, 3);

  reply = std::make_unique<BlackReply>();

  scoreField = ScoreAndPuzzleField::create(this);
  if (!scoreField) return false;
  addChild(scoreField, 1);
  scoreField->setWhiteMoves(boardWhiteCount);
  starField = StarField::create(this);
  if (!starField) return false;
  addChild(starField, 1);
  layout();
  return true;
}

void BoardChessLayer::onDesignSizeChanged(const scene::Size& previousWinSize) {
  // The children first (texts rasterised for the new density), then the places: the board,
  // its squares, pieces, a piece on its way and the pop-ups on it move as one.
  Layer::onDesignSizeChanged(previousWinSize);
  layout();
  starField->placePopups();
}

scene::Label* BoardChessLayer::creditLabel(float width) {
  // Who composed (or played) the problem, when and where, as a printed collection credits it.
  // Made once; a new layout only gives it another wrap width.
  auto* credit = dynamic_cast<scene::Label*>(getChildByName("credit"));
  if (credit == nullptr) {
    std::string text = creditLine(dayCredit(currentPuzzle->getDay()));
    if (text.empty()) text = ui::tr("STRING_COMPOSER_UNKNOWN");
    credit = ui::makeLabel(text, ui::kBoldFont, ui::fontSize(22), ui::darkColour(), width);
    if (credit == nullptr) return nullptr;
    credit->setName("credit");
    credit->setAnchorPoint({0.5f, 1.0f});
    addChild(credit, 1);
  } else {
    credit->setDimensions(width, 0.0f);
  }
  return credit;
}

void BoardChessLayer::addSeparatorLine(float x, float y, float width) {
  if (scene::Sprite* line = scene::Sprite::create("line.png")) {
    line->setScale(width / line->getContentSize().width, 1.0f);
    line->setPosition(x, y);
    addChild(line, 1);
    separatorLines.push_back(line);
  }
}

void BoardChessLayer::layout() {
  scene::Director* director = scene::Director::getInstance();
  const scene::Size visible = director->getVisibleSize();
  const scene::Vec2 origin = director->getVisibleOrigin();
  for (scene::Sprite* line : separatorLines) line->removeFromParent();
  separatorLines.clear();
  if (visible.width <= visible.height) {
    layoutPortrait(visible, origin);
  } else {
    layoutLandscape(visible, origin);
  }
}

void BoardChessLayer::layoutPortrait(const scene::Size& visible, const scene::Vec2& origin) {
  // The header on top, the board under it, the star bar under the board, the board as wide as
  // the screen allows once both bars have their room.
  const scene::Size picture = boardSprite->getContentSize();
  scoreField->layoutForWidth(visible.width);
  starField->layoutForWidth(visible.width);
  const float headerHeight = scoreField->getScoreFieldHeight();
  const float barHeight = starField->getStarFieldHeight();
  scene::Label* credit = creditLabel(0.9f * visible.width);
  const float creditHeight = credit ? credit->getContentSize().height + 2.0f * kGap : 0.0f;
  const float room = visible.height - headerHeight - barHeight - creditHeight - 4.0f * kGap;
  gameboardScale = std::min(visible.width / picture.width, room / picture.height);
  boardSprite->setScale(gameboardScale);
  const float boardHeight = picture.height * gameboardScale;
  const float centreX = origin.x + visible.width / 2.0f;
  // Tall screens get separator lines and wider gaps; others are packed closely.
  const float spare = visible.height - headerHeight - boardHeight - barHeight - creditHeight;
  const bool tall = ResourceManager::getInstance()->getScreenRatio() < 0.6f && spare > 6.0f * kGap;
  // The spare height goes in equal parts above the board, under it and under the star bar,
  // so the board and its bar stand in the middle of the room below the header.
  const float gap = tall ? spare / 6.0f : std::max(kGap, spare / 3.0f);
  float y = origin.y + visible.height - headerHeight;
  scoreField->setPosition(origin.x, y);
  y -= gap;
  if (tall) {
    addSeparatorLine(centreX, y, visible.width);
    y -= gap;
  }
  boardSprite->setPosition(centreX, y - boardHeight / 2.0f);
  y -= boardHeight;
  // The credit sits right under the board it speaks of, above the star bar (the screen's
  // bottom edge is the background's dark border, where dark text cannot be read).
  if (credit) {
    credit->setPosition(centreX, y - kGap);
    y -= creditHeight;
  }
  y -= gap;
  if (tall) {
    addSeparatorLine(centreX, y, visible.width);
    y -= gap;
  }
  starField->setPosition(origin.x, y - barHeight);
}

void BoardChessLayer::layoutLandscape(const scene::Size& visible, const scene::Vec2& origin) {
  // The board at the full height on the left; the header at the top and the star bar at the
  // bottom of a panel beside it, which keeps at least kPanelShare of the bars' own width so
  // that their buttons stay large enough to hit.
  const scene::Size picture = boardSprite->getContentSize();
  const float barsWidth = std::max(scoreField->getNaturalWidth(), starField->getNaturalWidth());
  const float minPanel = kPanelShare * barsWidth;
  gameboardScale = std::min((visible.height - 2.0f * kGap) / picture.height,
                            (visible.width - minPanel - 3.0f * kGap) / picture.width);
  boardSprite->setScale(gameboardScale);
  const float boardWidth = picture.width * gameboardScale;
  const float panelLeft = origin.x + 2.0f * kGap + boardWidth;
  const float panelWidth = origin.x + visible.width - kGap - panelLeft;
  const float barWidth = std::min(panelWidth, barsWidth);
  boardSprite->setPosition(origin.x + kGap + boardWidth / 2.0f, origin.y + visible.height / 2.0f);
  scoreField->layoutForWidth(barWidth);
  starField->layoutForWidth(barWidth);
  const float barLeft = panelLeft + (panelWidth - barWidth) / 2.0f;
  const float top = origin.y + visible.height / 2.0f + picture.height * gameboardScale / 2.0f;
  const float bottom = top - picture.height * gameboardScale;
  scoreField->setPosition(barLeft, top - scoreField->getScoreFieldHeight());
  starField->setPosition(barLeft, bottom);
  addSeparatorLine(panelLeft + panelWidth / 2.0f,
                   top - scoreField->getScoreFieldHeight() - 2.0f * kGap, barWidth);
  addSeparatorLine(panelLeft + panelWidth / 2.0f,
                   bottom + starField->getStarFieldHeight() + 2.0f * kGap, barWidth);
  // The credit in the panel, between the two lines.
  if (scene::Label* line = creditLabel(barWidth)) {
    line->setPosition(panelLeft + panelWidth / 2.0f,
                      origin.y + visible.height / 2.0f + line->getContentSize().height / 2.0f);
  }
}

std::string BoardChessLayer::getPawnTypeAndColor(char letter, const std::string& style) {
  switch (letter) {
    case 'B':
      return style + "_white_pawn.png";
    case 'S':
      return style + "_white_knight.png";
    case 'L':
      return style + "_white_bishop.png";
    case 'T':
      return style + "_white_rook.png";
    case 'D':
      return style + "_white_queen.png";
    case 'K':
      return style + "_white_king.png";
    case 'b':
      return style + "_black_pawn.png";
    case 's':
      return style + "_black_knight.png";
    case 'l':
      return style + "_black_bishop.png";
    case 't':
      return style + "_black_rook.png";
    case 'd':
      return style + "_black_queen.png";
    case 'k':
      return style + "_black_king.png";
    default:
      return "";
  }
}

void BoardChessLayer::addFieldsInBoard(const std::string& pawnsSet) {
  const float side = getSquareSide();
  const std::string style = keys::PiecesStyle.get();
  fields.reserve(64);
  for (int i = 0; i < 64; ++i) {
    const int b = i / 8, a = i % 8;
    FieldInBoard* field = FieldInBoard::create(a, b, this);
    field->setX(static_cast<float>(a) * side);
    field->setY(static_cast<float>(7 - b) * side);
    gameboard->addChild(field, 2);
    field->retain();
    fields.push_back(field);
    // A short position text (a malformed entry) leaves the rest of the board empty.
    if (static_cast<std::size_t>(i) >= pawnsSet.size()) continue;
    const std::string name = getPawnTypeAndColor(pawnsSet[static_cast<std::size_t>(i)], style);
    if (name.empty()) continue;
    PawnInBoard* piece = PawnInBoard::create(this, a, b, name);
    if (!piece) continue;
    piece->setPosition(field->getX(), field->getY());
    gameboard->addChild(piece, 3);
    field->setPawn(piece);
    piece->setBlack(name.find("black") != std::string::npos);
  }
}

bool BoardChessLayer::onTouchBegan(scene::Touch*) {
  // Registered only so nothing below the board gets a touch first; the squares take them all.
  return false;
}

FieldInBoard* BoardChessLayer::getFieldAt(int a, int b) const {
  if (a < 0 || a > 7 || b < 0 || b > 7) return nullptr;
  const std::size_t index = static_cast<std::size_t>(a + 8 * b);
  return index < fields.size() ? fields[index] : nullptr;
}

FieldInBoard* BoardChessLayer::getFieldFromSquare(int square) const {
  if (square < 0 || square > 63) return nullptr;
  return getFieldAt(square % 8, 7 - square / 8);
}

FieldInBoard* BoardChessLayer::getFieldFromPoint(const scene::Vec2& point) const {
  for (FieldInBoard* field : fields) {
    if (field->getBoundingBox().containsPoint(point)) return field;
  }
  return nullptr;
}

float BoardChessLayer::getBoardWidth() const {
  return gameboard ? gameboard->getContentSize().width : 0.0f;
}
float BoardChessLayer::getBoardHeight() const {
  return gameboard ? gameboard->getContentSize().height : 0.0f;
}

PlainBoard BoardChessLayer::plainBoard() const {
  PlainBoard plain;
  for (FieldInBoard* field : fields) {
    if (PawnInBoard* piece = field->getPawn()) {
      plain.set(field->getSquare(), PlainBoard::pieceCode(piece->getType(), !piece->isBlack()));
    }
  }
  return plain;
}

std::string BoardChessLayer::generateFEN() const {
  return plainBoard().generateFEN();
}

void BoardChessLayer::lock() {
  locked = true;
  selection.clearMarks();
}

void BoardChessLayer::unlock() {
  locked = false;
}

void BoardChessLayer::deletePawn(PawnInBoard* piece) {
  if (!piece) return;
  if (lastMovedPiece == piece) lastMovedPiece = nullptr;
  if (heldPiece == piece) heldPiece = nullptr;
  if (pawnDelay == piece) pawnDelay = nullptr;
  gameboard->removeChild(piece, true);
}

void BoardChessLayer::setButtonsEnabled(bool on) {
  if (starField) starField->setButtonsEnabled(on);
  if (scoreField) scoreField->setButtonsEnabled(on);
  if (!on) {
    lock();
  } else if (whiteTurn) {
    unlock();
  }
}

bool BoardChessLayer::isSideInCheck(merlon::ColorType side) {
  return reply->isSideInCheck(plainBoard(), side);
}

}  // namespace tarnwick
