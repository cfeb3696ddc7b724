// MyProblems.h: the player's imported problems as kept in the settings store.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// One problem as stored: one line of the "MyProblems" string, its fields separated by tabs
// (fen, composer, year, source, tree). Tabs and line breaks in a field are stored as spaces.
struct StoredProblem {
  std::string fen, composer, year, source, tree;
};

namespace myproblems {

constexpr const char* kKey = "MyProblems";

std::vector<StoredProblem> read();
// Appends `added` to the stored list in one write, so an import lands whole or not at all.
// Does nothing when `added` is empty.
void append(const std::vector<StoredProblem>& added);

std::string encode(const std::vector<StoredProblem>& problems);
std::vector<StoredProblem> decode(std::string_view text);

}  // namespace myproblems
}  // namespace tarnwick
