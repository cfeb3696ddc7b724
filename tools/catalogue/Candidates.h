// Candidates.h: the candidate problems of tools/catalogue/data/twomovers.tsv.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::catalogue {

struct Candidate {
  std::string id;          // e.g. "loyd-0042"
  std::string collection;  // baird, loyd, dawson, kubbel, lasker, mate_in_2
  std::string composer;
  std::string year;
  std::string source;
  std::string fen;        // White to move
  std::string statedKey;  // the source's key in coordinates; "" when it has none
  std::vector<std::string> flags;
  bool hasFlag(std::string_view flag) const;
};

// Reads the tab-separated file (header line first). Rows with too few columns are skipped.
// False when the file cannot be read.
bool readCandidates(const std::string& path, std::vector<Candidate>& out);

// The catalogue board field (a8 .. h1, German letters) of a FEN placement; "" when the
// placement is malformed.
std::string boardFieldFromFen(std::string_view fen);

}  // namespace tarnwick::catalogue
