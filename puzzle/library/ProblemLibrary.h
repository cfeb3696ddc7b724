// ProblemLibrary.h: the Classics and "My problems": lookup, grouping by composer, solved flags.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnwick {

// One problem of either collection. The Classics point into the compiled table; the player's
// own problems point into the library's storage.
struct LibraryProblem {
  std::string_view id;          // "loyd-0026", or "my-3" for the third problem imported
  std::string_view collection;  // the table's collection, or "mine"
  std::string_view composer;    // "" when not known
  std::string_view year;
  std::string_view source;
  std::string_view fen;
  std::string_view tree;  // SolutionTree::text()
  bool mine = false;
};

// The problems of one composer (as the source spells the name), in year order.
struct ComposerGroup {
  std::string_view composer;
  std::vector<const LibraryProblem*> problems;
};

// Game thread only. Holds no state of its own beyond what load() read: the player's problems
// are the stored string "MyProblems" (see MyProblems.h), a problem's solved flag the stored bool
// "LibrarySolved_" + id.
class ProblemLibrary {
 public:
  // The game's one library, loaded on first use; load() it again after an import.
  static ProblemLibrary& shared();

  // The Classics and the stored own problems; call again after an import.
  void load();

  const std::vector<LibraryProblem>& classics() const { return classics_; }
  const std::vector<LibraryProblem>& mine() const { return mine_; }
  const LibraryProblem* find(std::string_view id) const;
  // The problem with that position (problemIdentity of its FEN), in either collection.
  const LibraryProblem* findByPosition(std::string_view identity) const;

  // Composers in alphabetical order ("" last), each with its problems by year, then id.
  static std::vector<ComposerGroup> groupByComposer(const std::vector<LibraryProblem>& problems);

  static bool isSolved(std::string_view id);
  static void setSolved(std::string_view id);
  static std::string solvedKey(std::string_view id) { return "LibrarySolved_" + std::string(id); }

  // Bytes held for the loaded collections beyond the compiled table: the records, the own
  // problems' text and the position index.
  std::size_t memoryBytes() const;

 private:
  std::vector<LibraryProblem> classics_;
  std::vector<LibraryProblem> mine_;
  std::deque<std::string> storage_;  // the own problems' fields; a deque keeps views valid
  std::unordered_map<std::string, const LibraryProblem*> byPosition_;
};

}  // namespace tarnwick
