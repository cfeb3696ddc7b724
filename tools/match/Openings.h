// Openings.h: the start positions of a match, read from an EPD file.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace merlon::match {

struct Opening {
  std::string fen;   // full FEN, counters included (from "hmvc"/"fmvn" or 0 1)
  std::string name;  // the record's "id", or its line number
};

// Reads every record: four FEN fields, or six with the counters, then optional operations.
// Blank lines and lines starting with '#' are skipped; a record whose position our move
// generator cannot read is an error with its line number in `error`.
bool readOpenings(std::istream& in, std::vector<Opening>& out, std::string& error);
bool readOpeningsFile(const std::string& path, std::vector<Opening>& out, std::string& error);

}  // namespace merlon::match
