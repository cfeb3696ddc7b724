// attacks.cpp: builds the attack tables and holds the magic multipliers.
#include "engine/attacks.h"

#include <cstdio>
#include <initializer_list>
#include <mutex>

namespace merlon {

// Defines the attack tables and fills them by walking files and ranks one step at a time. init()
// builds the knight, king and pawn tables, the ray and line masks, and the direction and between
// tables, then hands over to initMagicData(). That gives each square a slice of one of two shared
// arrays and lets fillMagic() store the walked attack set for every relevant occupancy, so that a
// later lookup is one multiply and shift. ensureInitialised() is the entry that runs all this
// once, whichever thread comes first.
Bitboard Attacks::knight_attacks[64];
Bitboard Attacks::king_attacks[64];
Bitboard Attacks::pawn_attacks[64][2];
int Attacks::directions[64][64];
Bitboard Attacks::betweenSquares[64][64];
Bitboard Attacks::rank_mask_right[64], Attacks::rank_mask_left[64];
Bitboard Attacks::file_mask_up[64], Attacks::file_mask_down[64];
Bitboard Attacks::diag_a1_upper_mask[64], Attacks::diag_a1_lower_mask[64];
Bitboard Attacks::diag_a8_upper_mask[64], Attacks::diag_a8_lower_mask[64];
Bitboard Attacks::rank_file_mask[64], Attacks::diag_mask[64];
Bitboard Attacks::diag_a1_mask[64], Attacks::diag_a8_mask[64];
Bitboard Attacks::file_mask[8], Attacks::rank_mask[8];
Bitboard Attacks::rank7mask[2];
Bitboard Attacks::ep_mask[8][2];
MagicData Attacks::rookMagicData[64];
MagicData Attacks::bishopMagicData[64];
// The size is the sum of all rook slices: 4 corners of 4096, 24 edge squares of 2048 and 36 inner
// squares of 1024 make 102400.
Bitboard Attacks::magicmovesrdb[102400];
// Likewise for the bishops: 4 slices of 64, 44 of 32, 12 of 128 and 4 of 512 make 5248.
Bitboard Attacks::magicmovesbdb[5248];

// 32 minus the relevant rook bits: 12 in the corners, 11 on the other edge squares, 10 inside.
const int Attacks::r_shift[64] = {20, 21, 21, 21, 21, 21, 21, 20, 21, 22, 22, 22, 22, 22, 22, 21,
                                  21, 22, 22, 22, 22, 22, 22, 21, 21, 22, 22, 22, 22, 22, 22, 21,
                                  21, 22, 22, 22, 22, 22, 22, 21, 21, 22, 22, 22, 22, 22, 22, 21,
                                  21, 22, 22, 22, 22, 22, 22, 21, 20, 21, 21, 21, 21, 21, 21, 20};

// 32 minus the relevant bishop bits (6 in the corners, 9 on the four centre squares).
const int Attacks::b_shift[64] = {26, 27, 27, 27, 27, 27, 27, 26, 27, 27, 27, 27, 27, 27, 27, 27,
                                  27, 27, 25, 25, 25, 25, 27, 27, 27, 27, 25, 23, 23, 25, 27, 27,
                                  27, 27, 25, 23, 23, 25, 27, 27, 27, 27, 25, 25, 25, 25, 27, 27,
                                  27, 27, 27, 27, 27, 27, 27, 27, 26, 27, 27, 27, 27, 27, 27, 26};

// Found once by a random sparse-number search against the masks and shifts above.
const uint64_t Attacks::r_magic[64] = {
    0x00800021C0081280ULL, 0x0840021002482002ULL, 0x5A00100882022040ULL, 0x1080100004800802ULL,
    0x2080080004008002ULL, 0x0A00040600104811ULL, 0x0480020000802100ULL, 0x410001000080402AULL,
    0x0002800082400020ULL, 0x4868400020100040ULL, 0x9082001080204204ULL, 0x2004800801801000ULL,
    0x0201000802041100ULL, 0x0202000408020190ULL, 0xD314000408010210ULL, 0xC422800080204900ULL,
    0x9100A28001400080ULL, 0x0010810040002100ULL, 0x1201010040102000ULL, 0x0018008008100280ULL,
    0x0002020004081021ULL, 0xD000808004000200ULL, 0x8405140042081021ULL, 0x0920020004008041ULL,
    0x002190248004C000ULL, 0x0000200040005001ULL, 0x2010001080200085ULL, 0x0020100080080080ULL,
    0x0448008080040008ULL, 0x0202000200080410ULL, 0x0092001200184409ULL, 0x8480802080034D00ULL,
    0x0800400022800090ULL, 0x1030002000404001ULL, 0x0020104101002001ULL, 0x8100401202000822ULL,
    0x1028800800800400ULL, 0x0030800400800200ULL, 0x000C811004000802ULL, 0x0254040082000061ULL,
    0x9801008000410020ULL, 0x012020005008C001ULL, 0xC90C200104410010ULL, 0x0210000804004040ULL,
    0x0C38020004004040ULL, 0x2844010002004040ULL, 0x9000100208040001ULL, 0x4480008120420004ULL,
    0x0080784002800080ULL, 0x0410002000400040ULL, 0x1006402001001100ULL, 0x01050108A2100100ULL,
    0x0084080005011100ULL, 0x0812000400800280ULL, 0x2020083110120400ULL, 0x0000004081040200ULL,
    0x1202401021890202ULL, 0x2C02001500842442ULL, 0x0002004008108022ULL, 0x4004850010006009ULL,
    0x0031001002080005ULL, 0x0081000400020801ULL, 0x0800104088220104ULL, 0x4810002401084882ULL,
};

// Each multiplier fits only the mask and shift of its own square, so changing relevantMask() or
// b_shift means finding new numbers.
const uint64_t Attacks::b_magic[64] = {
    0x00A0410404918204ULL, 0x2008012410820011ULL, 0x0410210849014000ULL, 0x0210909201000400ULL,
    0x6804042010001010ULL, 0x220E0104222000C0ULL, 0x142C0202A2604200ULL, 0x142280C446104001ULL,
    0x080608104440A404ULL, 0x2000100200842080ULL, 0x0000100100411022ULL, 0x0010040408804004ULL,
    0x0840040420004002ULL, 0x6000409004200610ULL, 0x08000C0104022080ULL, 0x811306028088098AULL,
    0x1004402004040814ULL, 0x023400081004C204ULL, 0x2010000800404008ULL, 0x8025030801410080ULL,
    0x0002000420211020ULL, 0x0802000020842000ULL, 0x0818408108225050ULL, 0x840B040421084200ULL,
    0x8062AA4040080800ULL, 0x4001042010040808ULL, 0x0800481010082040ULL, 0x0044004084090100ULL,
    0x0001080405004002ULL, 0x0010010000804110ULL, 0x10010402244C0422ULL, 0x00A2218002048081ULL,
    0x0022602180048800ULL, 0x80440202EA481000ULL, 0x0000105002081080ULL, 0x4004200800610104ULL,
    0x8002100240140040ULL, 0x0C082A0820041001ULL, 0x10282820900304A0ULL, 0x22C8010022030480ULL,
    0x0004246208214000ULL, 0x00204A0230242000ULL, 0x020A010048000100ULL, 0x0000244200800804ULL,
    0x00082010A0822404ULL, 0x0028101080200200ULL, 0x480210410102C200ULL, 0x822A640106000620ULL,
    0x0014088405200408ULL, 0x0062050088440000ULL, 0x880C408058083000ULL, 0x1406140020880410ULL,
    0x4010004042920010ULL, 0x8000610242820004ULL, 0x00D0200818A48140ULL, 0x0020981101042000ULL,
    0x2001040D00880410ULL, 0x0180010401040200ULL, 0x0008200822011000ULL, 0x000000C000420884ULL,
    0x2101002440105100ULL, 0x0020022004101081ULL, 0x0400408208010100ULL, 0x0040104082048020ULL,
};

namespace {

// Each pair is a file step and a rank step.
constexpr int kRookSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int kBishopSteps[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// File and rank are tested apart because a square number alone hides a wrap: one step right of h1
// (7) would give 8, which is a2.
bool inside(int file, int rank) {
  return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

// Squares reached from sq by repeating (df, dr) on an empty board.
Bitboard ray(Square sq, int df, int dr) {
  Bitboard b;
  for (int f = FileOf(sq) + df, r = RankOf(sq) + dr; inside(f, r); f += df, r += dr)
    b.set(MakeSquare(f, r));
  return b;
}

// The relevant occupancy: each ray without its last square, which never blocks anything further.
Bitboard relevantMask(Square sq, bool rook) {
  // The loop condition looks one step ahead, which leaves out the edge square at the end of each
  // ray. A rook on a1 gets b1 to g1 and a2 to a7, 12 squares, matching its shift of 20.
  Bitboard m;
  for (const auto& s : rook ? kRookSteps : kBishopSteps) {
    for (int f = FileOf(sq) + s[0], r = RankOf(sq) + s[1]; inside(f + s[0], r + s[1]);
         f += s[0], r += s[1])
      m.set(MakeSquare(f, r));
  }
  return m;
}

// Maps bit i of index to the i-th set square of mask.
Bitboard subset(int index, Bitboard mask) {
  // The mask is a copy, so iterate() may use it up. With squares 1, 2 and 8 in the mask, index 5
  // (binary 101) yields squares 1 and 8, and counting index from 0 to 2^n - 1 visits each subset
  // once.
  Bitboard result;
  Square sq;
  for (int i = 0; mask.iterate(sq); ++i)
    if (index & (1 << i)) result.set(sq);
  return result;
}

// Fills one square's record and its slice, and returns the number of entries the slice takes, so
// that the caller can place the next one behind it.
int fillMagic(MagicData& data, Bitboard* slice, Square sq, bool rook) {
  data.mask = relevantMask(sq, rook);
  data.magic = rook ? Attacks::r_magic[sq] : Attacks::b_magic[sq];
  data.shift = uint8_t(rook ? Attacks::r_shift[sq] : Attacks::b_shift[sq]);
  data.attacks = slice;
  const int count = 1 << data.mask.bitCount();
  for (int i = 0; i < count; ++i) {
    const Bitboard occ = subset(i, data.mask);
    // This index has to stay the same expression as in rookAttacks() and bishopAttacks(). Shifting
    // by 32 + shift keeps the top n bits: for 12 relevant bits the shift is 52 and the index lies
    // in 0 to 4095. Two occupancies may share an entry only if their attack sets are equal, since
    // the later one overwrites the earlier.
    slice[((occ.value & data.mask.value) * data.magic) >> (32 + data.shift)] =
        Attacks::slidingAttacks(sq, occ, rook);
  }
  return count;
}

int setBishopAttacks(Square sq, int offset) {
  return fillMagic(Attacks::bishopMagicData[sq], Attacks::magicmovesbdb + offset, sq, false);
}

int setRookAttacks(Square sq, int offset) {
  return fillMagic(Attacks::rookMagicData[sq], Attacks::magicmovesrdb + offset, sq, true);
}

}  // namespace

// Walks each ray and stops after adding the first occupied square, whatever its colour. With a
// rook on a1 and a piece on a3, the file gives a2 and a3 only. A bit on sq itself has no effect,
// because the walk starts one step away.
Bitboard Attacks::slidingAttacks(Square sq, Bitboard occ, bool rook) {
  Bitboard result;
  for (const auto& s : rook ? kRookSteps : kBishopSteps) {
    for (int f = FileOf(sq) + s[0], r = RankOf(sq) + s[1]; inside(f, r); f += s[0], r += s[1]) {
      result.set(MakeSquare(f, r));
      if (occ.isSet(MakeSquare(f, r))) break;
    }
  }
  return result;
}

// Lays the slices end to end, bishops first and then rooks, each kind with its own array and an
// offset restarting at 0.
void Attacks::initMagicData() {
  int offset = 0;
  for (Square sq = 0; sq < 64; ++sq) {
    // The size comes from the shift table, while the advance below comes from the mask's bit
    // count; the two agree as long as shift is 32 minus that count. With the present shifts the
    // last slice ends exactly at 5248. A smaller shift would end the build here with the remaining
    // squares unfilled.
    if (offset + (1 << (32 - b_shift[sq])) > 5248) {
      std::puts("error");
      return;
    }
    offset += setBishopAttacks(sq, offset);
  }
  offset = 0;
  for (Square sq = 0; sq < 64; ++sq) {
    if (offset + (1 << (32 - r_shift[sq])) > 102400) {
      std::puts("error");
      return;
    }
    offset += setRookAttacks(sq, offset);
  }
}

// Callers arriving while the first one is still building wait until it has finished. The flag
// knows only calls made through here, so after a direct init() the first call builds the tables
// once more.
void Attacks::ensureInitialised() {
  static std::once_flag once;
  std::call_once(once, init);
}

// The masks that are unions of others come after their parts, and rank7mask after rank_mask. The
// magic tables use only the step lists and the constant tables, none of the masks built here.
void Attacks::init() {
  Bitboard::init();
  constexpr int knightSteps[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                     {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  for (Square sq = 0; sq < 64; ++sq) {
    const int f = FileOf(sq), r = RankOf(sq);
    // set() only adds bits, so each entry is emptied before it is filled.
    knight_attacks[sq] = king_attacks[sq] = Bitboard();
    pawn_attacks[sq][White] = pawn_attacks[sq][Black] = Bitboard();
    for (const auto& s : knightSteps)
      if (inside(f + s[0], r + s[1])) knight_attacks[sq].set(MakeSquare(f + s[0], r + s[1]));
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr)
        if ((df || dr) && inside(f + df, r + dr)) king_attacks[sq].set(MakeSquare(f + df, r + dr));
    for (int df : {-1, 1}) {
      // The attacker stands one rank behind its target, seen from its own side: the White entry
      // for e4 holds d3 and f3, the Black entry d5 and f5.
      if (inside(f + df, r - 1)) pawn_attacks[sq][White].set(MakeSquare(f + df, r - 1));
      if (inside(f + df, r + 1)) pawn_attacks[sq][Black].set(MakeSquare(f + df, r + 1));
    }
    rank_mask_right[sq] = ray(sq, 1, 0);
    rank_mask_left[sq] = ray(sq, -1, 0);
    file_mask_up[sq] = ray(sq, 0, 1);
    file_mask_down[sq] = ray(sq, 0, -1);
    diag_a1_upper_mask[sq] = ray(sq, 1, 1);
    diag_a1_lower_mask[sq] = ray(sq, -1, -1);
    diag_a8_upper_mask[sq] = ray(sq, -1, 1);
    diag_a8_lower_mask[sq] = ray(sq, 1, -1);
    // The rays start one step away, so these unions do not contain sq itself.
    diag_a1_mask[sq] = diag_a1_upper_mask[sq] | diag_a1_lower_mask[sq];
    diag_a8_mask[sq] = diag_a8_upper_mask[sq] | diag_a8_lower_mask[sq];
    rank_file_mask[sq] =
        rank_mask_right[sq] | rank_mask_left[sq] | file_mask_up[sq] | file_mask_down[sq];
    diag_mask[sq] = diag_a1_mask[sq] | diag_a8_mask[sq];
  }
  for (int i = 0; i < 8; ++i) {
    file_mask[i] = rank_mask[i] = Bitboard();
    for (int j = 0; j < 8; ++j) {
      // The same pair of loop variables serves both tables with the roles swapped: i is the fixed
      // file here and the fixed rank on the next line.
      file_mask[i].set(MakeSquare(i, j));
      rank_mask[i].set(MakeSquare(j, i));
    }
  }
  rank7mask[White] = rank_mask[6];
  rank7mask[Black] = rank_mask[1];
  for (int file = 0; file < 8; ++file) {
    for (ColorType c : {White, Black}) {
      // Rank indices count from 0, so 3 is rank 4 and 4 is rank 5. For file 4 and White the mask
      // holds d4 and f4; the a and h files have a single neighbour.
      const int landing = c == White ? 3 : 4;
      ep_mask[file][c] = Bitboard();
      if (file > 0) ep_mask[file][c].set(MakeSquare(file - 1, landing));
      if (file < 7) ep_mask[file][c].set(MakeSquare(file + 1, landing));
    }
  }
  // The third number is the change in square number, file step plus 8 times rank step.
  constexpr int steps[8][3] = {{1, 0, 1}, {-1, 0, -1},  {0, 1, 8},  {0, -1, -8},
                               {1, 1, 9}, {-1, -1, -9}, {-1, 1, 7}, {1, -1, -7}};
  for (Square a = 0; a < 64; ++a) {
    for (Square b = 0; b < 64; ++b) {
      // The walk below writes only squares on a shared line, so all other pairs, a square with
      // itself included, keep 0 and the empty set.
      directions[a][b] = 0;
      betweenSquares[a][b] = Bitboard();
    }
    for (const auto& s : steps) {
      Bitboard passed;
      for (int f = FileOf(a) + s[0], r = RankOf(a) + s[1]; inside(f, r); f += s[0], r += s[1]) {
        const Square b = MakeSquare(f, r);
        directions[a][b] = s[2];
        // Stored before b joins the set, so neither end is included: from a1 to the right, b1 gets
        // nothing, c1 gets b1, and d1 gets b1 and c1.
        betweenSquares[a][b] = passed;
        passed.set(b);
      }
    }
  }
  initMagicData();
}

}  // namespace merlon
