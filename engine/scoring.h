// scoring.h: the static evaluation: material, positional terms, pawn structure, endgames, draws.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/scores.h"

namespace merlon {

class Hash;

// One object per search thread, holding that thread's caches; nothing is shared except the
// static tables that init() builds. Scores follow scores.h: centipawns from the side to move's
// view, MateScore - ply for a mate at distance ply, NoValue for "no value".
class Scoring {
 public:
  struct Scores {
    int mid = 0, end = 0, any = 0;
    static const int MATERIAL_SCALE[32];
  };

  struct PawnData {
    Bitboard passers;
    Bitboard opponentPawnAttacks;
    Bitboard weakPawns;
    uint8_t weakopen = 0;
    uint8_t pawnFileMask = 0;
    uint8_t passedFileMask = 0;
    int endgameScore = 0, midgameScore = 0;
    int lightSquarePawns = 0, darkSquarePawns = 0;
    int outsidePasser = 0;
  };
  // 128 bytes on a 128-byte boundary: a probe touches two cache lines, never three.
  struct alignas(128) PawnHashEntry {
    uint64_t key = ~0ULL;
    PawnData wPawnData, bPawnData;
    const PawnData& data(ColorType c) const { return c == White ? wPawnData : bPawnData; }
  };
  // King-and-pawn endgame terms per side, keyed by the pawns, both kings and the side to move.
  struct EndgameHashEntry {
    uint64_t key = 0;  // 0 never matches: keys of positions with pawns are never 0 in practice
    int8_t kingPosition[2] = {0, 0};
    int8_t kingProximity[2] = {0, 0};
    int passerSupport[2] = {0, 0};
    int kpkWins[2] = {0, 0};
  };
  struct KingCoverHashEntry {
    uint32_t hc = 0;
    int cover = 0;
  };

  explicit Scoring(Hash* hash = nullptr);
  ~Scoring();
  Scoring(const Scoring&) = delete;
  Scoring& operator=(const Scoring&) = delete;

  // Builds the static tables; calling it again rebuilds the same contents. Thread-safe.
  static void init();
  void clearHashTables();

  int evalu8(const Board& board);
  // The strength used by evalu8 (0..100); the search sets it from its options.
  void setStrength(int s) { strength_ = s; }

  // The positional part of evalu8 before the blend by material: each side's middlegame,
  // endgame and phase-independent sums, at full strength. For tests and diagnostics.
  void positionalParts(const Board& board, Scores& white, Scores& black);

  const PawnHashEntry& pawnEntry(const Board& board);
  int adjustMaterialScore(const Board& board, ColorType side) const;
  int adjustMaterialScoreNoPawns(const Board& board, ColorType side) const;

  static bool isDraw(const Board& board);
  // At a search node: repCount gets the earlier occurrences; see the draw rules in scoring.cpp.
  static bool isDraw(const Board& board, int& repCount, int ply);
  static bool isLegalDraw(const Board& board);
  static bool repetitionDraw(const Board& board);
  static bool theoreticalDraw(const Board& board);
  // 0 for a drawn king and pawn against king, NoValue for anything else.
  static int tryBitbase(const Board& board);

  static void printScore(int score, std::ostream& out);
  static void printScoreUCI(int score, std::ostream& out);

 private:
  // The terms of one side, compiled once per colour so that the colour-dependent squares,
  // shifts and tables are constants.
  template <ColorType side>
  void positionalScore(const Board& board, const PawnHashEntry& pawns, Scores& scores,
                       Scores& otherScores);
  template <ColorType side>
  void pieceScore(const Board& board, const PawnHashEntry& pawns, Scores& scores,
                  Scores& otherScores);
  template <ColorType side>
  void pawnScore(const Board& board, const PawnData& data, Scores& scores) const;
  template <ColorType side>
  void scoreEndgame(const Board& board, const PawnData& data, Scores& scores);
  int calcCover(const Board& board, ColorType side);
  // calcCover of the position being evaluated, computed at most once per side.
  int coverOf(const Board& board, ColorType side) {
    if (cover_[side] == NoCover) cover_[side] = calcCover(board, side);
    return cover_[side];
  }
  int calcCover(const Board& board, ColorType side, int file, int rank) const;
  template <ColorType side>
  static void calcPawnData(const Board& board, PawnData& data);
  const EndgameHashEntry& endgameEntry(const Board& board, const PawnHashEntry* pawns);

  // Whole evaluations by position key, used at full strength only (weaker play adds fresh noise
  // to every evaluation). A key of 0 never matches.
  struct EvalCacheEntry {
    uint64_t key = 0;
    int score = 0;
  };
  int evaluate(const Board& board);
  // Steps 2 to 4 of evalu8: pawn entry, both sides' positional terms, the endgame terms.
  void sideScores(const Board& board, Scores& w, Scores& b);
  // Material value for the side to move with the imbalance adjustments (step 1 of evalu8).
  int materialScore(const Board& board) const;
  struct MaterialCacheEntry {
    uint64_t key = 0;  // both sides' Material::info with MaterialKeyUsed set
    int score = 0;
  };
  static constexpr uint64_t MaterialKeyUsed = uint64_t(1) << 63;
  static constexpr int MaterialCacheBits = 12;
  static constexpr int MaterialCacheSize = 1 << MaterialCacheBits;

  static constexpr int EvalCacheSize = 32768;
  static constexpr int PawnTableSize = 16384;
  static constexpr int KingCoverTableSize = 8192;
  static constexpr int EndgameTableSize = 32768;
  std::unique_ptr<PawnHashEntry[]> pawnTable_;
  std::unique_ptr<EndgameHashEntry[]> endgameTable_;
  std::unique_ptr<EvalCacheEntry[]> evalCache_;
  std::unique_ptr<MaterialCacheEntry[]> materialCache_;
  const PawnHashEntry* pawns_ = nullptr;       // the entry of the position being evaluated
  const EndgameHashEntry* endgame_ = nullptr;  // its endgame entry, once looked up
  static constexpr int NoCover = 1 << 30;
  int cover_[2] = {NoCover, NoCover};  // king covers of the position being evaluated
  std::unique_ptr<KingCoverHashEntry[]> kingCoverTable_[2];
  int strength_ = 100;
};

}  // namespace merlon
