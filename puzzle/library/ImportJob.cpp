// ImportJob.cpp: the worker's loop: duplicates by position, proof of the rest, outcomes under a
// lock.
#include "puzzle/library/ImportJob.h"

#include <chrono>

#include "platform/BackgroundWork.h"
#include "puzzle/library/MateProof.h"

namespace tarnwick {

// Proves the positions of an import on a worker thread and collects one outcome for each position
// it takes up. The loop in run() settles each by the cheapest means first: a reader's error, then
// a known identity, then the mate proof. Only outcomes_ is shared under the mutex; the atomics
// carry progress, cancellation and the end. The caller starts the job, polls or waits, and commits
// once it has finished; the destructor joins the worker.
std::string outcomeLine(const ImportOutcome& outcome) {
  std::string text = (outcome.file.empty() ? "" : outcome.file + ", ") + "line " +
                     std::to_string(outcome.line) + ": ";
  switch (outcome.kind) {
    case ImportOutcome::Kind::Accepted:
      return text + "accepted";
    case ImportOutcome::Kind::Duplicate:
      return text + "duplicate of " + outcome.detail;
    case ImportOutcome::Kind::Rejected:
      return text + "rejected: " + outcome.detail;
  }
  return text;
}

ImportJob::ImportJob(std::vector<ImportPosition> positions,
                     std::unordered_map<std::string, std::string> known)
    : positions_(std::move(positions)), known_(std::move(known)) {
  // Counted for its whole life: its outcomes are the game thread's to commit after the worker.
  platform::beginBackgroundWork();
}

ImportJob::~ImportJob() {
  cancel();
  // cancel() is looked at only between positions, so this join can last as long as the proof in
  // hand. The members must outlive the thread that uses them.
  if (worker_.joinable()) worker_.join();
  platform::endBackgroundWork();
}

void ImportJob::start() {
  if (worker_.joinable() || finished()) return;
  worker_ = std::thread([this] { run(); });
}

void ImportJob::wait() {
  if (worker_.joinable()) worker_.join();
}

void ImportJob::run() {
  for (const ImportPosition& p : positions_) {
    if (cancelled_.load(std::memory_order_acquire)) break;
    const auto started = std::chrono::steady_clock::now();
    ImportOutcome outcome;
    outcome.line = p.line;
    outcome.file = p.file;
    if (!p.error.empty()) {
      // The kind stays at its default, Rejected, here and for a failed proof below.
      outcome.detail = p.error;
    } else {
      const std::string identity = problemIdentity(p.fen);
      const auto seen = known_.find(identity);
      if (seen != known_.end()) {
        outcome.kind = ImportOutcome::Kind::Duplicate;
        outcome.detail = seen->second;
      } else {
        const MateProof proof = proveMateInTwo(p.fen);
        if (proof.verdict == MateProof::Verdict::Accepted) {
          outcome.kind = ImportOutcome::Kind::Accepted;
          outcome.problem = {proof.fen, p.composer, p.year, p.source, proof.tree.text()};
          known_.emplace(identity,
                         (p.file.empty() ? "" : p.file + ", ") + "line " + std::to_string(p.line));
        } else {
          outcome.detail = proof.reason;
        }
      }
    }
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      outcomes_.push_back(std::move(outcome));
    }
    // Counted after the push, so a caller that reads done() as n finds at least n outcomes.
    done_.fetch_add(1, std::memory_order_release);
  }
  // Also set after a cancel, so commit() can then store what was accepted up to that point.
  finished_.store(true, std::memory_order_release);
}

std::vector<ImportOutcome> ImportJob::outcomes() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return outcomes_;
}

int ImportJob::commit() const {
  if (!finished()) return 0;
  std::vector<StoredProblem> accepted;
  for (const ImportOutcome& o : outcomes())
    if (o.kind == ImportOutcome::Kind::Accepted) accepted.push_back(o.problem);
  myproblems::append(accepted);
  return static_cast<int>(accepted.size());
}

}  // namespace tarnwick
