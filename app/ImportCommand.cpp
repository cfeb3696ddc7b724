// ImportCommand.cpp: the command-line import: the store, the known positions, the job and its
// lines.
#include "app/ImportCommand.h"

#include <unordered_map>

#include "platform/DataDir.h"
#include "platform/SettingsStore.h"
#include "platform/SqliteSettingsStore.h"
#include "puzzle/library/ImportJob.h"
#include "puzzle/library/MateProof.h"
#include "puzzle/library/ProblemLibrary.h"

namespace tarnwick {

// Proves the problems of a file and stores the accepted ones, inside a session that owns the save
// folder's settings. The session claims the folder, opens and installs the store, runs the import,
// then uninstalls the store. The import maps the identities of known positions to their ids, hands
// both lists to a job, and waits for it before reading outcomes.
int importProblems(const std::string& file, std::FILE* out, std::FILE* err) {
  std::vector<ImportPosition> positions;
  std::string error;
  if (!readProblemFile(file, positions, error)) {
    std::fprintf(err, "tarnwick: %s\n", error.c_str());
    return 2;
  }
  ProblemLibrary library;
  library.load();
  std::unordered_map<std::string, std::string> known;
  // On a repeated identity emplace keeps the first id, so a classic wins over the player's own
  // copy.
  for (const auto* list : {&library.classics(), &library.mine()})
    for (const LibraryProblem& p : *list) known.emplace(problemIdentity(p.fen), std::string(p.id));
  ImportJob job(std::move(positions), std::move(known));
  job.start();
  job.wait();
  int accepted = 0, rejected = 0;
  for (const ImportOutcome& o : job.outcomes()) {
    const bool good = o.kind == ImportOutcome::Kind::Accepted;
    (good ? accepted : rejected) += 1;
    // Duplicates print to out but count as rejected: 3 accepted, 1 duplicate and 2 rejected end as
    // "3 accepted, 3 rejected".
    std::fprintf(o.kind == ImportOutcome::Kind::Rejected ? err : out, "%s\n",
                 outcomeLine(o).c_str());
  }
  job.commit();
  std::fprintf(out, "%d accepted, %d rejected\n", accepted, rejected);
  return 0;
}

int runImportCommand(const std::string& file, int argc, const char* const* argv) {
  const std::filesystem::path dir = platform::resolveDataDir(platform::dataDirArgument(argc, argv));
  std::string error;
  if (!platform::ensureDataDir(dir, error)) {
    std::fprintf(stderr, "tarnwick: save folder: %s\n", error.c_str());
    return 2;
  }
  // A running game holds the folder: its library would not see the import, and a later
  // import of its own would write over it.
  bool otherCopy = false;
  if (!platform::lockDataDir(dir, otherCopy, error) && otherCopy) {
    std::fprintf(stderr,
                 "tarnwick: another copy of the game is using the save folder %s; close it first\n",
                 dir.c_str());
    return 5;
  }
  platform::OpenedSettings opened = platform::openSqliteSettingsStore(dir / "settings.db");
  // An in-memory store would lose the import when the process ends, so it counts as a failure.
  if (opened.outcome == platform::OpenedSettings::Outcome::inMemory) {
    std::fprintf(stderr, "tarnwick: the saved progress cannot be opened: %s\n",
                 opened.error.c_str());
    return 2;
  }
  // An error beside a store that did open is only reported, and the import goes on.
  if (!opened.error.empty())
    std::fprintf(stderr, "tarnwick: saved progress could not be used: %s\n", opened.error.c_str());
  platform::installSettings(std::move(opened.store));
  const int code = importProblems(file, stdout, stderr);
  std::fflush(stdout);
  // Uninstalled only after importProblems has returned, because its library and job work on the
  // installed store.
  platform::installSettings(nullptr);
  return code;
}

}  // namespace tarnwick
