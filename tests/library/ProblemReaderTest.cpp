// ProblemReaderTest.cpp: FEN lines, EPD records and PGN games read into positions with their
// credits and errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "puzzle/library/ProblemReader.h"

namespace tarnwick {
namespace {

// Passes text to readProblemText and checks the records that come back, in input order, each with
// the line it starts on and either a position with its credits or an error. A bad entry becomes a
// record with an error and does not stop the entries after it. The last case goes through
// readProblemFile, which reports trouble by returning false and filling an error string.
TEST(ProblemReader, FenAndEpdLinesWithCommentsBlankLinesAndBadLines) {
  const std::vector<ImportPosition> got = readProblemText(
      "\xEF\xBB\xBF# my problems\r\n"
      "\n"
      "7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w - - 0 1\r\n"
      "3N1K2/B7/4P3/1Nrpk1P1/1Qn1P3/6P1/2P2P2/8 w - - id \"Baird 1\"; c0 \"E. Baird, 1893\";\n"
      "% a comment in the EPD way\n"
      "8/8/8 w - -\n"
      "8/8/8/8/8/8/8/K6k x - -\n"
      "8/8/8/8/8/8/8/K6X w - -\n"
      "8/8/8/8/8/8/8/K6k w\n"
      "8/8/8/8/8/8/8/K6k w - -");
  ASSERT_EQ(got.size(), 7U);
  EXPECT_EQ(got[0].line, 3);
  // The clocks "0 1" are cut off, so a FEN line and an EPD line both end up as the same four
  // fields.
  EXPECT_EQ(got[0].fen, "7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w - -");
  EXPECT_TRUE(got[0].error.empty());
  EXPECT_TRUE(got[0].composer.empty());
  EXPECT_EQ(got[1].line, 4);
  EXPECT_EQ(got[1].fen, "3N1K2/B7/4P3/1Nrpk1P1/1Qn1P3/6P1/2P2P2/8 w - -");
  EXPECT_EQ(got[1].composer, "E. Baird, 1893");
  EXPECT_EQ(got[1].source, "Baird 1");
  const std::pair<int, const char*> errors[] = {
      {6, "eight ranks"}, {7, "side to move"}, {8, "'X'"}, {9, "needs placement"}};
  // got[2] to got[5] are the four bad lines. Only a fragment of each message is compared, so the
  // wording around it may change.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(got[2 + i].line, errors[i].first);
    EXPECT_NE(got[2 + i].error.find(errors[i].second), std::string::npos) << got[2 + i].error;
    EXPECT_TRUE(got[2 + i].fen.empty());
  }
  // The last line has no newline after it and must still be read.
  EXPECT_EQ(got[6].line, 10);
  EXPECT_TRUE(got[6].error.empty());
}

// Fields split by any white space, a form feed or vertical tab too (found by fuzzing: the
// operations were looked for after spaces and tabs only, past the end of the line).
TEST(ProblemReader, EpdFieldsSplitByAnyWhiteSpace) {
  const std::vector<ImportPosition> got =
      readProblemText("3N1K2/B7/4P3/1Nrpk1P1/1Qn1P3/6P1/2P2P2/8 w\f-\v- id \"x\"; c0 \"Baird\";");
  ASSERT_EQ(got.size(), 1U);
  EXPECT_TRUE(got[0].error.empty()) << got[0].error;
  EXPECT_EQ(got[0].composer, "Baird");
  EXPECT_EQ(got[0].source, "x");
}

TEST(ProblemReader, PgnGamesWithFenTagsAndOneWithout) {
  const std::vector<ImportPosition> got = readProblemText(
      "[Event \"Weekly Gazette\"]\n"
      "[Site \"Montreal\"]\n"
      "[Date \"1893.??.??\"]\n"
      "[White \"Baird, E.\"]\n"
      "[Black \"?\"]\n"
      "[SetUp \"1\"]\n"
      "[FEN \"3N1K2/B7/4P3/1Nrpk1P1/1Qn1P3/6P1/2P2P2/8 w - - 0 1\"]\n"
      "\n"
      "1. Nd6 * \n"
      "\n"
      "[White \"Teed\"]\n"
      "[Black \"Delmar\"]\n"
      "[Site \"New York\"]\n"
      "\n"
      "1. e4 e5 *\n"
      "[White \"Somebody\"]\n"
      "[FEN \"8/8/8/8 w - - 0 1\"]\n"
      "*\n");
  ASSERT_EQ(got.size(), 3U);
  EXPECT_EQ(got[0].line, 1);
  EXPECT_TRUE(got[0].error.empty());
  EXPECT_EQ(got[0].fen, "3N1K2/B7/4P3/1Nrpk1P1/1Qn1P3/6P1/2P2P2/8 w - -");
  EXPECT_EQ(got[0].composer, "Baird, E.");
  EXPECT_EQ(got[0].year, "1893");
  EXPECT_EQ(got[0].source, "Weekly Gazette");
  EXPECT_EQ(got[1].line, 11);
  EXPECT_NE(got[1].error.find("no [FEN] tag"), std::string::npos);
  EXPECT_EQ(got[2].line, 16);
  EXPECT_NE(got[2].error.find("eight ranks"), std::string::npos);
}

TEST(ProblemReader, FileThatCannotBeReadIsAnError) {
  std::vector<ImportPosition> out;
  std::string error;
  const auto dir =
      std::filesystem::temp_directory_path() / ("tarnwick-reader-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  EXPECT_FALSE(readProblemFile((dir / "missing.fen").string(), out, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  EXPECT_FALSE(readProblemFile(dir.string(), out, error));
  EXPECT_NE(error.find("folder"), std::string::npos);
  { std::ofstream(dir / "binary.fen", std::ios::binary) << std::string("8/8\0\x01", 5); }
  // The explicit length 5 keeps the NUL byte; without it the string would end after "8/8".
  EXPECT_FALSE(readProblemFile((dir / "binary.fen").string(), out, error));
  EXPECT_NE(error.find("not a text file"), std::string::npos);
  { std::ofstream(dir / "empty.fen"); }
  // An empty file is a success with no records, so an empty list alone does not mean failure.
  EXPECT_TRUE(readProblemFile((dir / "empty.fen").string(), out, error));
  EXPECT_TRUE(out.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnwick
