// TestCatalogue.h: a full 200-entry catalogue for collection and calendar tests, so they do not
// depend on how many entries the shipped table holds yet.
#pragma once

#include <string>
#include <vector>

namespace tarnwick::testing {

// Every day gets the same well-formed two-variation entry, except the days listed in `gaps`,
// which stay empty (null slots).
inline std::vector<std::string> fullCatalogue(std::vector<int> gaps = {}) {
  const std::string entry =
      "tsldkls0bbbbb0000000000t000000bb000B0b00000LB0L0BBB00BBBTS0DK0ST|Dh5|Th5|Lg6|Tg6|Lg6";
  std::vector<std::string> entries(200, entry);
  for (int day : gaps) entries[day - 1] = "";
  return entries;
}

}  // namespace tarnwick::testing
