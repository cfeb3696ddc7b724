// PlainBoardTest.cpp: catalogue board fields in and out, and the board layer's FEN text.
#include <gtest/gtest.h>

#include "play/rules/PlainBoard.h"
#include "tests/play_rules/RulesFixture.h"

namespace tarnwick {
namespace {

using testing::sq;

// Checks the conversion of PlainBoard from and to catalogue text, its FEN output and its
// promotions. The constant is the shared sample: 64 characters from a8 to h8 and so on down to h1,
// upper case for White and 0 for an empty square.
constexpr const char* kDayOneBoard =
    "tsldkls0bbbbb0000000000t000000bb000B0b00000LB0L0BBB00BBBTS0DK0ST";

// Text order and square numbers run differently: the first character is a8, square 56, and the
// character at index 35 is d4, square 27.
TEST(PlainBoard, ReadsTheCatalogueFieldFromRankEightDown) {
  PlainBoard board;
  ASSERT_TRUE(PlainBoard::fromCatalogueField(kDayOneBoard, board));
  EXPECT_EQ(board.at(sq("e8")), PlainBoard::pieceCode(6, false));
  EXPECT_EQ(board.at(sq("a8")), PlainBoard::pieceCode(4, false));
  EXPECT_EQ(board.at(sq("h6")), PlainBoard::pieceCode(4, false));
  EXPECT_EQ(board.at(sq("d4")), PlainBoard::pieceCode(1, true));
  EXPECT_EQ(board.at(sq("d1")), PlainBoard::pieceCode(5, true));
  EXPECT_EQ(board.at(sq("g1")), PlainBoard::pieceCode(2, true));
  EXPECT_EQ(board.at(sq("h8")), 0);
  EXPECT_EQ(board.catalogueField(), kDayOneBoard);
}

// The letter and digit rows keep the length at 64, so only the bad character can cause their
// refusal.
TEST(PlainBoard, RefusesFieldsOfTheWrongLengthOrWithUnknownLetters) {
  const std::string good = kDayOneBoard;
  const struct {
    const char* name;
    std::string field;
  } cases[] = {
      {"63 characters, as the day 131 entry", good.substr(1)},
      {"65 characters", good + "0"},
      {"English queen letter", "Q" + good.substr(1)},
      {"digit other than 0", "1" + good.substr(1)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    // Starts with a king on e1, so the comparison with an empty board proves that a refusal clears
    // earlier content.
    PlainBoard board = testing::boardOf("Ke1");
    EXPECT_FALSE(PlainBoard::fromCatalogueField(c.field, board)) << c.name;
    EXPECT_EQ(board, PlainBoard()) << c.name << ": a refused field leaves the board empty";
  }
}

// The text is compared whole, including the fixed fields after the placement and the closing line
// break.
TEST(PlainBoard, GenerateFenNamesBlackToMoveWithNoCastlingOrEnPassant) {
  PlainBoard board;
  ASSERT_TRUE(PlainBoard::fromCatalogueField(kDayOneBoard, board));
  EXPECT_EQ(board.generateFEN(),
            "rnbqkbn1/ppppp3/7r/6pp/3P1p2/3BP1B1/PPP2PPP/RN1QK1NR b - - 0 1\n");
  const struct {
    const char* pieces;
    const char* fen;
  } cases[] = {
      {"Ke1 ke8", "4k3/8/8/8/8/8/8/4K3 b - - 0 1\n"},
      {"Ka1 kh8 Pd2 pe7", "7k/4p3/8/8/8/8/3P4/K7 b - - 0 1\n"},
      {"Kh1 ka8 Qg1 rb8", "kr6/8/8/8/8/8/8/6QK b - - 0 1\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(testing::boardOf(c.pieces).generateFEN(), c.fen) << c.pieces;
}

// The optional third argument is the piece type for White's promotion: 2 gives a knight on b8, and
// leaving it out gives a queen on g8.
TEST(PlainBoard, PawnsArrivingOnTheLastRankChangeType) {
  PlainBoard board = testing::boardOf("Ke1 ke8 pc2 Pb7 Pg7");
  board.movePiece(sq("c2"), sq("c1"));
  EXPECT_EQ(board.at(sq("c1")), PlainBoard::pieceCode(5, false))
      << "a Black pawn always becomes a queen";
  board.movePiece(sq("b7"), sq("b8"), 2);
  EXPECT_EQ(board.at(sq("b8")), PlainBoard::pieceCode(2, true));
  board.movePiece(sq("g7"), sq("g8"));
  EXPECT_EQ(board.at(sq("g8")), PlainBoard::pieceCode(5, true));
  EXPECT_EQ(board.at(sq("g7")), 0);
}

}  // namespace
}  // namespace tarnwick
