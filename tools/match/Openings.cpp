// Openings.cpp: EPD records to full FENs, each checked by reading it into a board.
#include "tools/match/Openings.h"

#include <fstream>
#include <sstream>

#include "engine/board.h"
#include "engine/boardio.h"
#include "engine/movegen.h"

namespace merlon::match {

namespace {

// The value of an EPD operation such as `id "Some name";` or `hmvc 0;`, or "".
std::string operation(const std::string& ops, const std::string& code) {
  std::istringstream in(ops);
  size_t at = 0;
  while ((at = ops.find(code + " ", at)) != std::string::npos) {
    // A match counts only at the start of the text or after a space or semicolon, so a search for
    // "id" passes over a longer word that merely ends in those letters.
    if (at == 0 || ops[at - 1] == ' ' || ops[at - 1] == ';') {
      size_t v = at + code.size() + 1;
      if (v < ops.size() && ops[v] == '"') {
        // A quoted value ends at the next quote, so it may hold semicolons; with no closing quote
        // it runs to the end of the record.
        const size_t end = ops.find('"', v + 1);
        return ops.substr(v + 1, end == std::string::npos ? std::string::npos : end - v - 1);
      }
      const size_t end = ops.find(';', v);
      return ops.substr(v, end == std::string::npos ? std::string::npos : end - v);
    }
    at += code.size();
  }
  return "";
}

// Plain digits, no sign. Empty text fails, so an operation that is absent leaves the counters as
// they were.
bool isNumber(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// Appends to `out` and stops at the first bad record, so the openings read before it stay in the
// vector when the result is false.
bool readOpenings(std::istream& in, std::vector<Opening>& out, std::string& error) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line.substr(first));
    std::string f[4];
    if (!(words >> f[0] >> f[1] >> f[2] >> f[3])) {
      error = "line " + std::to_string(number) + ": fewer than four FEN fields";
      return false;
    }
    std::string rest;
    std::getline(words, rest);
    std::istringstream after(rest);
    std::string a, b;
    std::string half = "0", full = "1";
    after >> a >> b;
    // Both words must be numbers to be taken as counters. With `hmvc 4; id "X";` the pair is
    // "hmvc" and "4;", so `rest` keeps the whole text for the operations below.
    if (isNumber(a) && isNumber(b)) {
      half = a;
      full = b;
      std::getline(after, rest);
    }
    // An operation wins over a counter given as the fifth or sixth field.
    if (const std::string h = operation(rest, "hmvc"); isNumber(h)) half = h;
    if (const std::string m = operation(rest, "fmvn"); isNumber(m)) full = m;
    Opening o;
    o.fen = f[0] + " " + f[1] + " " + f[2] + " " + f[3] + " " + half + " " + full;
    o.name = operation(rest, "id");
    if (o.name.empty()) o.name = "line " + std::to_string(number);
    Board board;
    Move moves[MaxMoves];
    // A position without a legal move is refused too, since a game from there would be over before
    // its first move.
    if (!BoardIO::readFEN(board, o.fen) || board.kingPos[White] == InvalidSquare ||
        board.kingPos[Black] == InvalidSquare || GenerateLegalMoves(board, moves) == 0) {
      error = "line " + std::to_string(number) + ": not a playable position: " + o.fen;
      return false;
    }
    out.push_back(o);
  }
  return true;
}

bool readOpeningsFile(const std::string& path, std::vector<Opening>& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  return readOpenings(in, out, error);
}

}  // namespace merlon::match
