// ImportJob.h: proves the positions of an import on a worker thread while the caller shows
// progress.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "puzzle/library/MyProblems.h"
#include "puzzle/library/ProblemReader.h"

namespace tarnwick {

struct ImportOutcome {
  enum class Kind { Accepted, Duplicate, Rejected };
  int line = 0;
  std::string file;  // set when the import read several files
  Kind kind = Kind::Rejected;
  std::string detail;     // Duplicate: the problem it repeats; Rejected: the reason
  StoredProblem problem;  // Accepted: what joins "My problems"
  double seconds = 0;     // time spent proving it
};

// The text of an outcome as the import prints and lists it: "line 3: accepted",
// "line 4: duplicate of loyd-0026", "line 5: rejected: cook: also Qxf7"; with the file's name
// first ("mine.pgn, line 3: ...") when it has one.
std::string outcomeLine(const ImportOutcome& outcome);

// Runs once. `known` maps the position identity (problemIdentity) of every problem already in
// the library or imported before to its id; a position of the file that repeats one of them or
// an earlier accepted position of the same file is a duplicate and is not proved again.
// Nothing is stored: the caller commits the accepted problems (commit()) on its own thread. A
// job counts as background work (platform/BackgroundWork.h) from its making until the caller,
// having committed it, lets it go: scripts wait for that.
class ImportJob {
 public:
  ImportJob(std::vector<ImportPosition> positions,
            std::unordered_map<std::string, std::string> known);
  ~ImportJob();  // stops the worker after the position in hand
  ImportJob(const ImportJob&) = delete;
  ImportJob& operator=(const ImportJob&) = delete;

  void start();
  int total() const { return static_cast<int>(positions_.size()); }
  int done() const { return done_.load(std::memory_order_acquire); }
  bool finished() const { return finished_.load(std::memory_order_acquire); }
  void wait();
  void cancel() { cancelled_.store(true, std::memory_order_release); }

  // The outcomes so far, in file order (all of them once finished()).
  std::vector<ImportOutcome> outcomes() const;
  // After finished(): stores the accepted problems in one write and returns how many.
  int commit() const;

 private:
  void run();

  std::vector<ImportPosition> positions_;
  std::unordered_map<std::string, std::string> known_;
  mutable std::mutex mutex_;
  std::vector<ImportOutcome> outcomes_;
  std::atomic<int> done_{0};
  std::atomic<bool> finished_{false};
  std::atomic<bool> cancelled_{false};
  std::thread worker_;
};

}  // namespace tarnwick
