// fuzz_problem_import.cpp: arbitrary text as an import file (FEN lines, EPD records or PGN games),
// each position it yields proved as the import proves it; an accepted proof must give a tree that
// reads back, fits its position, and that the stored form of My problems keeps whole.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "puzzle/library/MateProof.h"
#include "puzzle/library/MyProblems.h"
#include "puzzle/library/ProblemReader.h"
#include "puzzle/library/SolutionText.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int proved = 0;
  for (const ImportPosition& p : readProblemText(text)) {
    if (!p.error.empty()) {
      if (!p.fen.empty()) std::abort();  // an error leaves nothing else valid
      continue;
    }
    if (++proved > 4) break;  // a proof is full width; a few per input keep the runs fast
    const MateProof proof = proveMateInTwo(p.fen);
    if (proof.verdict != MateProof::Verdict::Accepted) {
      if (proof.reason.empty()) std::abort();
      continue;
    }
    SolutionTree back;
    if (!SolutionTree::parse(proof.tree.text(), back) || back.text() != proof.tree.text())
      std::abort();
    if (solutionLines(proof.fen, back).empty()) std::abort();
    const std::vector<StoredProblem> stored = myproblems::decode(
        myproblems::encode({{proof.fen, p.composer, p.year, p.source, proof.tree.text()}}));
    if (stored.size() != 1 || stored[0].tree != proof.tree.text()) std::abort();
  }
  return 0;
}
