// gamelog.cpp: recording the game's moves and writing the game log.
#include "engine/gamelog.h"

#include <iomanip>
#include <iostream>

#include "engine/board.h"

namespace merlon {

// Keeps a bounded list of played moves and, separately, a text log written in steps. Log entries
// collect in memory; write() prints those past a running index and then the result once, so
// repeated calls do not repeat lines.
void MoveArray::add_move(const Board& board, Move move, const std::string& image, bool fromBook) {
  if (capacity_ == 0) return;
  if (size() >= capacity_) erase(begin());
  // The key is read from the board now, so the move must be added before it is played there.
  push_back({move, board.hashCode(), image, fromBook});
}

void MoveArray::remove_move() {
  if (!empty()) pop_back();
}

bool Log::open(const std::string& path, bool append) {
  file_.open(path, append ? std::ios::app : std::ios::trunc);
  if (!file_) {
    std::cerr << "Warning: Can't open log file : " << path << std::endl;
    file_.close();
    return false;
  }
  return true;
}

void Log::write_header() {
  if (!isOpen()) return;
  file_ << "Merlon 1.0 game log\n";
  file_ << "   move          time     depth\tnodes\tvalue\tpredicted\n";
}

void Log::add_move(const LogEntry& entry) {
  push_back(entry);
}

void Log::setResult(Result result, How how) {
  result_ = result;
  how_ = how;
}

void Log::write() {
  if (!isOpen()) return;
  for (; written_ < size(); ++written_) {
    const LogEntry& e = (*this)[written_];
    // Two entries share a number: indexes 0 and 1 give 1, indexes 2 and 3 give 2.
    const size_t number = written_ / 2 + 1;
    std::string move = e.moveImage + (e.fromBook ? " (book)" : "");
    file_ << std::setw(4) << number << ". " << std::left << std::setw(14) << move << std::right
          << std::setw(6) << e.timeMs << std::setw(8) << e.depth << '\t' << e.nodes << '\t'
          << e.value << '\t' << e.predicted << '\n';
  }
  if (result_ != Incomplete && !resultWritten_) {
    // Indexed by the Result and How enums, so the order must match theirs.
    static const char* const results[] = {"", "1-0", "0-1", "1/2-1/2"};
    static const char* const hows[] = {"", " mate", " stalemate", " resigns", " draw"};
    file_ << results[result_] << hows[how_] << '\n';
    resultWritten_ = true;
  }
  file_.flush();
}

// The index restarts with the entries, or write() would skip the next ones. The file stays open.
void Log::clear() {
  MerlonVector<LogEntry>::clear();
  written_ = 0;
  result_ = Incomplete;
  how_ = Normal;
  resultWritten_ = false;
}

}  // namespace merlon
