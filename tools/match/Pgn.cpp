// Pgn.cpp: PGN text: tags with escaped values, numbered SAN moves, comments, the result.
#include "tools/match/Pgn.h"

#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace merlon::match {

namespace {

// Turns a finished game into PGN text in two parts: the tag pairs, then the move text wrapped into
// lines. Tag values pass through one escaping step, which puts a backslash before quotes and
// backslashes and drops line breaks so that a tag stays on its line. Move numbers and the side to
// move come from the start FEN, so a game may begin at any move and with either colour.
std::string escaped(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '"' || c == '\\') out += '\\';
    if (c != '\n' && c != '\r') out += c;
  }
  return out;
}

void tag(std::ostream& out, const char* name, const std::string& value) {
  out << '[' << name << " \"" << escaped(value) << "\"]\n";
}

std::string scoreText(const PlayedMove& m) {
  if (!m.hasScore) return "";
  std::ostringstream out;
  // Magnitudes from 20000 up are read as mates, stored as 30000 minus the plies: 29996 leaves 4
  // plies and prints "+M2". Smaller scores print in pawns, so -35 at depth 12 gives "-0.35/12 ".
  if (std::abs(m.scoreCp) >= 20000) {
    const int plies = 30000 - std::abs(m.scoreCp);
    out << (m.scoreCp > 0 ? "+M" : "-M") << plies / 2;
  } else {
    out << (m.scoreCp >= 0 ? "+" : "-") << std::fixed << std::setprecision(2)
        << std::abs(m.scoreCp) / 100.0;
  }
  out << '/' << m.depth << ' ';
  return out.str();
}

}  // namespace

void writePgn(std::ostream& out, const GameResult& game, const PgnHeader& header) {
  const std::string result = resultText(game.verdict.result);
  tag(out, "Event", header.event);
  tag(out, "Site", "?");
  tag(out, "Date", header.date.empty() ? "????.??.??" : header.date);
  tag(out, "Round", std::to_string(header.round));
  tag(out, "White", game.whiteName);
  tag(out, "Black", game.blackName);
  tag(out, "Result", result);
  tag(out, "FEN", game.startFen);
  tag(out, "SetUp", "1");
  if (!header.timeControl.empty()) tag(out, "TimeControl", header.timeControl);
  if (!header.opening.empty()) tag(out, "Opening", header.opening);
  tag(out, "PlyCount", std::to_string(game.moves.size()));
  tag(out, "Termination", game.verdict.reason);
  out << '\n';

  std::istringstream fields(game.startFen);
  std::string skip, side;
  int fullMove = 1;
  // The full-move number is the sixth FEN field; of the five before it only the side to move is
  // kept.
  fields >> skip >> side >> skip >> skip >> skip >> fullMove;
  bool white = side != "b";
  std::string line;
  auto emit = [&](const std::string& word) {
    // The extra 1 is the joining space. A word is never split, so one longer than 79 characters
    // gets a line of its own.
    if (!line.empty() && line.size() + 1 + word.size() > 79) {
      out << line << '\n';
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  };
  for (size_t i = 0; i < game.moves.size(); ++i) {
    const PlayedMove& m = game.moves[i];
    // White's moves carry the number; Black's gets one only when Black opens the game, as in
    // "12...".
    if (white)
      emit(std::to_string(fullMove) + ".");
    else if (i == 0)
      emit(std::to_string(fullMove) + "...");
    emit(m.san);
    std::ostringstream comment;
    // The score text ends in a space or is empty, giving "{+0.35/12 1.50s}" or just "{1.50s}".
    comment << '{' << scoreText(m) << std::fixed << std::setprecision(2) << m.ms / 1000.0 << "s}";
    emit(comment.str());
    if (!white) ++fullMove;
    white = !white;
  }
  if (!game.verdict.reason.empty()) emit("{" + game.verdict.reason + "}");
  emit(result);
  out << line << "\n\n";
}

}  // namespace merlon::match
