// gamelog.h: the moves of the current game and the optional game log "merlon.log".
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/move.h"

namespace merlon {

class Board;

// The engine's own growable array; a thin layer so the record types below read as in the
// rest of the engine.
template <typename T>
class MerlonVector : public std::vector<T> {
 public:
  using std::vector<T>::vector;
};

struct MoveRecord {
  Move move = NullMove;
  uint64_t hashCode = 0;  // key of the position before the move
  std::string image;
  bool fromBook = false;
};

// The game so far, at most `capacity` moves (older moves are dropped first).
class MoveArray : public MerlonVector<MoveRecord> {
 public:
  explicit MoveArray(size_t capacity = 200) : capacity_(capacity) {}
  void add_move(const Board& board, Move move, const std::string& image, bool fromBook);
  void remove_move();
  int num_moves() const { return int(size()); }

 private:
  size_t capacity_;
};

struct LogEntry {
  std::string moveImage;
  bool fromBook = false;
  uint64_t timeMs = 0;
  int depth = 0;
  uint64_t nodes = 0;
  int value = 0;
  std::string predicted;
};

// One thread (the one driving the game) only.
class Log : public MerlonVector<LogEntry> {
 public:
  enum Result { Incomplete, WhiteWins, BlackWins, DrawResult };
  enum How { Normal, Mate, Stalemate, Resigns, DrawBy };

  // Opens `path` for appending or rewriting; false (with a warning on the error output) when
  // it cannot be opened.
  bool open(const std::string& path, bool append);
  bool isOpen() const { return file_.is_open(); }
  void write_header();
  void add_move(const LogEntry& entry);
  void setResult(Result result, How how);
  Result getResult() const { return result_; }
  // Writes the move lines not yet written, and the result once set.
  void write();
  void flush() { file_.flush(); }
  void clear();

 private:
  std::ofstream file_;
  size_t written_ = 0;
  Result result_ = Incomplete;
  How how_ = Normal;
  bool resultWritten_ = false;
};

}  // namespace merlon
