// ProblemCredit.cpp: the day lookup of the generated credits and the one-line form of a credit.
#include "puzzle/ProblemCredit.h"

#include "puzzle/Puzzle.h"

namespace tarnwick {

// Generated with the catalogue, in CatalogueTable.cpp.
extern const ProblemCredit kDayCredits[Puzzle::kDays];

const ProblemCredit& dayCredit(int day) {
  static constexpr ProblemCredit kUnknown{"", "", "", ""};
  return day >= 1 && day <= Puzzle::kDays ? kDayCredits[day - 1] : kUnknown;
}

std::string creditLine(const std::string& composer, const std::string& year,
                       const std::string& source) {
  std::string line;
  for (const std::string* part : {&composer, &year, &source}) {
    if (part->empty()) continue;
    if (!line.empty()) line += ", ";
    line += *part;
  }
  return line;
}

std::string creditLine(const ProblemCredit& credit) {
  return creditLine(credit.composer, credit.year, credit.source);
}

}  // namespace tarnwick
