// ProblemLibrary.cpp: loading both collections, the position index, grouping and solved flags.
#include "puzzle/library/ProblemLibrary.h"

#include <algorithm>

#include "platform/SettingsStore.h"
#include "puzzle/library/LibraryTable.h"
#include "puzzle/library/MateProof.h"
#include "puzzle/library/MyProblems.h"

namespace tarnwick {

ProblemLibrary& ProblemLibrary::shared() {
  static ProblemLibrary library;
  // The initializer of this static runs load() once, on the first call and after `library` is
  // constructed. Later calls return the same object without reading the store again.
  static const bool loaded = (library.load(), true);
  (void)loaded;
  return library;
}

// Rebuilds everything from the table and the store. Pointers and views into the own problems taken
// before the call are invalid after it, as are record pointers into either list.
void ProblemLibrary::load() {
  classics_.clear();
  mine_.clear();
  storage_.clear();
  byPosition_.clear();
  for (const LibraryEntry& e : libraryEntries())
    classics_.push_back({e.id, e.collection, e.composer, e.year, e.source, e.fen, e.tree, false});
  int n = 0;
  for (StoredProblem& p : myproblems::read()) {
    // The decoded strings live only as long as this loop, while a LibraryProblem holds just views,
    // so each string is moved into `storage_` and the view is taken from there.
    auto keep = [this](std::string s) -> std::string_view {
      return storage_.emplace_back(std::move(s));
    };
    LibraryProblem problem;
    // The number is the problem's place in the decoded list, and the solved flag is stored under
    // this id. Reordering or removing stored problems would therefore attach flags to other
    // problems.
    problem.id = keep("my-" + std::to_string(++n));
    problem.collection = "mine";
    problem.composer = keep(std::move(p.composer));
    problem.year = keep(std::move(p.year));
    problem.source = keep(std::move(p.source));
    problem.fen = keep(std::move(p.fen));
    problem.tree = keep(std::move(p.tree));
    problem.mine = true;
    mine_.push_back(problem);
  }
  // The index is built only after both vectors are full, because a later push_back could move the
  // records it points to. emplace keeps the first entry for a key, so a Classic wins over an own
  // problem with the same position.
  for (const auto* list : {&classics_, &mine_})
    for (const LibraryProblem& p : *list) byPosition_.emplace(problemIdentity(p.fen), &p);
}

// Linear search, Classics first; null when no problem has the id.
const LibraryProblem* ProblemLibrary::find(std::string_view id) const {
  for (const auto* list : {&classics_, &mine_})
    for (const LibraryProblem& p : *list)
      if (p.id == id) return &p;
  return nullptr;
}

// `identity` must have the form problemIdentity gives, since the map compares plain text; a full
// FEN with its other fields would not match.
const LibraryProblem* ProblemLibrary::findByPosition(std::string_view identity) const {
  const auto it = byPosition_.find(std::string(identity));
  return it == byPosition_.end() ? nullptr : it->second;
}

// The groups hold pointers into `problems`, so that vector must outlive them and stay unchanged.
std::vector<ComposerGroup> ProblemLibrary::groupByComposer(
    const std::vector<LibraryProblem>& problems) {
  std::vector<ComposerGroup> groups;
  for (const LibraryProblem& p : problems) {
    // Names are compared exactly, so two spellings of one composer make two groups.
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const ComposerGroup& g) { return g.composer == p.composer; });
    if (it == groups.end()) it = groups.insert(groups.end(), {p.composer, {}});
    it->problems.push_back(&p);
  }
  std::sort(groups.begin(), groups.end(), [](const ComposerGroup& a, const ComposerGroup& b) {
    // An empty name would sort first as text, so this case is decided beforehand and puts it last.
    if (a.composer.empty() != b.composer.empty()) return b.composer.empty();
    return a.composer < b.composer;
  });
  for (ComposerGroup& g : groups)
    std::stable_sort(g.problems.begin(), g.problems.end(),
                     [](const LibraryProblem* a, const LibraryProblem* b) {
                       // Unknown years go last within a composer.
                       if (a->year.empty() != b->year.empty()) return b->year.empty();
                       // Years compare as text, which orders four-digit years correctly: "1892"
                       // comes before "1901". The stable sort leaves problems of equal year in
                       // their input order.
                       return a->year < b->year;
                     });
  return groups;
}

// A problem whose flag was never stored counts as unsolved.
bool ProblemLibrary::isSolved(std::string_view id) {
  return platform::settings().getBool(solvedKey(id), false);
}

void ProblemLibrary::setSolved(std::string_view id) {
  platform::settings().setBool(solvedKey(id), true);
}

// An estimate: vectors count by capacity, and a string adds a heap buffer only when its capacity
// exceeds 15, taking shorter ones to be held inside the string object.
std::size_t ProblemLibrary::memoryBytes() const {
  std::size_t bytes = (classics_.capacity() + mine_.capacity()) * sizeof(LibraryProblem);
  for (const std::string& s : storage_)
    bytes += sizeof(std::string) + (s.capacity() > 15 ? s.capacity() + 1 : 0);
  for (const auto& [key, value] : byPosition_) {
    bytes += sizeof(std::pair<const std::string, const LibraryProblem*>) + 2 * sizeof(void*);
    bytes += key.capacity() > 15 ? key.capacity() + 1 : 0;
  }
  return bytes + byPosition_.bucket_count() * sizeof(void*);
}

}  // namespace tarnwick
