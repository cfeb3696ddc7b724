// ProblemCredit.h: who composed or played a problem, when, and where it was published.
#pragma once
#include <string>

namespace tarnwick {

// As the source spells them; every field "" when the origin is not known.
struct ProblemCredit {
  const char* composer;  // "Loyd, Samuel", or for a game "White vs Black"
  const char* year;
  const char* source;  // "New York Sunday Herald", or for a game "game, <site>"
  const char* id;      // the row of the collection it comes from, e.g. "loyd-0026"
};

// The credit of the daily puzzle of `day` (1..200); the empty credit outside that range or for
// a day whose problem has no known origin.
const ProblemCredit& dayCredit(int day);

// "Loyd, Samuel, 1889, New York Sunday Herald": the non-empty fields joined by ", "; "" when
// the origin is unknown.
std::string creditLine(const ProblemCredit& credit);
std::string creditLine(const std::string& composer, const std::string& year,
                       const std::string& source);

}  // namespace tarnwick
