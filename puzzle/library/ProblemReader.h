// ProblemReader.h: positions to import from a file of FEN lines, EPD records or PGN games.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// One position found in the file, with what the file says of its origin.
struct ImportPosition {
  int line = 0;      // where it starts, from 1
  std::string file;  // the file's name when positions of several files are read together
  std::string fen;   // as written (the proof drops castling and en passant)
  std::string composer, year, source;
  std::string error;  // set when the text there is not a position; nothing else is then valid
};

// The format is told by the text: any "[FEN " tag makes it PGN (one position per game with a
// FEN tag, and a game without one is reported as such; [SetUp "1"] is accepted and not required;
// the credit from White/Black, Date and Event or Site). Otherwise each line that is not empty and
// not a comment ('#' or '%') is a FEN (four to six fields) or an EPD record (four fields and
// operations; the credit from c0, the source from id).
std::vector<ImportPosition> readProblemText(std::string_view text);

// Reads the file; false with `error` set when it cannot be read as text at all (missing, a
// folder, unreadable, holding NUL bytes).
bool readProblemFile(const std::string& path, std::vector<ImportPosition>& out, std::string& error);

// The folder the game's own import reads: set by the program at start ("import" in the save
// folder); empty until then.
void setImportFolder(const std::string& folder);
const std::string& importFolder();
// Every regular file of the import folder in name order, their positions one after another,
// each with its file's name. False with `error` set when the folder cannot be listed; a file
// that cannot be read is one position with that error.
bool readImportFolder(std::vector<ImportPosition>& out, std::string& error);

}  // namespace tarnwick
