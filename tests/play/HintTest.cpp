// HintTest.cpp: the two-step hints with their coin and score costs, the wallet limits, the
// wording after a wrong first move, and hints for the answer once the key is found.
#include <map>

#include "play/StarField.h"
#include "tests/play/PlayHarness.h"

namespace tarnwick::testing {
namespace {

// Puzzle mode keeps the score still, so every point is the hint's.
class HintPlay : public PlayHarness {
 protected:
  // Asked from the current layer at each call, so it stays right after a new start().
  StarField* bar() { return layer()->getStarField(); }
  void pressHint() {
    const scene::Rect box = bar()->getHintButton()->getBoundingBoxInWorld();
    tap(scene::Vec2(box.getMidX(), box.getMidY()));
  }
  // The move text begins with a German piece letter, pawns included: 'B' is a pawn and 'L' a
  // bishop, so English letters would mislead here. at() throws for a letter outside the table.
  std::string pieceNameOf(const std::string& moveText) {
    static const std::map<char, const char*> names = {
        {'B', "STRING_PAWN"}, {'S', "STRING_KNIGHT"}, {'L', "STRING_BISHOP"},
        {'T', "STRING_ROOK"}, {'D', "STRING_QUEEN"},  {'K', "STRING_KING"}};
    return LanguageManager::Translate(names.at(moveText[0]));
  }
};

// Four presses of the hint button in a row on one unsolved key. The first two sell the two hint
// steps, the later two show again what was bought.
TEST_F(HintPlay, KeyHintsPressByPress) {
  start(2, keys::kModePuzzle);
  Puzzle* p = layer()->getCurrentPuzzle();
  const std::string key = p->getFirstGoodMoveStr();
  const std::string piece = pieceNameOf(key);
  struct Press {
    bool offer;   // an offer pop-up comes first
    int coins;    // wallet afterwards
    int score;    // score afterwards
    bool square;  // the display shows the target square
  };
  // The wallet starts at 100 and the score at 1800. A sold step takes 10 coins and 100 points;
  // showing both bought steps again costs no coins but still 100 points, hence 80 coins throughout
  // and 1500, then 1400.
  const Press presses[] = {{true, 90, 1700, false},
                           {true, 80, 1600, true},
                           {false, 80, 1500, true},
                           {false, 80, 1400, true}};
  int n = 0;
  for (const Press& press : presses) {
    SCOPED_TRACE("press " + std::to_string(++n));
    pressHint();
    ASSERT_NE(bar()->getHintPopup(), nullptr);
    EXPECT_TRUE(layer()->isLocked());
    // While a step is unsold the press opens an offer, and OK replaces it with the display. Once
    // both are sold the display opens directly.
    if (press.offer) {
      EXPECT_EQ(bar()->getHintPopup()->getName(), "hintOffer");
      tapButton("STRING_OK_BTN_LABEL");
    }
    ASSERT_NE(bar()->getHintPopup(), nullptr);
    EXPECT_EQ(bar()->getHintPopup()->getName(), "hintDisplay");
    EXPECT_EQ(keys::CoinsAtStart.get(), press.coins);
    EXPECT_EQ(p->getScore(), press.score);
    EXPECT_EQ(bar()->getHintSquareLabel()->isVisible(), press.square);
    // The square is known from the first press on, even while its label is hidden. It follows the
    // piece letter directly, as d4 does in "Dd4"; this cut would not suit a capture written with
    // an 'x'.
    EXPECT_EQ(bar()->getHintSquare(), key.substr(1, 2));
    // The square's name fits its marker; the piece alone stands in the pop-up's middle.
    const scene::Node* display = bar()->getHintPopup();
    const scene::Node* marker = display->getChildByName("hintMarker");
    const scene::Node* shownPiece = display->getChildByName("hintPiece");
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(shownPiece, nullptr);
    if (press.square) {
      const scene::Rect text = bar()->getHintSquareLabel()->getBoundingBox();
      const scene::Rect box = marker->getBoundingBox();
      EXPECT_GE(text.getMinX(), box.getMinX());
      EXPECT_LE(text.getMaxX(), box.getMaxX());
    } else {
      EXPECT_FLOAT_EQ(shownPiece->getPositionX(), display->getContentSize().width / 2.0f);
    }
    if (press.square) {
      EXPECT_EQ(bar()->getHintLabel()->getString(), piece);
    } else {
      // Until the square is sold the label carries the whole phrase; afterwards it is shortened to
      // the piece name, beside the marker.
      EXPECT_EQ(bar()->getHintLabel()->getString(),
                LanguageManager::Translate("STRING_NEXT_MOVE") + " " + piece);
    }
    tapButton("STRING_OK_BTN_LABEL");
    EXPECT_EQ(bar()->getHintPopup(), nullptr);
    // Closing has to unlock the board again, or the next round's press would start from a locked
    // one.
    EXPECT_FALSE(layer()->isLocked());
  }
  EXPECT_TRUE(p->isFirstHintUsed());
  EXPECT_TRUE(p->isSecondHintUsed());
}

// Coins and points are taken at OK, not when the offer opens, and the used flag is set no earlier.
TEST_F(HintPlay, CancellingAnOfferCostsNothing) {
  start(2, keys::kModePuzzle);
  pressHint();
  tapButton("STRING_CANCEL_BTN_LABEL");
  EXPECT_EQ(bar()->getHintPopup(), nullptr);
  EXPECT_EQ(keys::CoinsAtStart.get(), 100);
  // A full 1800 and not 1799, because puzzle mode does not charge the clock's first second.
  EXPECT_EQ(layer()->getCurrentPuzzle()->getScore(), 1800);
  EXPECT_FALSE(layer()->getCurrentPuzzle()->isFirstHintUsed());
  EXPECT_FALSE(bar()->getUndoButton()->isEnabled()) << "no move yet: nothing to undo";
  EXPECT_EQ(bar()->getUndoButton()->getOpacity(), StarField::kDisabledOpacity);
  EXPECT_TRUE(bar()->getHintButton()->isEnabled()) << "closing the pop-up enables the hint";
  EXPECT_EQ(bar()->getHintButton()->getOpacity(), 255);
}

TEST_F(HintPlay, AnEmptyWalletGetsTheNotEnoughCoinsPopUp) {
  // Set before start(), so the layer meets an empty wallet from the outset.
  keys::CoinsAtStart.set(0);
  start(2, keys::kModePuzzle);
  pressHint();
  // With no coins the press does not get as far as an offer; a pop-up of its own takes its place.
  EXPECT_EQ(bar()->getHintPopup(), nullptr);
  ASSERT_NE(bar()->getCoinsPopup(), nullptr);
  EXPECT_TRUE(layer()->isLocked()) << "the pop-up locks the board until it closes";
  tapButton("STRING_CANCEL_BTN_LABEL");
  EXPECT_EQ(bar()->getCoinsPopup(), nullptr);
  EXPECT_FALSE(layer()->isLocked());
}

// Five coins lie between the two limits: enough for the offer to open, too few for the 10 a hint
// costs. OK then has to leave wallet, score and offer as they were, and cancel is the way out.
TEST_F(HintPlay, FiveCoinsOpenTheOfferButOkBuysNothing) {
  keys::CoinsAtStart.set(5);
  start(2, keys::kModePuzzle);
  pressHint();
  ASSERT_NE(bar()->getHintPopup(), nullptr);
  tapButton("STRING_OK_BTN_LABEL");
  ASSERT_NE(bar()->getHintPopup(), nullptr);
  EXPECT_EQ(bar()->getHintPopup()->getName(), "hintOffer") << "the offer stays open";
  EXPECT_EQ(keys::CoinsAtStart.get(), 5);
  EXPECT_EQ(layer()->getCurrentPuzzle()->getScore(), 1800);
  tapButton("STRING_CANCEL_BTN_LABEL");
  EXPECT_EQ(bar()->getHintPopup(), nullptr);
}

TEST_F(HintPlay, AfterAWrongFirstMoveTheWordingSaysBackAndNext) {
  start(2, keys::kModePuzzle);
  Puzzle* p = layer()->getCurrentPuzzle();
  const auto [from, to] = someWrongMove(p->getFirstGoodMove(), Kind::Quiet);
  playMove(from, to);
  // Lets the wrong move finish before the hint button is pressed.
  advance(1.2f);
  pressHint();
  tapButton("STRING_OK_BTN_LABEL");
  ASSERT_NE(bar()->getHintLabel(), nullptr);
  // The hint still names the piece of the key, not of the move just played; only the phrase before
  // it changes.
  EXPECT_EQ(bar()->getHintLabel()->getString(),
            LanguageManager::Translate("STRING_BACK_AND_NEXT_MOVE") + " " +
                pieceNameOf(p->getFirstGoodMoveStr()));
}

TEST_F(HintPlay, AfterTheKeyHintsConcernTheAnswer) {
  Puzzle* record = puzzle(2);
  record->setOpened();
  // Both key hints are marked as used in advance. If the answer shared these flags, the press
  // below would open the display at once instead of an offer.
  record->setFirstHintUsed(true);
  record->setSecondHintUsed(true);
  start(2, keys::kModePuzzle);
  Puzzle* p = layer()->getCurrentPuzzle();
  playWord(p->getFirstGoodMove());
  advance(1.2f);
  // The answer depends on the defence Black chose, so it is read after the reply. The puzzle and
  // the pair on the board must agree on it.
  const std::string answer = p->getSecondGoodMoveStr();
  ASSERT_EQ(answer, layer()->getBlackPair()->getWhiteString());
  pressHint();
  EXPECT_EQ(bar()->getHintPopup()->getName(), "hintOffer") << "the answer's hints are sold afresh";
  tapButton("STRING_OK_BTN_LABEL");
  EXPECT_EQ(keys::CoinsAtStart.get(), 100);  // 100 - 10 for the hint + 10 for the key's first star
  // The use is recorded on the black pair, apart from the puzzle's own two flags, which is why the
  // answer's hints can be sold separately.
  EXPECT_TRUE(layer()->getBlackPair()->isFirstHintUsed());
  EXPECT_FALSE(bar()->getHintSquareLabel()->isVisible())
      << "the first answer hint names the piece only";
  EXPECT_EQ(bar()->getHintLabel()->getString(),
            LanguageManager::Translate("STRING_NEXT_MOVE") + " " + pieceNameOf(answer));
  // Skips the capture sign after the piece letter: "Dxf7" starts at 2 and "Df7" at 1, and both
  // give "f7". The size test keeps the look at the second character in bounds.
  const std::size_t from = answer.size() > 1 && answer[1] == 'x' ? 2 : 1;
  EXPECT_EQ(bar()->getHintSquare(), answer.substr(from, 2));
}

}  // namespace
}  // namespace tarnwick::testing
