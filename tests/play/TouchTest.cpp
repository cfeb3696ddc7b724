// TouchTest.cpp: selection, tap and drag on the squares, the drag threshold, the animations
// and their z-order, and touches while Black thinks.
#include <algorithm>

#include "play/StarField.h"
#include "tests/play/PlayHarness.h"

namespace tarnwick::testing {
namespace {

// Drives the board by simulated touches and checks what they do to selection, marks, pieces and
// the move count. The helpers take the key move from the current layer, so a day must be started
// before they are used. A touch either selects, deselects or moves, and a move then runs through
// its animation to Black's reply, with the board refusing input in between. Timing matters
// throughout: some checks must fall inside an animation or before a reply, others after it, and
// the calls to advance and frames place them there.
class TouchPlay : public PlayHarness {
 protected:
  int keyFrom() { return originFor(layer()->getCurrentPuzzle()->getFirstGoodMove()); }
  int keyTo() { return moveDestination(layer()->getCurrentPuzzle()->getFirstGoodMove()); }
  int greenSquares() {
    int n = 0;
    // A painted square is recognised by opacity 50, and the selected square is painted too, so the
    // count is one more than the marked targets.
    for (FieldInBoard* f : layer()->getFields()) n += f->getOpacity() == 50 ? 1 : 0;
    return n;
  }
};

TEST_F(TouchPlay, ATapSelectsAndMarksTargetsASecondTapDeselects) {
  start(2);
  const int from = keyFrom();
  tapSquare(from);
  FieldInBoard* field = layer()->getFieldFromSquare(from);
  EXPECT_EQ(layer()->getSelection().selected(), field);
  EXPECT_TRUE(field->isActive());
  const TargetMarks marks = possibleTargets(layer()->plainBoard(), from);
  int marked = 0;
  for (int s = 0; s < 64; ++s) {
    FieldInBoard* f = layer()->getFieldFromSquare(s);
    // A target carries one of two flags, and either counts; the expected set is worked out
    // separately from the plain board, so marks that are missing and marks that are too many both
    // fail here.
    EXPECT_EQ(f->isPossible() || f->isPossibleBeating(), marks.accepts(s)) << "square " << s;
    marked += marks.accepts(s) ? 1 : 0;
  }
  EXPECT_EQ(greenSquares(), marked + 1);
  tapSquare(from);
  EXPECT_EQ(layer()->getSelection().selected(), nullptr);
  EXPECT_EQ(greenSquares(), 0);
}

TEST_F(TouchPlay, DragAndDropMakesTheMove) {
  start(2);
  const int from = keyFrom(), to = keyTo();
  tapSquare(from);  // a drag starts from the selected square
  dragSquares(from, to);
  // Long enough for the 0.3 s move animation to end, but too short for Black's reply.
  advance(0.4f);
  EXPECT_TRUE(layer()->getCurrentPuzzle()->isFirstMoveCorrect());
  EXPECT_EQ(layer()->getFieldFromSquare(from)->getPawn(), nullptr);
}

// A drag may start on a piece that is not selected, with or without another one selected.
TEST_F(TouchPlay, ADragFromAnUnselectedPieceMovesIt) {
  for (bool otherSelected : {false, true}) {
    SCOPED_TRACE(otherSelected);
    TearDown();
    SetUp();
    start(2);
    const int from = keyFrom(), to = keyTo();
    if (otherSelected) {
      for (int s = 0; s < 64; ++s) {
        PawnInBoard* piece = layer()->getFieldFromSquare(s)->getPawn();
        // Takes the first white piece in square order other than the key's own, so the drag below
        // begins while a different square is selected.
        if (s != from && piece != nullptr && !piece->isBlack()) {
          tapSquare(s);
          break;
        }
      }
      ASSERT_NE(layer()->getSelection().selected(), nullptr);
    }
    // Guards the point of the test in both rounds: were the key's piece already selected, this
    // would repeat the plain drag test.
    ASSERT_NE(layer()->getSelection().selected(), layer()->getFieldFromSquare(from));
    dragSquares(from, to);
    advance(0.4f);
    EXPECT_TRUE(layer()->getCurrentPuzzle()->isFirstMoveCorrect()) << "one drag made the move";
    EXPECT_EQ(layer()->getFieldFromSquare(from)->getPawn(), nullptr);
  }
}

// The last move on the board, White's or Black's, is tinted on its two squares; a move taken
// back gives the tint back to the move before it.
TEST_F(TouchPlay, TheLastMoveIsHighlighted) {
  start(2);
  // Squares are collected in rising order, which is why the expected pairs below are built with
  // min and max: a move from 12 to 5 must read 5, 12.
  auto tinted = [this] {
    std::vector<int> squares;
    for (int s = 0; s < 64; ++s) {
      if (layer()->getFieldFromSquare(s)->isLastMove()) squares.push_back(s);
    }
    return squares;
  };
  EXPECT_TRUE(tinted().empty());
  const int from = keyFrom(), to = keyTo();
  tapSquare(from);
  tapSquare(to);
  advance(0.4f);
  EXPECT_EQ(tinted(), (std::vector<int>{std::min(from, to), std::max(from, to)}));
  advance(1.0f);  // Black's reply
  // The composed reply names its destination; its origin is where Black's piece came from.
  const int b = moveDestination(layer()->getBlackPair()->getBlack());
  const std::vector<int> afterReply = tinted();
  ASSERT_EQ(afterReply.size(), 2u);
  EXPECT_TRUE(afterReply[0] == b || afterReply[1] == b);
  // Picks whichever of the two tinted squares is not the reply's destination, since the sorted
  // list does not tell origin from destination.
  EXPECT_EQ(
      layer()->getFieldFromSquare(afterReply[0] == b ? afterReply[1] : afterReply[0])->getPawn(),
      nullptr)
      << "the other end is the square Black left";
  EXPECT_NE(layer()->getFieldFromSquare(b)->getOpacity(), 1) << "drawn, not just flagged";

  // A wrong answer is taken back (arcade): the tint is Black's reply's again.
  const auto [wrongFrom, wrongTo] = someWrongMove(layer()->getBlackPair()->getWhite(), Kind::Quiet);
  ASSERT_GE(wrongFrom, 0);
  tapSquare(wrongFrom);
  tapSquare(wrongTo);
  // Checked early, while the wrong move still stands; 0.8 s later it has been taken back and the
  // earlier tint must have returned.
  advance(0.2f);
  EXPECT_EQ(tinted(),
            (std::vector<int>{std::min(wrongFrom, wrongTo), std::max(wrongFrom, wrongTo)}));
  advance(0.8f);
  EXPECT_FALSE(layer()->isTakingBack());
  EXPECT_EQ(tinted(), afterReply);
}

TEST_F(TouchPlay, AMoveShorterThanTheThresholdIsATap) {
  start(2);
  const int from = keyFrom();
  tapSquare(from);
  const scene::Vec2 c = centreOf(from);
  touchDown(c);
  frames(1);
  // The straight-line distance here is about 8.5 points, yet it must still count as a tap, because
  // the threshold is held against each axis separately and 6 is below 6.1.
  touchMove(c + scene::Vec2(6.0f, -6.0f));  // inside 6.1 points in both axes
  frames(1);
  touchUp(c + scene::Vec2(6.0f, -6.0f));
  frames(1);
  EXPECT_EQ(layer()->getSelection().selected(), nullptr) << "the tap toggled the selection off";
  EXPECT_FALSE(layer()->getFieldFromSquare(from)->getPawn()->isDragging());
  EXPECT_EQ(layer()->getBoardWhiteCount(), 0);
}

TEST_F(TouchPlay, ADropOutsideEveryTargetSendsThePieceBackAndKeepsItSelected) {
  start(2);
  const int from = keyFrom();
  const TargetMarks marks = possibleTargets(layer()->plainBoard(), from);
  int outside = -1;
  for (int s = 0; s < 64 && outside < 0; ++s) {
    // The origin is skipped as well as the targets, so the drop is a real attempt at a square the
    // piece cannot reach.
    if (s != from && !marks.accepts(s)) outside = s;
  }
  ASSERT_GE(outside, 0);
  PawnInBoard* piece = layer()->getFieldFromSquare(from)->getPawn();
  // The resting place is noted before any touch, so that the piece can be shown to return to
  // exactly this point.
  const scene::Vec2 home = piece->getPosition();
  tapSquare(from);
  dragSquares(from, outside);
  EXPECT_TRUE(piece->isAnimating());
  EXPECT_TRUE(piece->isShaking()) << "a drop it cannot make shakes instead of a silent snap back";
  advance(0.35f);
  EXPECT_FALSE(piece->isShaking());
  EXPECT_FALSE(piece->isAnimating());
  EXPECT_EQ(piece->getPosition(), home);
  EXPECT_EQ(layer()->getSelection().selected(), layer()->getFieldFromSquare(from));
  EXPECT_EQ(layer()->getBoardWhiteCount(), 0);
}

TEST_F(TouchPlay, WithoutMarkedTargetsTheTargetsStillAcceptTheMove) {
  // The setting is changed before the board is opened. It takes away the paint alone: the target
  // flags checked below are still set, and the move goes by them.
  keys::ShowPossibleMoves.set(false);
  start(2);
  tapSquare(keyFrom());
  EXPECT_EQ(greenSquares(), 1) << "only the selected square is painted";
  EXPECT_TRUE(layer()->getFieldFromSquare(keyTo())->isPossible() ||
              layer()->getFieldFromSquare(keyTo())->isPossibleBeating());
  tapSquare(keyTo());
  advance(0.4f);
  EXPECT_TRUE(layer()->getCurrentPuzzle()->isFirstMoveCorrect());
}

TEST_F(TouchPlay, MovesAnimateForThreeTenthsAndKnightsInTwoLegs) {
  start(2);
  const int from = keyFrom(), to = keyTo();
  PawnInBoard* piece = layer()->getFieldFromSquare(from)->getPawn();
  tapSquare(from);
  tapSquare(to);
  // The piece's column changes as soon as the move begins, not when the animation ends, so code
  // that reads it in between already sees the destination.
  EXPECT_EQ(piece->getA(), to % 8) << "the square is taken at the start";
  frames(16);  // about 0.27 s
  EXPECT_TRUE(piece->isAnimating());
  // Nineteen frames in all, about 0.32 s, which is just past the 0.3 s the animation takes.
  frames(3);
  EXPECT_FALSE(piece->isAnimating());
  // Row 0 gives 17 and row 7 gives 10, so the z-order grows as the row number falls.
  EXPECT_EQ(piece->getLocalZOrder(), 7 - to / 8 + 10) << "z-order follows the row";
}

TEST_F(TouchPlay, AKnightGoesOneSquareAlongItsLongerLegFirst) {
  // The first puzzle whose board has a white knight with a free square to jump to.
  int day = 0, from = -1, to = -1;
  for (int d = 1; d <= 20 && from < 0; ++d) {
    PlainBoard plain;
    if (!PlainBoard::fromCatalogueField(puzzle(d)->getPawnsSet(), plain)) continue;
    for (int s = 0; s < 64 && from < 0; ++s) {
      if (plain.at(s) != 2) continue;
      const TargetMarks marks = possibleTargets(plain, s);
      for (int t = 0; t < 64; ++t) {
        // Asking for an empty square keeps captures out of the test, so nothing but the knight's
        // own path is measured.
        if (marks.accepts(t) && plain.at(t) == 0) {
          day = d, from = s, to = t;
          // This leaves the innermost loop alone; the two outer loops stop because from is no
          // longer negative.
          break;
        }
      }
    }
  }
  ASSERT_GT(day, 0);
  start(day, keys::kModePuzzle);  // the move stands: no take-back follows
  PawnInBoard* knight = layer()->getFieldFromSquare(from)->getPawn();
  const scene::Vec2 start = knight->getPosition();
  const float side = layer()->getSquareSide();
  // One of the two differences is 2 in size and the other 1. From square 1 to 18 they are 1 and 2,
  // so the first leg goes one square side up in y and x stays as it was.
  const int df = to % 8 - from % 8, dr = to / 8 - from / 8;
  scene::Vec2 leg = start;
  if (std::abs(df) >= 2) {
    leg.x += df > 0 ? side : -side;
  } else {
    leg.y += dr > 0 ? side : -side;
  }
  tapSquare(from);
  tapSquare(to);
  // The frame after the lift ran the first step; the first leg ends after 9 (0.15 s).
  frames(8);
  EXPECT_NEAR(knight->getPosition().x, leg.x, 0.5f);
  EXPECT_NEAR(knight->getPosition().y, leg.y, 0.5f);
  EXPECT_TRUE(knight->isAnimating()) << "the second leg follows";
  frames(14);  // a float clock may need one frame more per leg
  EXPECT_FALSE(knight->isAnimating());
  // The end point is compared exactly, unlike the middle one, because the finished move must leave
  // the knight precisely on its square.
  EXPECT_EQ(knight->getPosition(), scene::Vec2(layer()->getFieldFromSquare(to)->getX(),
                                               layer()->getFieldFromSquare(to)->getY()));
}

TEST_F(TouchPlay, TouchesWhileBlackThinksAreClaimedAndIgnored) {
  start(2);
  playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
  ASSERT_TRUE(layer()->isLocked());
  const std::string position = layer()->generateFEN();
  // The pair is already chosen when the key is played, so a move that differs from its answer can
  // be picked before Black has replied.
  const auto [from, to] = someWrongMove(layer()->getBlackPair()->getWhite(), Kind::Quiet);
  tapSquare(from);
  tapSquare(to);
  EXPECT_EQ(layer()->getFieldFromSquare(from)->isActive(), false);
  EXPECT_EQ(layer()->generateFEN(), position);
  EXPECT_EQ(layer()->getBoardWhiteCount(), 1);
}

TEST_F(TouchPlay, TouchesWhileWhitesMoveAnimatesAreIgnored) {
  start(2, keys::kModePuzzle);
  const auto [from, to] =
      someWrongMove(layer()->getCurrentPuzzle()->getFirstGoodMove(), Kind::Quiet);
  tapSquare(from);
  tapSquare(to);
  // Makes sure the later taps really fall within the animation; otherwise the test would pass
  // without trying anything.
  ASSERT_TRUE(layer()->getFieldFromSquare(to)->getPawn()->isAnimating());
  const std::string during = layer()->generateFEN();
  // Chosen on the position after the first move, so these taps would be a playable move if the
  // board were listening.
  const auto [from2, to2] =
      someWrongMove(layer()->getCurrentPuzzle()->getFirstGoodMove(), Kind::Quiet);
  tapSquare(from2);
  tapSquare(to2);
  EXPECT_EQ(layer()->generateFEN(), during) << "no second move while the first one moves";
  advance(0.4f);
  EXPECT_EQ(layer()->getBoardWhiteCount(), 1);
}

TEST_F(TouchPlay, AHintClosedWhileBlackThinksKeepsTheBoardLocked) {
  start(2);
  playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
  ASSERT_FALSE(layer()->isWhiteTurn());
  const scene::Rect hint = layer()->getStarField()->getHintButton()->getBoundingBoxInWorld();
  tap(scene::Vec2(hint.getMidX(), hint.getMidY()));
  ASSERT_NE(layer()->getStarField()->getHintPopup(), nullptr);
  // Closing the pop-up must not unlock the board by itself; the lock belongs to Black's pending
  // reply and goes when that has been made.
  tapButton("STRING_CANCEL_BTN_LABEL");
  EXPECT_TRUE(layer()->isLocked()) << "Black is still to move";
  advance(1.2f);
  EXPECT_TRUE(layer()->isWhiteTurn());
  EXPECT_FALSE(layer()->isLocked());
}

TEST_F(TouchPlay, OffBoardLookupsGiveNoSquare) {
  start(2);
  EXPECT_EQ(layer()->getFieldFromSquare(127), nullptr);
  EXPECT_EQ(layer()->getFieldFromSquare(-1), nullptr);
  EXPECT_EQ(layer()->getFieldFromSquare(64), nullptr);
  EXPECT_EQ(layer()->getFieldAt(8, 0), nullptr);
  EXPECT_EQ(layer()->getFieldAt(0, -1), nullptr);
  // Square numbers count rows from the bottom and getFieldAt counts them from the top: square 0 is
  // column 0, row 7, and square 63 is column 7, row 0.
  EXPECT_EQ(layer()->getFieldFromSquare(0), layer()->getFieldAt(0, 7));
  EXPECT_EQ(layer()->getFieldFromSquare(63), layer()->getFieldAt(7, 0));
  EXPECT_EQ(BoardChessLayer::getPawnTypeAndColor('x', "2D"), "");
  EXPECT_EQ(BoardChessLayer::getPawnTypeAndColor('S', "3D"), "3D_white_knight.png");
  EXPECT_EQ(PawnInBoard::typeFromFileName("2D_black_knight.png"), kKnight);
}

TEST_F(TouchPlay, ModeSettingsDecideModeAndProgressFlag) {
  platform::settings().remove("Mode");
  // A missing key opens arcade and marks the record in progress.
  ASSERT_TRUE(GameScene::createWithDay(3) != nullptr);
  EXPECT_TRUE(puzzle(3)->isArcade());
  EXPECT_TRUE(puzzle(3)->isInProgress());
  keys::ModeForPlay.set(keys::kModePuzzle);
  // The flag is cleared first, so if it is set afterwards, opening the scene must have done it.
  puzzle(4)->setNoInProgress();
  ASSERT_TRUE(GameScene::createWithDay(4) != nullptr);
  EXPECT_FALSE(puzzle(4)->isArcade());
  EXPECT_FALSE(puzzle(4)->isInProgress()) << "puzzle mode leaves the flag alone";
  EXPECT_EQ(keys::LastPlayedPuzzle.get(), 4);
}

}  // namespace
}  // namespace tarnwick::testing
