// SolutionTree.cpp: the solution tree's one-line text form and its lookups.
#include "puzzle/library/SolutionTree.h"

#include <algorithm>

namespace tarnwick {
namespace {

// Empty text gives no parts, so an empty field means an empty list. Otherwise empty parts are
// kept: "a;" gives "a" and "", which lets parse count the fields. The parts are views into `text`
// and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    parts.push_back(
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// The length test comes first, as it makes the indexing below valid. Indices 0 and 2 are where the
// two squares start, as in "e2e4"; a fifth character must be a lower-case promotion letter, as in
// "e7e8q".
bool isCoordinateMove(std::string_view m) {
  if (m.size() != 4 && m.size() != 5) return false;
  for (int i : {0, 2})
    if (m[i] < 'a' || m[i] > 'h' || m[i + 1] < '1' || m[i + 1] > '8') return false;
  return m.size() == 4 || std::string_view("qrbn").find(m[4]) != std::string_view::npos;
}

void join(std::string& out, const std::vector<std::string>& moves, char sep) {
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (i != 0) out += sep;
    out += moves[i];
  }
}

}  // namespace

// Writes key, threats, defences and tries, with three semicolons between them even when a list is
// empty. One threat, one defence with two mates and one try give
// "d1b3;f3d5;e4f5:f3d5,b3d5;d1c3:f3e4".
std::string SolutionTree::text() const {
  std::string out = key + ";";
  join(out, threats, ' ');
  out += ';';
  for (std::size_t i = 0; i < defences.size(); ++i) {
    if (i != 0) out += ' ';
    out += defences[i].black + ":";
    join(out, defences[i].mates, ',');
  }
  out += ';';
  for (std::size_t i = 0; i < tries.size(); ++i) {
    if (i != 0) out += ' ';
    out += tries[i].move + ":" + tries[i].refutation;
  }
  return out;
}

// Checks the form only, not whether the moves are legal. `out` is overwritten once the key has
// passed, so after a later failure it holds a partly filled tree and must not be used.
bool SolutionTree::parse(std::string_view text, SolutionTree& out) {
  const std::vector<std::string_view> fields = split(text, ';');
  if (fields.size() != 4 || !isCoordinateMove(fields[0])) return false;
  out = SolutionTree{std::string(fields[0]), {}, {}, {}};
  // A doubled space yields an empty part, which is not a move, so the text is rejected.
  for (std::string_view t : split(fields[1], ' ')) {
    if (!isCoordinateMove(t)) return false;
    out.threats.emplace_back(t);
  }
  for (std::string_view d : split(fields[2], ' ')) {
    const std::size_t colon = d.find(':');
    if (colon == std::string_view::npos || !isCoordinateMove(d.substr(0, colon))) return false;
    Defence defence{std::string(d.substr(0, colon)), {}};
    for (std::string_view m : split(d.substr(colon + 1), ',')) {
      if (!isCoordinateMove(m)) return false;
      defence.mates.emplace_back(m);
    }
    // A defence such as "e4f5:" with nothing after the colon splits into no mates and is refused.
    if (defence.mates.empty()) return false;
    out.defences.push_back(std::move(defence));
  }
  // At least one defence is required, while threats and tries may be empty.
  if (out.defences.empty()) return false;
  for (std::string_view t : split(fields[3], ' ')) {
    const std::size_t colon = t.find(':');
    if (colon == std::string_view::npos || !isCoordinateMove(t.substr(0, colon)) ||
        !isCoordinateMove(t.substr(colon + 1)))
      return false;
    out.tries.push_back({std::string(t.substr(0, colon)), std::string(t.substr(colon + 1))});
  }
  return true;
}

// The pointer refers to an element of `defences` and is valid only while that vector is unchanged.
// Null means the tree has no such reply.
const Defence* SolutionTree::defenceFor(std::string_view black) const {
  for (const Defence& d : defences)
    if (d.black == black) return &d;
  return nullptr;
}

// False both when `black` is not in the tree and when `white` is not among its mates. Moves are
// compared as text, so a promotion must include its letter.
bool SolutionTree::mates(std::string_view black, std::string_view white) const {
  const Defence* d = defenceFor(black);
  return d != nullptr && std::find(d->mates.begin(), d->mates.end(), white) != d->mates.end();
}

}  // namespace tarnwick
