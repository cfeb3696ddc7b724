// main.cpp: rescheck's command line; exits 1 and lists every problem when something is missing.
//
//   rescheck names --source SRC --resources RES --required resources/required-names.txt
//   rescheck translations --source SRC --translations RES/translations
//            --keys resources/translation-keys.txt --languages en,zh,...
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tools/rescheck/ResCheck.h"

namespace fs = std::filesystem;

namespace {

// Runs one of two checks, chosen by the first argument. Options are collected into a map; names or
// translations then scans the sources through allLiterals, merges the result with a hand-written
// list and compares the union with the resources. Both print each problem, then a summary line,
// and return 0 when nothing is wrong and 1 otherwise; bad usage returns 2. An option that was not
// given reads as an empty string.
std::vector<std::string> allLiterals(const fs::path& source) {
  std::vector<std::string> out;
  for (const auto& file : rescheck::gameSources(source)) {
    std::ifstream f(file, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    for (auto& lit : rescheck::stringLiterals(s.str())) out.push_back(std::move(lit));
  }
  return out;
}

// Empty pieces are dropped, so "en,,zh," gives en and zh.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::stringstream s(text);
  std::string part;
  while (std::getline(s, part, sep)) {
    if (!part.empty()) out.push_back(part);
  }
  return out;
}

int names(std::map<std::string, std::string>& opt) {
  const auto literals = allLiterals(opt["--source"]);
  std::set<std::string> wanted = rescheck::namesFromLiterals(literals);
  // Counted before the list is merged, so the summary can tell the two apart. The set removes
  // duplicates: 40 names from the code and 10 listed, 3 of them shared, make 47.
  const std::size_t fromCode = wanted.size();
  for (auto& name : rescheck::readList(opt["--required"])) wanted.insert(std::move(name));
  int missing = 0;
  // Presence is tested first because opt[] alone would yield an empty string for an absent option,
  // and no folder would be checked.
  for (const auto& folder :
       split(opt.count("--resolutions") ? opt["--resolutions"] : "768x1024,1536x2048", ',')) {
    const rescheck::Resolution res{opt["--resources"], folder};
    // Built once per folder, since it parses every sheet there.
    const auto frames = rescheck::frameNames(res);
    for (const auto& name : wanted) {
      if (!rescheck::resolves(res, frames, name)) {
        std::printf("missing in %s: %s\n", folder.c_str(), name.c_str());
        // Counts per folder: a name unresolved in both default folders adds 2.
        ++missing;
      }
    }
  }
  std::printf("rescheck: %zu names (%zu from the code), %d missing\n", wanted.size(), fromCode,
              missing);
  return missing ? 1 : 0;
}

int translations(std::map<std::string, std::string>& opt) {
  const auto literals = allLiterals(opt["--source"]);
  std::set<std::string> keys = rescheck::keysFromLiterals(literals);
  const std::size_t fromCode = keys.size();
  for (auto& key : rescheck::readList(opt["--keys"])) keys.insert(std::move(key));
  const auto problems =
      rescheck::checkTranslations(opt["--translations"], split(opt["--languages"], ','), keys);
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  std::printf("rescheck: %zu keys (%zu from the code), %zu problems\n", keys.size(), fromCode,
              problems.size());
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rescheck names|translations --option value ...\n");
    return 2;
  }
  std::map<std::string, std::string> opt;
  // Pairs start at index 2, after the check's name. The bound keeps argv[i + 1] inside the given
  // arguments, and a repeated option keeps its last value.
  for (int i = 2; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  if (std::strcmp(argv[1], "names") == 0) return names(opt);
  if (std::strcmp(argv[1], "translations") == 0) return translations(opt);
  std::fprintf(stderr, "rescheck: unknown check %s\n", argv[1]);
  return 2;
}
