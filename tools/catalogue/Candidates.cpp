// Candidates.cpp: reading the candidate table and turning FEN placements into board fields.
#include "tools/catalogue/Candidates.h"

#include <algorithm>
#include <fstream>

namespace tarnwick::catalogue {

// Reads chess problems from a table into Candidate records and converts FEN positions to
// 64-character board fields. readCandidates cuts each line into columns with split and uses split
// again for the flags, which hasFlag searches for an exact match. boardFieldFromFen needs only its
// argument, and the functions share no state.
bool Candidate::hasFlag(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

namespace {

std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = line.find(sep, start);
    // Empty parts are kept, so later columns hold their index.
    parts.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

bool readCandidates(const std::string& path, std::vector<Candidate>& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> cols = split(line, '\t');
    if (cols.size() < 11) continue;
    Candidate c{cols[0], cols[1], cols[2], cols[3], cols[4], cols[5], cols[8], {}};
    // Splitting an empty column would add one empty flag.
    if (!cols[10].empty()) c.flags = split(cols[10], ',');
    out.push_back(std::move(c));
  }
  return true;
}

std::string boardFieldFromFen(std::string_view fen) {
  static constexpr std::string_view kFen = "PNBRQKpnbrqk";
  static constexpr std::string_view kGerman = "BSLTDKbsltdk";
  const std::string_view placement = fen.substr(0, fen.find(' '));
  std::string field;
  int inRank = 0;
  for (char c : placement) {
    if (c == '/') {
      if (inRank != 8) return "";
      inRank = 0;
    } else if (c >= '1' && c <= '8') {
      // A digit stands for that many empty squares, so "3" appends "000".
      field.append(static_cast<std::size_t>(c - '0'), '0');
      inRank += c - '0';
    } else {
      const auto at = kFen.find(c);
      if (at == std::string_view::npos) return "";
      // Both alphabets share their order: N at index 1 becomes S.
      field += kGerman[at];
      ++inRank;
    }
    if (inRank > 8) return "";
  }
  return field.size() == 64 && inRank == 8 ? field : "";
}

}  // namespace tarnwick::catalogue
