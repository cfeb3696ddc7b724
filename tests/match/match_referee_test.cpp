// match_referee_test.cpp: the game-ending rules, score adjudication, Elo and the SPRT.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/boardio.h"
#include "tools/match/EloStats.h"
#include "tools/match/Referee.h"

namespace merlon::match {
namespace {

GameRecord recordOf(const std::string& fen, int halfMoves) {
  GameRecord r;
  EXPECT_TRUE(BoardIO::readFEN(r.board, fen)) << fen;
  r.halfMoves = halfMoves;
  r.keys.push_back(r.board.hashCode());
  return r;
}

TEST(MatchReferee, RulesEndTheGame) {
  struct Case {
    const char* fen;
    int halfMoves;
    Result result;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 0, Result::None, ""},
      {"3R2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 1 1", 1, Result::WhiteWins, "checkmate"},
      {"6k1/5ppp/8/8/8/8/5PPP/3r2K1 w - - 1 1", 1, Result::BlackWins, "checkmate"},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0, Result::Draw, "stalemate"},
      {"4k3/8/8/8/8/8/4R3/4K3 b - - 99 80", 99, Result::None, ""},
      {"4k3/8/8/8/8/8/4R3/4K3 b - - 100 80", 100, Result::Draw, "fifty-move rule"},
      // Mate on the hundredth ply is still mate.
      {"3R2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 100 90", 100, Result::WhiteWins, "checkmate"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, Result::Draw, "insufficient material"},
      {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 0, Result::Draw, "insufficient material"},
      {"4k3/8/8/8/8/8/8/1N2K3 b - - 0 1", 0, Result::Draw, "insufficient material"},
      {"4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", 0, Result::Draw,
       "insufficient material"},                                   // same colour
      {"2b1k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 0, Result::None, ""},  // opposite colours
      {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", 0, Result::None, ""},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0, Result::None, ""},
      {"1n2k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 0, Result::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    GameRecord r = recordOf(c.fen, c.halfMoves);
    const Verdict v = judgeByRules(r);
    EXPECT_EQ(v.result, c.result);
    EXPECT_EQ(v.reason, c.reason);
  }
}

TEST(MatchReferee, ThreefoldRepetitionCountsOnlyPositionsSinceTheLastIrreversibleMove) {
  GameRecord r = recordOf("4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", 0);
  const uint64_t start = r.keys.back();
  // The start position came back twice: three times in all.
  r.keys = {start, 11, 12, 13, start, 14, 15, 16, start};
  r.halfMoves = 8;
  EXPECT_EQ(judgeByRules(r).reason, "threefold repetition");
  // Only twice within the reversible stretch.
  r.halfMoves = 5;
  EXPECT_EQ(judgeByRules(r).result, Result::None);
  r.keys = {start, 11, 12, 13, start};
  r.halfMoves = 4;
  EXPECT_EQ(judgeByRules(r).result, Result::None);
}

TEST(MatchReferee, ScoreAdjudication) {
  ScoreRules rules;
  rules.resignScore = 600;
  rules.resignMoves = 2;
  rules.drawScore = 10;
  rules.drawMoves = 2;
  rules.drawFromMove = 30;
  const int unknown = INT_MIN;
  struct Case {
    std::vector<int> scores;  // per ply, from the mover's side, oldest first
    int move;
    bool whiteMovedLast;
    Result result;
  };
  const std::vector<Case> cases = {
      // White (last mover) sees -700 twice, Black +650 twice: White loses.
      {{20, 650, -700, 650, -700}, 20, true, Result::BlackWins},
      {{650, -700, 650, -700}, 20, false, Result::WhiteWins},
      // The winner does not agree, or a score is missing: play on.
      {{-700, 300, -700, 650}, 20, true, Result::None},
      {{-700, unknown, -700, 650}, 20, false, Result::None},
      {{650, -700}, 20, true, Result::None},  // one move each is not enough
      // Level scores: a draw from move 30 on, not before.
      {{5, -3, 0, 10}, 30, true, Result::Draw},
      {{5, -3, 0, 10}, 29, true, Result::None},
      {{5, -3, 0, 11}, 30, true, Result::None},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    EXPECT_EQ(judgeByScores(c.scores, c.move, rules, c.whiteMovedLast).result, c.result);
  }
  // Off by default.
  EXPECT_EQ(
      judgeByScores({650, -700, 650, -700, 650, -700, 650, -700}, 50, ScoreRules{}, true).result,
      Result::None);
}

TEST(MatchStats, EloIntervalAndSprt) {
  EXPECT_NEAR(estimateElo({50, 0, 50}).elo, 0, 1e-9);
  EXPECT_NEAR(estimateElo({75, 0, 25}).elo, 190.85, 0.01);
  EXPECT_NEAR(estimateElo({25, 50, 25}).elo, 0, 1e-9);
  // More games, narrower interval; draws narrow it too.
  const EloEstimate few = estimateElo({30, 40, 30}), many = estimateElo({300, 400, 300});
  EXPECT_LT(many.high - many.low, few.high - few.low);
  EXPECT_LT(few.low, 0);
  EXPECT_GT(few.high, 0);
  EXPECT_LT(estimateElo({40, 20, 40}).high, estimateElo({50, 0, 50}).high);
  // A clear loss still has a finite lower bound short of -999 once the sample is mixed.
  const EloEstimate loss = estimateElo({10, 20, 70});
  EXPECT_LT(loss.high, 0);
  EXPECT_GT(loss.low, -999);
  EXPECT_LT(loss.los, 0.01);

  const Sprt s{0, 10, 0.05, 0.05};
  EXPECT_NEAR(s.upperBound(), 2.944, 0.001);
  EXPECT_EQ(sprtDecision({20, 60, 20}, s), "");
  EXPECT_EQ(sprtDecision({700, 1000, 300}, s), "H1 accepted");
  EXPECT_EQ(sprtDecision({300, 1000, 700}, s), "H0 accepted");
  EXPECT_EQ(sprtDecision({1000, 2000, 1000}, s), "H0 accepted");  // equal: H0 (elo 0) fits better
}

}  // namespace
}  // namespace merlon::match
