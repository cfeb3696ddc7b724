// scoring.cpp: evaluation terms, their blend by material, the strength setting and the draw tests.
#include "engine/scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/attacks.h"
#include "engine/boardhash.h"
#include "engine/kpk.h"
#include "engine/movegen.h"

namespace merlon {

const int Scoring::Scores::MATERIAL_SCALE[32] = {
    0,  0,  0,  0,  0,  0,   0,   0,   0,   0,   0,   0,   4,   12,  24,  36,
    48, 60, 72, 84, 96, 108, 116, 120, 128, 128, 128, 128, 128, 128, 128, 128};

namespace {

// Tables are from White's view, index a1 = 0; Black reads them through Flip.
constexpr int KNIGHT_PST_MID[64] = {-22, -14, -11, -10, -10, -11, -14, -22, -15, -6,  -4,  -3,  -3,
                                    -4,  -6,  -15, -12, -4,  -1,  0,   0,   -1,  -4,  -12, -11, -3,
                                    0,   3,   3,   0,   -3,  -11, -11, -3,  0,   3,   3,   0,   -3,
                                    -11, -12, -4,  -1,  0,   0,   -1,  -4,  -12, -15, -6,  -4,  -3,
                                    -3,  -4,  -6,  -15, -18, -9,  -7,  -6,  -6,  -7,  -9,  -18};
constexpr int KNIGHT_PST_END[64] = {-23, -19, -16, -15, -15, -16, -19, -23, -13, -9,  -5,  -4, -4,
                                    -5,  -9,  -13, -9,  -5,  -2,  -1,  -1,  -2,  -5,  -9,  -8, -4,
                                    -1,  0,   0,   -1,  -4,  -8,  -8,  -3,  0,   1,   1,   0,  -3,
                                    -8,  -9,  -4,  0,   0,   0,   0,   -4,  -9,  -13, -7,  -4, -3,
                                    -3,  -4,  -7,  -13, -17, -13, -9,  -8,  -8,  -9,  -13, -17};
constexpr int BISHOP_PST[64] = {-18, -12, -12, -15, -15, -12, -12, -18, -10, 8,   0,   6,   6,
                                0,   8,   -10, -10, 0,   6,   8,   8,   6,   0,   -10, 0,   0,
                                6,   10,  10,  6,   0,   0,   0,   6,   6,   6,   6,   6,   6,
                                0,   10,  10,  10,  10,  10,  10,  10,  10,  -10, -10, -10, -10,
                                -10, -10, -10, 10,  -10, -10, -10, -10, -10, -10, -10, 10};
constexpr int KNIGHT_OUTPOST[64] = {0, 0, 0,  0,  0,  0,  0, 0, 0, 0, 0,  0,  0,  0,  0, 0,
                                    0, 0, 0,  0,  0,  0,  0, 0, 0, 4, 7,  7,  7,  7,  4, 0,
                                    0, 5, 10, 15, 15, 10, 5, 0, 0, 5, 10, 15, 15, 10, 5, 0,
                                    0, 0, 7,  7,  7,  7,  0, 0, 0, 0, 0,  0,  0,  0,  0, 0};
constexpr int BISHOP_OUTPOST[64] = {0, 0, 0, 0,  0,  0, 0, 0, 0, 0, 0, 0,  0,  0, 0, 0,
                                    0, 0, 0, 0,  0,  0, 0, 0, 0, 3, 6, 6,  6,  6, 3, 0,
                                    0, 4, 8, 12, 12, 8, 4, 0, 0, 4, 8, 12, 12, 8, 4, 0,
                                    0, 0, 6, 6,  6,  6, 0, 0, 0, 0, 0, 0,  0,  0, 0, 0};
constexpr int KNIGHT_MOBILITY[9] = {-18, -7, -2, 0, 2, 5, 7, 10, 12};
constexpr int BISHOP_MOBILITY[16] = {-20, -11, -7, -3, 0, 3, 6, 9, 9, 9, 9, 9, 9, 9, 9, 9};
constexpr int ROOK_MOBILITY_MID[15] = {-22, -12, -8, -3, 0, 3, 7, 10, 12, 14, 17, 19, 21, 23, 24};
constexpr int ROOK_MOBILITY_END[16] = {-30, -17, -11, -5, 0,  5,  9,  14,
                                       17,  20,  23,  26, 29, 31, 32, 34};
constexpr int KING_ATTACK_SCALE[64] = {
    0,   7,   13,  19,  25,  31,  37,  42,  49,  54,  60,  66,  71,  77,  83,  89,
    95,  101, 106, 112, 118, 123, 130, 135, 140, 147, 152, 158, 164, 169, 176, 181,
    187, 193, 198, 204, 210, 216, 221, 227, 233, 239, 245, 250, 257, 262, 267, 274,
    279, 285, 291, 296, 302, 308, 314, 320, 325, 331, 337, 343, 348, 354, 360, 365};
constexpr int CASTLE_STATUS[6] = {0, -7, -10, 28, 20, -28};
constexpr int KING_COVER[5] = {22, 31, 12, 3, 2};
constexpr int KING_OFF_BACK_RANK[8] = {0, 0, 6, 36, 36, 36, 36, 36};
constexpr int DOUBLED_MID[8] = {-6, -8, -10, -10, -10, -10, -8, -6};
constexpr int DOUBLED_END[8] = {-13, -17, -21, -21, -21, -21, -17, -13};
// Indexed by the rank from the side's view, 1..8 (1-based; ranks 1 and 8 unused).
constexpr int PASSED_MID[9] = {0, 0, 6, 11, 18, 27, 56, 111, 0};
constexpr int PASSED_END[9] = {0, 0, 9, 16, 28, 42, 84, 141, 0};
constexpr int BLOCKADE_MID[9] = {0, 0, 22, 25, 29, 34, 50, 81, 0};
constexpr int BLOCKADE_END[9] = {0, 0, 16, 18, 21, 25, 37, 60, 0};
constexpr int CANDIDATE_MID[9] = {0, 0, 2, 4, 6, 9, 20, 0, 0};
constexpr int CANDIDATE_END[9] = {0, 0, 3, 6, 10, 15, 30, 0, 0};
constexpr int CONNECTED_PASSER_MID[9] = {0, 0, 0, 0, 0, 0, 19, 13, 0};
constexpr int CONNECTED_PASSER_END[9] = {0, 0, 0, 0, 0, 0, 38, 26, 0};
constexpr int KBNK_TABLE[64] = {
    -40, -30, -15, -5, 5,  15, 30, 40, -30, -15, -5, 0,  -1, 5,  15, 30,  -15, -5, 0, 0,  0, -1, 5,
    15,  -5,  -5,  0,  -3, -3, 0,  -1, 5,   5,   -1, 0,  -3, -3, 0,  0,   -5,  15, 5, -1, 0, 0,  0,
    -5,  -15, 30,  15, 5,  -1, 0,  -5, -15, -30, 40, 30, 15, 5,  -5, -15, -30, -40};

Bitboard passedMask[2][64];  // squares ahead on the own and adjacent files
// passedMask without the own file: where an enemy pawn could one day attack the square from.
Bitboard outpostMask[2][64];
// The piece-square and outpost tables per colour and real square, so that the piece loops
// need no mirroring: [colour][square].
int knightPstMid[2][64], knightPstEnd[2][64], bishopPst[2][64];
int knightOutpost[2][64], bishopOutpost[2][64];
Bitboard kingZone[2][64], kingRing[64], stormArea[2][64];
int distances[64][64];
Bitboard distanceRing[64][8];  // [sq][d]: the squares at distance d from sq

// Trapped-bishop patterns per colour: a bishop on one of `bishops` with an enemy pawn on one of
// `pawns`. Black's are White's mirrored vertically.
struct Trap {
  Bitboard bishops, pawns;
};
constexpr Bitboard mirrored(uint64_t b) {
  return Bitboard(__builtin_bswap64(b));
}
constexpr uint64_t Trap1B = (1ULL << 48) | (1ULL << 57), Trap1P = (1ULL << 41) | (1ULL << 50);
constexpr uint64_t Trap2B = (1ULL << 55) | (1ULL << 62), Trap2P = (1ULL << 46) | (1ULL << 53);
constexpr uint64_t Trap3B = (1ULL << 47) | (1ULL << 54) | (1ULL << 63) | (1ULL << 61),
                   Trap3P = (1ULL << 38) | (1ULL << 45) | (1ULL << 52);
constexpr uint64_t Trap4B = (1ULL << 40) | (1ULL << 49) | (1ULL << 56) | (1ULL << 58),
                   Trap4P = (1ULL << 33) | (1ULL << 42) | (1ULL << 51);
constexpr Trap traps[2][4] = {{{Bitboard(Trap1B), Bitboard(Trap1P)},
                               {Bitboard(Trap2B), Bitboard(Trap2P)},
                               {Bitboard(Trap3B), Bitboard(Trap3P)},
                               {Bitboard(Trap4B), Bitboard(Trap4P)}},
                              {{mirrored(Trap1B), mirrored(Trap1P)},
                               {mirrored(Trap2B), mirrored(Trap2P)},
                               {mirrored(Trap3B), mirrored(Trap3P)},
                               {mirrored(Trap4B), mirrored(Trap4P)}}};
// Every square of a pattern's bishop set: most positions have no bishop on any of them.
constexpr Bitboard trapBishopSquares[2] = {Bitboard(Trap1B | Trap2B | Trap3B | Trap4B),
                                           mirrored(Trap1B | Trap2B | Trap3B | Trap4B)};
int edgeTable[64];
std::once_flag initOnce;

int rankOf(Square sq, ColorType c) {
  return Ranks[RankOf(sq)][c];
}
Square own(Square sq, ColorType c) {
  return c == White ? sq : Flip(sq);
}
Bitboard pawnAttacksOf(Bitboard pawns, ColorType c) {
  const uint64_t notA = ~0x0101010101010101ULL, notH = ~0x8080808080808080ULL;
  const uint64_t p = pawns.value;
  if (c == White) return Bitboard(((p & notA) << 7) | ((p & notH) << 9));
  return Bitboard(((p & notA) >> 9) | ((p & notH) >> 7));
}

void buildTables() {
  // King rings and zones are made from the attack tables: those must exist first.
  Attacks::ensureInitialised();
  for (Square a = 0; a < 64; ++a)
    for (Square b = 0; b < 64; ++b)
      distances[a][b] = std::max(std::abs(FileOf(a) - FileOf(b)), std::abs(RankOf(a) - RankOf(b)));
  for (Square a = 0; a < 64; ++a) {
    for (int d = 0; d < 8; ++d) distanceRing[a][d] = Bitboard();
    for (Square b = 0; b < 64; ++b) distanceRing[a][distances[a][b]].set(b);
  }
  for (Square sq = 0; sq < 64; ++sq) {
    const int f = FileOf(sq), r = RankOf(sq);
    const int ring = std::min(std::min(f, 7 - f), std::min(r, 7 - r));
    edgeTable[sq] = ring == 0 ? -16 : ring == 1 ? 0 : ring == 2 ? 8 : 16;
    for (int c = 0; c < 2; ++c) {
      Bitboard m;
      for (int rr = (c == White ? r + 1 : r - 1); rr >= 0 && rr < 8; rr += (c == White ? 1 : -1))
        for (int ff = std::max(0, f - 1); ff <= std::min(7, f + 1); ++ff) m.set(MakeSquare(ff, rr));
      passedMask[c][sq] = m;
      outpostMask[c][sq] = m & ~Attacks::file_mask[f];
      const Square whiteView = c == White ? sq : Flip(sq);
      knightPstMid[c][sq] = KNIGHT_PST_MID[whiteView];
      knightPstEnd[c][sq] = KNIGHT_PST_END[whiteView];
      bishopPst[c][sq] = BISHOP_PST[whiteView];
      knightOutpost[c][sq] = KNIGHT_OUTPOST[whiteView];
      bishopOutpost[c][sq] = BISHOP_OUTPOST[whiteView];
    }
    const int kf = f == 0 ? 1 : f == 7 ? 6 : f;
    const Square kprime = MakeSquare(kf, r);
    Bitboard ringBits = Attacks::king_attacks[kprime];
    ringBits.set(kprime);
    ringBits.set(sq);
    kingRing[sq] = ringBits;
    for (int c = 0; c < 2; ++c) {
      Bitboard zone = ringBits;
      const int ownRank = Ranks[r][c];
      if (ownRank <= 6) {
        const int r2 = c == White ? r + 2 : r - 2;
        if (r2 >= 0 && r2 < 8)
          for (int ff = kf - 1; ff <= kf + 1; ++ff) zone.set(MakeSquare(ff, r2));
      }
      kingZone[c][sq] = zone;
      // Enemy pawns attacking zone squares stand on the zone squares' pawn-attack origins.
      stormArea[c][sq] = zone | pawnAttacksOf(zone, ColorType(c));
    }
  }
  KPK::init();
}

}  // namespace

Scoring::Scoring(Hash*)
    : pawnTable_(new PawnHashEntry[PawnTableSize]),
      endgameTable_(new EndgameHashEntry[EndgameTableSize]),
      evalCache_(new EvalCacheEntry[EvalCacheSize]),
      materialCache_(new MaterialCacheEntry[MaterialCacheSize]) {
  init();
  for (auto& t : kingCoverTable_) t.reset(new KingCoverHashEntry[KingCoverTableSize]);
  clearHashTables();
}

Scoring::~Scoring() = default;

void Scoring::init() {
  std::call_once(initOnce, buildTables);
}

void Scoring::clearHashTables() {
  for (int i = 0; i < PawnTableSize; ++i) pawnTable_[i].key = ~0ULL;
  for (int i = 0; i < EndgameTableSize; ++i) endgameTable_[i] = EndgameHashEntry();
  for (int i = 0; i < EvalCacheSize; ++i) evalCache_[i] = EvalCacheEntry();
  for (int i = 0; i < MaterialCacheSize; ++i) materialCache_[i] = MaterialCacheEntry();
  for (auto& t : kingCoverTable_)
    for (int i = 0; i < KingCoverTableSize; ++i) t[i] = KingCoverHashEntry{0xFFFFFFFFu, 0};
}

namespace {

// The squares on ranks strictly behind sq as seen by side c.
template <ColorType c>
Bitboard behindOf(Square sq) {
  const int rank = RankOf(sq);
  if (c == White) return Bitboard((uint64_t(1) << (8 * rank)) - 1);
  return rank == 7 ? Bitboard() : Bitboard(~uint64_t(0) << (8 * (rank + 1)));
}

// A pawn with no own pawn behind it on the neighbouring files is backward when a square it has
// to cross (the one in front, and from its second rank also the one after) is attacked by more
// enemy pawns than own pawns can come to defend. Own pawns defend from a neighbouring file when,
// looking down that file from just below the square to the second rank, they come before any
// enemy pawn. Pawn-only, so that the result may be cached by the pawn key.
template <ColorType c>
bool isBackward(Square sq, Bitboard mine, Bitboard theirs) {
  constexpr ColorType o = OppositeColor(c);
  constexpr int forward = c == White ? 8 : -8;
  const Bitboard pawns = mine | theirs;
  const int steps = rankOf(sq, c) == 2 ? 2 : 1;
  Square s = sq;
  for (int step = 0; step < steps; ++step) {
    s += forward;
    if (!OnBoard(s) || pawns.isSet(s)) return false;
    const int attackers = (Attacks::pawn_attacks[s][o] & theirs).bitCount();
    if (attackers == 0) continue;
    // From the rank below s down to the second rank, seen from c's side.
    const Bitboard lower = behindOf<c>(s) & ~Attacks::rank_mask[c == White ? 0 : 7];
    int defenders = 0;
    for (int df = -1; df <= 1; df += 2) {
      const int file = FileOf(s) + df;
      if (file < 0 || file > 7) continue;
      const Bitboard onFile = pawns & lower & Attacks::file_mask[file];
      if (onFile && mine.isSet(c == White ? onFile.highestOne() : onFile.firstOne())) ++defenders;
    }
    if (attackers > defenders) return true;
  }
  return false;
}

// The candidate test of a non-passer with no enemy pawn ahead on its own file: enemy pawns ahead
// on exactly one neighbouring file, and from that file outwards at least as many own pawns as
// enemy ones (each file read from the far end towards c, up to the first enemy pawn behind an
// own one). Pawns are visited from c's own side (see calcPawnData); of two candidates that face
// each other the later one earns only what its further advance adds.
template <ColorType c>
void candidateBonus(Square sq, Bitboard mine, Bitboard theirs, int8_t facing[64],
                    Scoring::PawnData& data) {
  const int f = FileOf(sq), r = rankOf(sq, c);
  const bool left = f > 0 && (passedMask[c][sq] & Attacks::file_mask[f - 1] & theirs);
  const bool right = f < 7 && (passedMask[c][sq] & Attacks::file_mask[f + 1] & theirs);
  if (left == right) return;
  const int d = left ? -1 : 1;
  int enemies = 0, friends = 0;
  Square opposite = InvalidSquare;  // the last friend met that is a candidate facing back
  bool outnumbered = false;
  for (int x = f + d; x >= 0 && x < 8 && !outnumbered; x += d) {
    if (((mine | theirs) & Attacks::file_mask[x]).isClear()) break;
    bool friendMet = false;
    for (int i = 0; i < 8; ++i) {
      const Square s = MakeSquare(x, c == White ? 7 - i : i);
      if (theirs.isSet(s)) {
        if (friendMet) break;
        if (++enemies - friends > 1) {
          outnumbered = true;
          break;
        }
      } else if (mine.isSet(s)) {
        ++friends;
        friendMet = true;
        if (facing[s] == -d) opposite = s;
      }
    }
  }
  if (outnumbered || friends < enemies) return;
  facing[sq] = int8_t(d);
  int mid = CANDIDATE_MID[r], end = CANDIDATE_END[r];
  if (opposite != InvalidSquare) {
    const int ro = rankOf(opposite, c);
    if (r <= ro) return;
    mid -= CANDIDATE_MID[ro];
    end -= CANDIDATE_END[ro];
  }
  data.midgameScore += mid;
  data.endgameScore += end;
}

}  // namespace

// Pawn structure of one side; see the pawn terms in the engine notes of pawnScore.
template <ColorType c>
void Scoring::calcPawnData(const Board& board, PawnData& data) {
  const ColorType o = OppositeColor(c);
  const Bitboard mine = board.pawnBits[c], theirs = board.pawnBits[o];
  data = PawnData();
  data.opponentPawnAttacks = pawnAttacksOf(theirs, o);
  const Bitboard myAttacks = pawnAttacksOf(mine, c);
  // The direction (-1 towards a, +1 towards h) of each candidate found so far, 0 for others.
  int8_t facing[64] = {};
  // Pawns are visited rank by rank from the side's own first rank, files a to h: the candidate
  // rule depends on the order, and this one gives the mirrored position the mirrored result.
  Bitboard it = c == White ? mine : mirrored(mine.value);
  Square sq;
  while (it.iterate(sq)) {
    if (c == Black) sq = Flip(sq);
    const int f = FileOf(sq), r = rankOf(sq, c);
    if (Board::white_squares.isSet(sq))
      ++data.lightSquarePawns;
    else
      ++data.darkSquarePawns;
    data.pawnFileMask |= uint8_t(1 << f);
    const Bitboard ahead = c == White ? Attacks::file_mask_up[sq] : Attacks::file_mask_down[sq];
    const int ownAhead = (ahead & mine).bitCount();
    const bool doubled = ownAhead > 0;
    if (doubled) {
      int m = DOUBLED_MID[f], e = DOUBLED_END[f];
      if (ownAhead >= 2) {
        m += m / 2;
        e += e / 2;
      }
      data.midgameScore += m;
      data.endgameScore += e;
    }
    const bool passed = !doubled && (passedMask[c][sq] & theirs).isClear();
    if (passed) {
      data.midgameScore += PASSED_MID[r];
      data.endgameScore += PASSED_END[r];
      data.passers.set(sq);
      data.passedFileMask |= uint8_t(1 << f);
    }
    Bitboard adjacent;
    if (f > 0) adjacent |= Attacks::file_mask[f - 1];
    if (f < 7) adjacent |= Attacks::file_mask[f + 1];
    const bool isolated = !passed && (adjacent & mine).isClear();
    if (isolated) {
      data.midgameScore -= 8;
      data.endgameScore -= 12;
      data.weakPawns.set(sq);
      if ((Attacks::file_mask[f] & theirs).isClear()) ++data.weakopen;
    } else if (!passed && r <= 5 && (adjacent & behindOf<c>(sq) & mine).isClear() &&
               isBackward<c>(sq, mine, theirs)) {
      data.midgameScore -= 8;
      data.endgameScore -= 8;
      data.weakPawns.set(sq);
      if ((Attacks::file_mask[f] & theirs).isClear()) ++data.weakopen;
    }
    if (!passed && (ahead & theirs).isClear()) {
      if (doubled && (passedMask[c][sq] & theirs).isClear()) {
        // A passer but for the own pawn in front of it.
        data.midgameScore += CANDIDATE_MID[r];
        data.endgameScore += CANDIDATE_END[r];
      } else {
        candidateBonus<c>(sq, mine, theirs, facing, data);
      }
    }
    if (!passed && r >= 4) {
      const bool beside = f < 7 && mine.isSet(sq + 1);
      data.midgameScore += (beside ? 4 : 2) * (r - 3);
      data.endgameScore += (beside ? 4 : 2) * (r - 3);
    }
  }
  // Connected passers: a passer beside (towards h) or defended by another passer.
  it = data.passers;
  while (it.iterate(sq)) {
    const int r = rankOf(sq, c);
    const bool beside = FileOf(sq) < 7 && data.passers.isSet(sq + 1);
    const bool defended = bool(Attacks::pawn_attacks[sq][c] & data.passers);
    if (beside || defended) {
      data.midgameScore += CONNECTED_PASSER_MID[r];
      data.endgameScore += CONNECTED_PASSER_END[r];
    }
  }
  static constexpr Square centre[4] = {27, 28, 35, 36};
  for (Square s : centre) {
    if (mine.isSet(s))
      data.midgameScore += 3;
    else if (myAttacks.isSet(s))
      data.midgameScore += 3;
  }
}

const Scoring::PawnHashEntry& Scoring::pawnEntry(const Board& board) {
  const uint64_t key = board.pawnKey[White] ^ board.pawnKey[Black];
  PawnHashEntry& e = pawnTable_[key & (PawnTableSize - 1)];
  if (e.key == key) return e;
  calcPawnData<White>(board, e.wPawnData);
  calcPawnData<Black>(board, e.bPawnData);
  // Outside passer: a passer on the far side of the board with no pawns beyond or near it.
  for (int c = 0; c < 2; ++c) {
    PawnData& d = c == White ? e.wPawnData : e.bPawnData;
    const int all = e.wPawnData.pawnFileMask | e.bPawnData.pawnFileMask;
    d.outsidePasser = 0;
    if (d.passedFileMask) {
      const int lo = __builtin_ctz(d.passedFileMask), hi = 31 - __builtin_clz(d.passedFileMask);
      if (lo <= 3 && (all & 0xF0) && (all & ((1 << lo) - 1)) == 0 && (all & (6 << lo) & 0xFF) == 0)
        d.outsidePasser = 1;
      if (hi >= 4 && (all & 0x0F) && (all & ~((2 << hi) - 1) & 0xFF) == 0 &&
          (all & ((3 << (hi - 2)) & 0xFF)) == 0)
        d.outsidePasser = 1;
    }
  }
  e.key = key;
  return e;
}

template <ColorType c>
void Scoring::pawnScore(const Board& board, const PawnData& data, Scores& s) const {
  const ColorType o = OppositeColor(c);
  s.mid += data.midgameScore;
  s.end += data.endgameScore;
  if (board.rookBits[o] || board.queenBits[o]) s.any -= 10 * data.weakopen;
  // Pawns on d2/e2 (own view) with one of c's pieces right in front of them.
  const Bitboard centre(c == White ? 0x1800ULL : 0x0018000000000000ULL);
  const Bitboard blocked = board.pawnBits[c] & centre &
                           (c == White ? board.occupiedBy[c].shr8() : board.occupiedBy[c].shl8());
  s.mid -= 12 * blocked.bitCount();
  Bitboard it = data.passers;
  Square sq;
  while (it.iterate(sq)) {
    const int r = rankOf(sq, c);
    const Square front = sq + (c == White ? 8 : -8);
    if (OnBoard(front) && board.occupiedBy[o].isSet(front)) {
      s.mid -= BLOCKADE_MID[r];
      s.end -= BLOCKADE_END[r];
    }
    // The nearest piece ahead on the file, and the nearest behind it.
    const Bitboard ahead =
        (c == White ? Attacks::file_mask_up[sq] : Attacks::file_mask_down[sq]) & board.occupied;
    if (ahead && board.occupiedBy[c].isSet(c == White ? ahead.firstOne() : ahead.highestOne())) {
      s.mid -= 2 * (r - 1);
      s.end -= 5 * (r - 1);
    }
    const Bitboard behind =
        (c == White ? Attacks::file_mask_down[sq] : Attacks::file_mask_up[sq]) & board.occupied;
    if (behind && board.rookBits[c].isSet(c == White ? behind.highestOne() : behind.firstOne())) {
      s.mid += 5;
      s.end += 10;
    }
    // On the seventh, a rook beside the pawn, or one that can step there along its file.
    if (r == 7 && board.rookBits[c]) {
      for (int df = -1; df <= 1; df += 2) {
        const int file = FileOf(sq) + df;
        if (file < 0 || file > 7) continue;
        const Square beside = sq + df;
        if (board.rookBits[c].isSet(beside) || (Attacks::rookAttacks(beside, board.occupied) &
                                                Attacks::file_mask[file] & board.rookBits[c])) {
          s.mid += 5;
          s.end += 10;
        }
      }
    }
  }
}

int Scoring::calcCover(const Board& board, ColorType c, int kf, int kr) const {
  // A king on the a- or h-file (a corner king counting as b1 or g1) reads the same three files
  // as one on b or g.
  const int first = kf <= 2 ? 0 : kf >= 5 ? 5 : kf - 1;
  const int ownKr = Ranks[kr][c] - 1;  // 0-based from the side's view
  // A shield pawn stands at most one rank behind the king and never on the first rank: the
  // squares on those ranks, seen from c's side.
  const int lowest = std::max(ownKr - 1, 1);
  const Bitboard shieldRanks(c == White ? ~0ULL << (8 * lowest) : ~0ULL >> (8 * lowest));
  const Bitboard mine = board.pawnBits[c], all = board.pawnBits[White] | board.pawnBits[Black];
  int sum = 0;
  for (int x = first; x < first + 3; ++x) {
    const Bitboard file = Attacks::file_mask[x];
    const Bitboard filePawns = mine & file;
    if (filePawns.isClear()) {
      sum += (all & file).isClear() ? -46 : -31;
      continue;
    }
    // The nearest qualifying pawn: the lowest for White, the highest for Black.
    const Bitboard shield = filePawns & shieldRanks;
    if (shield.isClear()) {
      sum += -31;
    } else {
      const int best = c == White ? RankOf(shield.firstOne()) : 7 - RankOf(shield.highestOne());
      const int d = std::min(4, std::max(0, best - ownKr));
      sum += KING_COVER[d] - 31;
    }
  }
  return std::min(sum, 0);
}

int Scoring::calcCover(const Board& board, ColorType c) {
  const Square k = board.kingPos[c];
  const uint64_t key = board.pawnKey[White] ^ board.pawnKey[Black] ^
                       BoardHash::hash_codes[k][MakePiece(King, c)] ^
                       uint64_t(board.state.castling[c]) * 0x9E3779B97F4A7C15ULL;
  KingCoverHashEntry& e = kingCoverTable_[c][uint32_t(key) & (KingCoverTableSize - 1)];
  if (e.hc == uint32_t(key >> 32)) return e.cover;
  const int b = calcCover(board, c, FileOf(k), RankOf(k));
  int cover = b;
  const int homeRank = c == White ? 0 : 7;
  if (board.canCastleKSide(c) && board.canCastleQSide(c)) {
    cover = 2 * b / 3 +
            std::min(calcCover(board, c, 6, homeRank), calcCover(board, c, 1, homeRank)) / 3;
  } else if (board.canCastleKSide(c)) {
    cover = 2 * b / 3 + calcCover(board, c, 6, homeRank) / 3;
  } else if (board.canCastleQSide(c)) {
    cover = 2 * b / 3 + calcCover(board, c, 1, homeRank) / 3;
  }
  e.hc = uint32_t(key >> 32);
  e.cover = cover;
  return cover;
}

template <ColorType c>
void Scoring::pieceScore(const Board& board, const PawnHashEntry& pawns, Scores& s, Scores& os) {
  const ColorType o = OppositeColor(c);
  const PawnData& mine = pawns.data(c);
  const PawnData& theirs = pawns.data(o);
  const Square oKing = board.kingPos[o];
  const bool oKingOn = OnBoard(oKing);
  const Bitboard kz = oKingOn ? kingZone[o][oKing] : Bitboard();
  const Bitboard ring = oKingOn ? kingRing[oKing] : Bitboard();
  const Bitboard safe = ~board.occupied & ~mine.opponentPawnAttacks;
  const Bitboard myPawns = board.pawnBits[c], theirPawns = board.pawnBits[o];
  const Bitboard queens = board.queenBits[c];
  // What the sliders see: bishops through C's queens, rooks through C's rooks and queens.
  const Bitboard diagOcc = board.occupied & ~queens,
                 straightOcc = board.occupied & ~(board.rookBits[c] | queens);
  const bool endgame = board.material[c].level < 12;
  // Sums kept in locals: stores through s would make the compiler reload the board after each.
  int mid = 0, end = 0, any = 0;
  int attackWeight = 0, attackers = 0, pins = 0;
  Bitboard attackedRing;
  // A pin needs the king on one of the piece's lines; most pieces are on none of them.
  const bool diagAligned =
      oKingOn && bool(Attacks::diag_mask[oKing] & (board.bishopBits[c] | queens));
  const bool straightAligned =
      oKingOn && bool(Attacks::rank_file_mask[oKing] & (board.rookBits[c] | queens));
  Square sq;

  Bitboard it = board.knightBits[c];
  while (it.iterate(sq)) {
    mid += knightPstMid[c][sq];
    end += knightPstEnd[c][sq];
    const Bitboard att = Attacks::knight_attacks[sq];
    any += KNIGHT_MOBILITY[(att & safe).bitCount()];
    if (const int post = knightOutpost[c][sq]; post && (outpostMask[c][sq] & theirPawns).isClear())
      any += (Attacks::pawn_attacks[sq][c] & myPawns) ? post : post * 2 / 3;
    if (att & kz) {
      attackWeight += 2;
      ++attackers;
    }
    attackedRing |= att & ring;
  }
  it = board.bishopBits[c];
  while (it.iterate(sq)) {
    mid += bishopPst[c][sq];
    const Bitboard att = Attacks::bishopAttacks(sq, diagOcc);
    if (att & kz) {
      attackWeight += 2;
      ++attackers;
    }
    attackedRing |= att & ring;
    if (const int post = bishopOutpost[c][sq]; post && (outpostMask[c][sq] & theirPawns).isClear())
      any += (Attacks::pawn_attacks[sq][c] & myPawns) ? post : post * 2 / 3;
    if (diagAligned && Attacks::diag_mask[sq].isSet(oKing) && board.pinOnDiag(sq, oKing, o)) ++pins;
    any += BISHOP_MOBILITY[(att & safe).bitCount()];  // a bishop reaches 13 squares at most
  }
  it = board.rookBits[c];
  if (it) {
    const Bitboard allPawns = myPawns | theirPawns;
    const Bitboard seventh = Attacks::rank7mask[c];
    while (it.iterate(sq)) {
      if (seventh.isSet(sq)) {
        mid += 26;
        end += 26;
      }
      if ((allPawns & Attacks::file_mask[FileOf(sq)]).isClear()) any += 20;
      const Bitboard att = Attacks::rookAttacks(sq, straightOcc);
      if (att & theirs.weakPawns) any += 10;
      const int n = (att & safe).bitCount();
      mid += ROOK_MOBILITY_MID[n];  // a rook reaches 14 squares at most
      end += ROOK_MOBILITY_END[n];
      if (att & kz) attackWeight += (att & ring).bitCount() >= 2 ? 4 : 3;
      attackedRing |= att & ring;
      if (straightAligned && Attacks::rank_file_mask[sq].isSet(oKing) &&
          board.pinOnRankOrFile(sq, oKing, o))
        ++pins;
    }
  }
  it = queens;
  while (it.iterate(sq)) {
    const int r = rankOf(sq, c);
    if (!endgame && r >= 4) {
      const Bitboard backRank = Attacks::rank_mask[c == White ? 0 : 7];
      const int undeveloped = ((board.knightBits[c] | board.bishopBits[c]) & backRank).bitCount();
      mid -= undeveloped * (r <= 5 ? 6 : r <= 7 ? 7 : 8);
    }
    const Bitboard att =
        Attacks::bishopAttacks(sq, diagOcc) | Attacks::rookAttacks(sq, straightOcc);
    if (att & kz) {
      const int inRing = (att & ring).bitCount();
      attackWeight += inRing >= 2 ? 6 : inRing == 1 ? 5 : 4;
    }
    attackedRing |= att & ring;
    if (diagAligned && Attacks::diag_mask[sq].isSet(oKing) && board.pinOnDiag(sq, oKing, o)) ++pins;
    if (straightAligned && Attacks::rank_file_mask[sq].isSet(oKing) &&
        board.pinOnRankOrFile(sq, oKing, o))
      ++pins;
    any += 2 * (std::min((att & safe).bitCount(), 14) - 7);
  }
  const int bishops = board.material[c].bishopCount();
  if (bishops >= 2) {
    mid += 42;
    end += 55;
  } else if (bishops == 1) {
    const bool light = bool(board.bishopBits[c] & Board::white_squares);
    const int same = light ? mine.lightSquarePawns : mine.darkSquarePawns;
    const int other = light ? mine.darkSquarePawns : mine.lightSquarePawns;
    const int pawnsC = board.material[c].pawnCount();
    if (pawnsC > 4 && same - other > 2) {
      mid -= 4 * (same - other);
      end -= 6 * (same - other);
    }
    const int pawnsO = board.material[o].pawnCount();
    if (pawnsO > 0)
      os.end -= 16 * (light ? theirs.lightSquarePawns : theirs.darkSquarePawns) / pawnsO;
  }
  if (!endgame && oKingOn) {
    const int storm = (myPawns & stormArea[o][oKing]).bitCount();
    const int w = storm + attackWeight;
    attackedRing |= pawnAttacksOf(myPawns, c) & ring;
    if (OnBoard(board.kingPos[c])) attackedRing |= Attacks::king_attacks[board.kingPos[c]] & ring;
    const int cnt = attackedRing.bitCount();
    const int index = std::min(63, ((w * 16) + attackers * 4 * w + cnt * 13) / 16);
    int x = KING_ATTACK_SCALE[index] + 20 * pins;
    // A king without shelter suffers more from the same attack.
    const int cover = coverOf(board, o);
    if (cover < -48) x += std::min(x / 2, x * (-cover - 48) / 50);
    os.mid -= x;
  }
  s.mid += mid;
  s.end += end + 30 * pins;
  s.any += any;
}

template <ColorType c>
void Scoring::scoreEndgame(const Board& board, const PawnData& data, Scores& s) {
  const ColorType o = OppositeColor(c);
  const Material& mc = board.material[c];
  const Material& mo = board.material[o];
  const Square ck = board.kingPos[c], ok = board.kingPos[o];
  if (!OnBoard(ck) || !OnBoard(ok)) return;
  const int distance = distances[ck][ok];
  if (mo.value == KING_VALUE) {
    const uint32_t kbn = Material::masks[King] | Material::masks[Bishop] | Material::masks[Knight];
    const uint32_t kr = Material::masks[King] | Material::masks[Rook];
    const uint32_t kq = Material::masks[King] | Material::masks[Queen];
    if (mc.info == kbn) {
      const bool dark = bool(board.bishopBits[c] & Board::black_squares);
      s.end += KBNK_TABLE[dark ? Flip(ok) : ok] - 8 * distance + 32;
      return;
    }
    if (mc.info == kr) {
      s.end += 32 - 8 * distance - edgeTable[ok];
      const Square rook = board.rookBits[c].firstOne();
      const int R = RankOf(ok) + 1, F = FileOf(ok) + 1, Rr = RankOf(rook) + 1,
                Fr = FileOf(rook) + 1;
      if (R <= 3 && Rr == R + 1) s.end += R + 6;
      if (R >= 4 && Rr == R - 1) s.end += 14 - R;
      if (F <= 3 && Fr == F + 1) s.end += F + 6;
      if (F >= 4 && Fr == F - 1) s.end += 14 - F;
      return;
    }
    if (mc.info == kq) {
      s.end += 32 - 8 * distance;
      const bool corner = ok == 0 || ok == 7 || ok == 56 || ok == 63;
      if (distance == 2 && corner) {
        s.end += 10;
      } else if (edgeTable[ok] == -16) {
        Square inside = ok;
        if (FileOf(ok) == 0)
          inside = ok + 1;
        else if (FileOf(ok) == 7)
          inside = ok - 1;
        else if (RankOf(ok) == 0)
          inside = ok + 8;
        else
          inside = ok - 8;
        if (Attacks::king_attacks[ck].isSet(inside)) s.end += 10;
      }
      s.end -= edgeTable[ok];
      return;
    }
  }
  if (!board.pawnBits[White].isClear() || !board.pawnBits[Black].isClear()) {
    // The king-and-pawn terms depend on pawns and kings only: cached.
    // Both sides' terms live in one entry: looked up once per evaluation.
    if (!endgame_) endgame_ = &endgameEntry(board, pawns_);
    const EndgameHashEntry& e = *endgame_;
    s.end += e.kingPosition[c] + e.kingProximity[c] + e.passerSupport[c];
    Square sq;
    Bitboard it = data.passers;
    while (it.iterate(sq))
      if (std::abs(FileOf(ck) - FileOf(sq)) <= 1 && rankOf(ck, c) >= rankOf(sq, c)) s.end += 10;
    if (mc.info == (Material::masks[King] | Material::masks[Pawn]) && mo.value == KING_VALUE) {
      const Square pawn = board.pawnBits[c].firstOne();
      if (KPK::lookupBitbase(ck, pawn, ok, c, board.sideToMove)) s.end += 500;
    }
    // Rooks defending their own pawns along a rank, where no pawn defends them: each further
    // such pawn ties the rook down more.
    Bitboard rooks = board.rookBits[c];
    Square rsq;
    const Bitboard pawnGuards = pawnAttacksOf(board.pawnBits[c], c);
    while (rooks.iterate(rsq)) {
      Bitboard defended = Attacks::rookAttacks(rsq, board.occupied) &
                          Attacks::rank_mask[RankOf(rsq)] & board.pawnBits[c];
      int k = 0;
      Square p;
      while (defended.iterate(p)) {
        ++k;
        if (!pawnGuards.isSet(p)) s.end -= 10 * k;
      }
    }
  }
}

const Scoring::EndgameHashEntry& Scoring::endgameEntry(const Board& board,
                                                       const PawnHashEntry* pawns) {
  uint64_t key = board.pawnKey[White] ^ board.pawnKey[Black] ^
                 BoardHash::hash_codes[board.kingPos[White]][MakePiece(King, White)] ^
                 BoardHash::hash_codes[board.kingPos[Black]][MakePiece(King, Black)];
  if (board.sideToMove == White)
    key |= uint64_t(1) << 63;
  else
    key &= ~(uint64_t(1) << 63);
  EndgameHashEntry& e = endgameTable_[key & (EndgameTableSize - 1)];
  if (e.key == key) return e;
  e = EndgameHashEntry();
  e.key = key;
  const Bitboard all = board.pawnBits[White] | board.pawnBits[Black];
  const bool queenSideOnly = (all & Bitboard(0xF0F0F0F0F0F0F0F0ULL)).isClear();
  const bool kingSideOnly = (all & Bitboard(0x0F0F0F0F0F0F0F0FULL)).isClear();
  for (int ci = 0; ci < 2; ++ci) {
    const ColorType c = ColorType(ci);
    const Square ck = board.kingPos[c];
    if (!OnBoard(ck)) continue;
    const Square k = own(ck, c);
    int pos = -28 + 6 * std::min(RankOf(k), 6) + 5 * std::min(FileOf(k), 7 - FileOf(k));
    const bool kingOnQueenSide = FileOf(ck) <= 3;
    if ((kingOnQueenSide && queenSideOnly) || (!kingOnQueenSide && kingSideOnly))
      pos += 28;
    else if ((kingOnQueenSide && kingSideOnly) || (!kingOnQueenSide && queenSideOnly))
      pos -= 28;
    e.kingPosition[c] = int8_t(pos);
    // Sum of 4 - distance over the pawns, counted ring by ring around the king.
    int proximity = 4 * all.bitCount();
    for (int d = 1; d < 8; ++d) proximity -= d * (all & distanceRing[ck][d]).bitCount();
    Bitboard it;
    Square sq;
    e.kingProximity[c] = int8_t(std::clamp(proximity, -128, 127));
    const PawnData& data = pawns->data(c);
    it = data.passers;
    while (it.iterate(sq)) {
      const int r = rankOf(sq, c);
      if (std::abs(FileOf(ck) - FileOf(sq)) == 1 && rankOf(ck, c) >= r)
        e.passerSupport[c] += r == 6 ? 38 : r == 7 ? 76 : 0;
      const Square ok = board.kingPos[OppositeColor(c)];
      if (OnBoard(ok) && KPK::lookupBitbase(ck, sq, ok, c, board.sideToMove)) ++e.kpkWins[c];
    }
  }
  return e;
}

template <ColorType c>
void Scoring::positionalScore(const Board& board, const PawnHashEntry& pawns, Scores& s,
                              Scores& os) {
  const ColorType o = OppositeColor(c);
  const PawnData& data = pawns.data(c);
  pawnScore<c>(board, data, s);
  if (data.outsidePasser && !pawns.data(o).outsidePasser) {
    s.end += 25;
    s.mid += 12;
  }
  s.mid += CASTLE_STATUS[board.state.castling[c]];
  // Trapped bishops: a bishop on the enemy's side boxed in by a pawn.
  if (board.bishopBits[c] & trapBishopSquares[c]) {
    for (const Trap& t : traps[c])
      if ((board.bishopBits[c] & t.bishops) && (board.pawnBits[o] & t.pawns)) s.any -= 147;
  }
  if (board.material[o].level >= 12 && OnBoard(board.kingPos[c])) {
    s.mid += coverOf(board, c) - KING_OFF_BACK_RANK[rankOf(board.kingPos[c], c) - 1];
  }
  pieceScore<c>(board, pawns, s, os);
}

int Scoring::adjustMaterialScoreNoPawns(const Board& board, ColorType c) const {
  const uint32_t mc = board.material[c].info, mo = board.material[OppositeColor(c)].info;
  const uint32_t K = Material::masks[King], Q = Material::masks[Queen], R = Material::masks[Rook],
                 B = Material::masks[Bishop], N = Material::masks[Knight];
  if (mc == K + Q) {
    if (mo == K + R || mo == K + B || mo == K + N) return 2 * PAWN_VALUE;
    if (mo == K + R + B) return ROOK_VALUE + BISHOP_VALUE - QUEEN_VALUE;
    if (mo == K + R + N) return ROOK_VALUE + BISHOP_VALUE - QUEEN_VALUE - PAWN_VALUE / 4;
    if (mo == K + 2 * R) return 2 * ROOK_VALUE - QUEEN_VALUE;
  } else if (mc == K + R) {
    if (mo == K + N) return PAWN_VALUE / 4 + KNIGHT_VALUE - ROOK_VALUE;
    if (mo == K + B) return BISHOP_VALUE - ROOK_VALUE;
    if (mo == K + B + N) return KNIGHT_VALUE + BISHOP_VALUE - ROOK_VALUE - PAWN_VALUE / 4;
    if (mo == K + R + N) return KNIGHT_VALUE;
    if (mo == K + R + B) return BISHOP_VALUE;
  } else if (mc == K + 2 * R) {
    if (mo == K + R + B) return BISHOP_VALUE - ROOK_VALUE;
    if (mo == K + R + N) return PAWN_VALUE / 4 + KNIGHT_VALUE - ROOK_VALUE;
    if (mo == K + R + B + N) return KNIGHT_VALUE + BISHOP_VALUE - ROOK_VALUE - PAWN_VALUE / 4;
  }
  return 0;
}

int Scoring::adjustMaterialScore(const Board& board, ColorType c) const {
  const ColorType o = OppositeColor(c);
  const Material &mc = board.material[c], &mo = board.material[o];
  const int d = mc.pawnCount() - mo.pawnCount();
  const int delta = mc.value - mo.value;
  const uint32_t K = Material::masks[King], Q = Material::masks[Queen], R = Material::masks[Rook],
                 B = Material::masks[Bishop], N = Material::masks[Knight];
  const uint32_t pc = mc.info & ~Material::masks2[Pawn], po = mo.info & ~Material::masks2[Pawn];
  if (mc.level <= 9 && delta - 100 * d > 0) {
    const bool small = pc == K + N || pc == K + 2 * N || pc == K + B ||
                       (pc == K + R + N && po == K + R) || (pc == K + R + B && po == K + R) ||
                       (pc == K + 2 * B && po == K + B) || (pc == K + B + N && po == K + R) ||
                       (pc == K + Q && po == K + R + B);
    if (small) {
      const int pawns = mc.pawnCount();
      return pawns == 0 ? -75 : pawns == 1 ? -40 : -15;
    }
  }
  int score = 0;
  const int majorDiff = mc.majorCount() - mo.majorCount();
  const int minorDiff = mc.minorCount() - mo.minorCount();
  if (majorDiff == 0) {
    if (minorDiff == 1) score += 25;
    if (mc.queenCount() - mo.queenCount() == 1 && mo.rookCount() - mc.rookCount() == 2)
      score += mc.minorCount() == 0 ? -50 : mc.minorCount() == 1 ? 0 : 50;
  } else if (majorDiff == 1 && mc.rookCount() - mo.rookCount() == 1) {
    if (minorDiff == 0) {
      score += 33 - 4 * std::max(0, -d - 5);
    } else if (minorDiff == -1) {
      const int m = mc.majorCount();
      score += m <= 1 ? 25 : m == 2 ? 7 : m == 3 ? -7 : -25;
    } else if (minorDiff == -2) {
      const int m = mo.majorCount();
      score += m <= 1 ? -50 : m == 2 ? -67 : m == 3 ? -82 : -100;
    }
  }
  if (delta >= 300) {
    if (mo.level <= 15) score += delta * (16 - mo.level) / 96;
    if (mc.level <= 15 && mc.pawnCount() < 3)
      score += mc.pawnCount() == 0 ? -45 : mc.pawnCount() == 1 ? -25 : -10;
  }
  if (d > 0 && delta >= 0 && delta - 100 * d >= 0 && mc.level <= 23)
    score += (128 - Scores::MATERIAL_SCALE[mc.level]) * d * 12 / 128;
  return score;
}

int Scoring::evalu8(const Board& board) {
  if (strength_ < 100) return evaluate(board);
  // The search often evaluates one position twice (a razoring or quiescence probe of the node
  // it stands on, transpositions whose table entry was replaced): those come from here.
  // The position key covers castling rights, not whether a king has castled, which is scored.
  const uint64_t key = board.hashCode() ^
                       (uint64_t(board.state.castling[White]) * 0x9E3779B97F4A7C15ULL) ^
                       (uint64_t(board.state.castling[Black]) * 0xC2B2AE3D27D4EB4FULL);
  EvalCacheEntry& e = evalCache_[key & (EvalCacheSize - 1)];
  if (e.key == key && key != 0) return e.score;
  const int score = evaluate(board);
  e.key = key;
  e.score = score;
  return score;
}

int Scoring::materialScore(const Board& board) const {
  const ColorType side = board.sideToMove, opp = board.oppositeSide();
  const Material &ms = board.material[side], &mo = board.material[opp];
  int m = ms.value - mo.value;
  const auto noMajorsOrKnights = [](const Material& x) {
    return x.knightCount() == 0 && x.rookCount() == 0 && x.queenCount() == 0;
  };
  if (noMajorsOrKnights(ms) && noMajorsOrKnights(mo) && ms.bishopCount() == 1 &&
      mo.bishopCount() == 1 && std::abs(ms.pawnCount() - mo.pawnCount()) <= 3)
    m -= m / 4;
  if ((ms.info & ~Material::masks2[Pawn]) != (mo.info & ~Material::masks2[Pawn])) {
    if (ms.hasPawns() || mo.hasPawns())
      m += adjustMaterialScore(board, side) - adjustMaterialScore(board, opp);
    else
      m += adjustMaterialScoreNoPawns(board, side) - adjustMaterialScoreNoPawns(board, opp);
  }
  return m;
}

inline void Scoring::sideScores(const Board& board, Scores& w, Scores& b) {
  const PawnHashEntry& pawns = pawnEntry(board);
  pawns_ = &pawns;
  endgame_ = nullptr;
  cover_[White] = cover_[Black] = NoCover;
  positionalScore<White>(board, pawns, w, b);
  positionalScore<Black>(board, pawns, b, w);
  if (board.material[White].level < 24) scoreEndgame<White>(board, pawns.wPawnData, w);
  if (board.material[Black].level < 24) scoreEndgame<Black>(board, pawns.bPawnData, b);
}

void Scoring::positionalParts(const Board& board, Scores& white, Scores& black) {
  white = Scores();
  black = Scores();
  sideScores(board, white, black);
}

int Scoring::evaluate(const Board& board) {
  const ColorType side = board.sideToMove, opp = board.oppositeSide();
  const Material &ms = board.material[side], &mo = board.material[opp];
  // The material part depends on the two sides' piece counts alone: cached by them.
  const uint64_t materialKey = (uint64_t(ms.info) << 32 | mo.info) | MaterialKeyUsed;
  // Multiplicative hashing: the packed counts differ in few, low bits, which a plain mask
  // would map onto a handful of slots.
  MaterialCacheEntry& mce =
      materialCache_[(materialKey * 0x9E3779B97F4A7C15ULL) >> (64 - MaterialCacheBits)];
  int m;
  if (mce.key == materialKey) {
    m = mce.score;
  } else {
    m = materialScore(board);
    mce.key = materialKey;
    mce.score = m;
  }
  Scores w, b;
  sideScores(board, w, b);
  const int lw = std::min(31, board.material[White].level),
            lb = std::min(31, board.material[Black].level);
  const int* scale = Scores::MATERIAL_SCALE;
  int p = w.any + scale[lb] * w.mid / 128 + w.end * (128 - scale[lb]) / 128 -
          (b.any + scale[lw] * b.mid / 128 + b.end * (128 - scale[lw]) / 128);
  const int s = strength_;
  if (s <= 99) {
    p = p * std::max(s, 10) / 100;
    if (s <= 75) {
      const int j = std::max(0, 100 * (50 - s) / 50), k = std::max(0, 100 * (25 - s) / 25);
      const int x = int(100 * (100 - 1.33 * s) / 100);
      const int r = int(lrand48() % 100);
      const int spread = r < 50 - s ? 2 * (x + j + k) : x + j + k;
      if (spread > 0) p += int(lrand48() % spread) - spread / 2;
    }
  }
  int total = side == White ? p + m : -p + m;
  // Black to move: p was White's view, m already the mover's view.
  total -= total % 4;
  return total;
}

// --- draws

bool Scoring::repetitionDraw(const Board& board) {
  return board.repCount(2) > 1;
}

bool Scoring::isLegalDraw(const Board& board) {
  return repetitionDraw(board) || board.materialDraw();
}

bool Scoring::isDraw(const Board& board) {
  return isLegalDraw(board) || theoreticalDraw(board);
}

int Scoring::tryBitbase(const Board& board) {
  const uint32_t kp = Material::masks[King] | Material::masks[Pawn];
  for (int c = 0; c < 2; ++c) {
    const ColorType strong = ColorType(c), weak = OppositeColor(strong);
    if (board.material[strong].info == kp && board.material[weak].info == Material::masks[King]) {
      const Square pawn = board.pawnBits[strong].firstOne();
      return KPK::lookupBitbase(board.kingPos[strong], pawn, board.kingPos[weak], strong,
                                board.sideToMove)
                 ? NoValue
                 : 0;
    }
  }
  return NoValue;
}

bool Scoring::theoreticalDraw(const Board& board) {
  constexpr int limit = KING_VALUE + 2 * KNIGHT_VALUE;
  if (board.material[White].value > limit || board.material[Black].value > limit) return false;
  const uint32_t K = Material::masks[King], P = Material::masks[Pawn], B = Material::masks[Bishop],
                 N = Material::masks[Knight];
  for (int c = 0; c < 2; ++c) {
    const ColorType strong = ColorType(c), weak = OppositeColor(strong);
    const uint32_t ms = board.material[strong].info, mw = board.material[weak].info;
    if (mw != K) continue;
    if (ms == K + 2 * N) return true;
    if (ms == K + P) {
      const Square pawn = board.pawnBits[strong].firstOne();
      if ((FileOf(pawn) == 0 || FileOf(pawn) == 7) &&
          !KPK::lookupBitbase(board.kingPos[strong], pawn, board.kingPos[weak], strong,
                              board.sideToMove))
        return true;
    }
    if (ms == K + B + P) {
      const Square pawn = board.pawnBits[strong].firstOne();
      if (FileOf(pawn) != 0 && FileOf(pawn) != 7) continue;
      const Square queening = MakeSquare(FileOf(pawn), strong == White ? 7 : 0);
      const bool queenLight = Board::white_squares.isSet(queening);
      const bool bishopLight = bool(board.bishopBits[strong] & Board::white_squares);
      if (bishopLight == queenLight) continue;
      const Square wk = board.kingPos[weak], sk = board.kingPos[strong];
      if (distances[wk][queening] <= 1) return true;
      if (std::abs(FileOf(wk) - FileOf(pawn)) <= 1 && rankOf(wk, strong) > rankOf(pawn, strong) &&
          rankOf(wk, strong) > rankOf(sk, strong))
        return true;
    }
  }
  return false;
}

bool Scoring::isDraw(const Board& board, int& repCount, int ply) {
  repCount = 0;
  const uint64_t key = board.state.hashKey;
  if (board.state.halfMoves >= 3) {
    const int needed = ply > 2 ? 1 : 2;
    for (int back = 2; back <= board.state.halfMoves && board.repTop - 1 - back >= 0; back += 2) {
      if (board.repHistory[board.repTop - 1 - back] == key && ++repCount >= needed) return true;
    }
  }
  if (board.state.halfMoves < 100) {
    constexpr int limit = KING_VALUE + 2 * KNIGHT_VALUE;
    if (board.material[White].value > limit || board.material[Black].value > limit) return false;
    return isDraw(board);
  }
  // Fifty-move rule, unless the move that reached 100 plies gave mate.
  Board copy(board);
  if (!copy.inCheck()) return true;
  Move moves[MaxMoves];
  return GenerateLegalMoves(copy, moves) > 0;
}

void Scoring::printScore(int score, std::ostream& out) {
  // A mate in n plies is shown in moves, (n + 1) / 2, for either side.
  if (IsMateScore(score)) {
    out << (score > 0 ? "+Mate" : "-Mate") << (MateScore + 1 - std::abs(score)) / 2;
    return;
  }
  if (score >= 0)
    out << '+';
  else
    out << '-';
  const int a = std::abs(score);
  out << a / 100 << '.' << char('0' + (a % 100) / 10) << char('0' + a % 10);
}

void Scoring::printScoreUCI(int score, std::ostream& out) {
  // UCI counts moves, negative when the side to move is mated.
  if (score >= MateRange)
    out << "mate " << (MateScore + 1 - score) / 2;
  else if (score <= -MateRange)
    out << "mate " << (-MateScore - 1 - score) / 2;
  else
    out << "cp " << score;
}

}  // namespace merlon
