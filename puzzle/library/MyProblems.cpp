// MyProblems.cpp: the one-string form of the player's problems and its reads and writes.
#include "puzzle/library/MyProblems.h"

#include "platform/SettingsStore.h"

namespace tarnwick::myproblems {
namespace {

// Tabs and line breaks are the separators of the stored form, so one left inside a field would
// shift the later fields or split the record in two.
std::string clean(std::string field) {
  for (char& c : field)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return field;
}

}  // namespace

std::string encode(const std::vector<StoredProblem>& problems) {
  std::string out;
  for (const StoredProblem& p : problems)
    out += clean(p.fen) + '\t' + clean(p.composer) + '\t' + clean(p.year) + '\t' + clean(p.source) +
           '\t' + clean(p.tree) + '\n';
  return out;
}

// Reads back what encode writes. A last line without a line break is still decoded.
std::vector<StoredProblem> decode(std::string_view text) {
  std::vector<StoredProblem> problems;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    std::vector<std::string> fields;
    for (;;) {
      const std::size_t tab = line.find('\t');
      // Empty fields are kept, so a line with no composer and no source still splits into five and
      // passes the count below.
      fields.emplace_back(line.substr(0, tab));
      if (tab == std::string_view::npos) break;
      line = line.substr(tab + 1);
    }
    if (fields.size() != 5 || fields[0].empty()) continue;  // a damaged line is skipped, not fatal
    problems.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
  }
  return problems;
}

std::vector<StoredProblem> read() {
  return decode(platform::settings().getString(kKey, ""));
}

void append(const std::vector<StoredProblem>& added) {
  if (added.empty()) return;
  // The old text is extended without decoding it. This works because encode ends every record with
  // a line break, and lines that decode skips stay in the store.
  std::string text = platform::settings().getString(kKey, "");
  text += encode(added);
  platform::settings().setString(kKey, text);
}

}  // namespace tarnwick::myproblems
