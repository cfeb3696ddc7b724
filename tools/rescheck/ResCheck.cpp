// ResCheck.cpp: literal scanning, brace expansion, the lookup walk and the translation checks.
#include "tools/rescheck/ResCheck.h"

#include <tinyxml2.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace rescheck {

namespace {

// Turns C++ sources and list files into sets of wanted names and keys, then tests those sets
// against the resources on disk. Source text goes through stringLiterals, whose output feeds
// namesFromLiterals and keysFromLiterals; readList adds hand-written entries by way of
// expandBraces. For resource names, frameNames is called once per resolution and its set is passed
// to resolves with each name. checkTranslations takes the key set directly. The functions share no
// mutable state, and findings are returned, not printed.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// An unreadable file gives an empty string, not an error; checkTranslations then reports it, since
// an empty text does not parse as XML.
std::string readFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

// A single pass in which each branch moves i past one token, so a quote inside a comment or
// character literal cannot open a string. Text that ends inside a block comment or raw string
// stops the scan and keeps what was found so far. Neighbouring literals that the compiler would
// join come back as separate entries.
std::vector<std::string> stringLiterals(const std::string& src) {
  std::vector<std::string> out;
  const std::size_t n = src.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = src[i];
    if (c == '/' && i + 1 < n && src[i + 1] == '/') {
      i = src.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
      i = src.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (c == '\'') {
      // Without this branch '"' would open a string. A backslash steps over two characters, so
      // '\'' ends at its third quote, not its second.
      ++i;
      while (i < n && src[i] != '\'') i += (src[i] == '\\') ? 2 : 1;
      ++i;
    } else if (c == 'R' && i + 1 < n && src[i + 1] == '"') {
      const std::size_t open = src.find('(', i + 2);
      if (open == std::string::npos) break;
      // The closing mark includes the delimiter: R"x(a)b)x" searches for )x" and yields a)b, so a
      // lone ) inside the text does not end it.
      const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = src.find(close, open + 1);
      if (end == std::string::npos) break;
      out.push_back(src.substr(open + 1, end - open - 1));
      i = end + close.size();
    } else if (c == '"') {
      std::string lit;
      ++i;
      while (i < n && src[i] != '"') {
        if (src[i] == '\\' && i + 1 < n) {
          const char e = src[i + 1];
          // Only \n and \t are translated; any other escape gives the character after the
          // backslash, so \" becomes a plain quote.
          lit += e == 'n' ? '\n' : e == 't' ? '\t' : e;
          i += 2;
        } else {
          lit += src[i++];
        }
      }
      ++i;
      out.push_back(lit);
    } else {
      ++i;
    }
  }
  return out;
}

std::vector<fs::path> gameSources(const fs::path& root) {
  static const char* const kFolders[] = {"app",     "state",   "puzzle", "play",
                                         "screens", "widgets", "scene",  "platform"};
  std::vector<fs::path> out;
  for (const char* folder : kFolders) {
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc")
        out.push_back(entry.path());
    }
  }
  // Directory iteration has no fixed order; sorting makes the result the same on every run.
  std::sort(out.begin(), out.end());
  return out;
}

// Expands the first brace pair and leaves the text after it to recursion. For "{A,B}_{1..2}.png"
// the tails are "_1.png" and "_2.png", and the result is A_1.png, A_2.png, B_1.png, B_2.png. A
// pattern without a complete pair comes back unchanged.
std::vector<std::string> expandBraces(const std::string& pattern) {
  const std::size_t open = pattern.find('{');
  if (open == std::string::npos) return {pattern};
  const std::size_t close = pattern.find('}', open);
  if (close == std::string::npos) return {pattern};
  const std::string head = pattern.substr(0, open);
  const std::string body = pattern.substr(open + 1, close - open - 1);
  const std::vector<std::string> tails = expandBraces(pattern.substr(close + 1));
  std::vector<std::string> choices;
  static const std::regex range(R"((-?\d+)\.\.(-?\d+))");
  std::smatch m;
  if (std::regex_match(body, m, range)) {
    // Both ends count, so 2..4 gives 2, 3 and 4. A low end above the high end gives no choices,
    // and so no names at all.
    const int lo = std::stoi(m[1]), hi = std::stoi(m[2]);
    for (int v = lo; v <= hi; ++v) choices.push_back(std::to_string(v));
  } else {
    std::stringstream s(body);
    std::string part;
    while (std::getline(s, part, ',')) choices.push_back(part);
  }
  std::vector<std::string> out;
  for (const auto& choice : choices) {
    for (const auto& tail : tails) out.push_back(head + choice + tail);
  }
  return out;
}

std::vector<std::string> readList(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream f(file);
  std::string line;
  while (std::getline(f, line)) {
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    // On a line of blanks find_first_not_of returns npos and this erases everything; the next line
    // then computes npos + 1 = 0, which is valid on the empty string.
    line.erase(0, line.find_first_not_of(" \t\r"));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    if (line.empty()) continue;
    for (auto& name : expandBraces(line)) out.push_back(std::move(name));
  }
  return out;
}

std::set<std::string> namesFromLiterals(const std::vector<std::string>& literals) {
  static const char* const kExts[] = {".png", ".jpg", ".plist", ".wav", ".ttf", ".ttc"};
  std::set<std::string> out;
  for (const auto& lit : literals) {
    // Spaces, percent signs and braces mark running text or patterns, not finished names. Paths
    // that begin with fonts/ pass whatever they hold, for instance a font name with a space.
    if (lit.find_first_of("%{} \n") != std::string::npos && lit.find("fonts/") != 0) continue;
    if (!std::any_of(std::begin(kExts), std::end(kExts),
                     [&](const char* e) { return endsWith(lit, e); })) {
      continue;
    }
    const std::string stem = lit.substr(0, lit.rfind('.'));
    if (stem.empty() || stem.find('/') == stem.size() - 1) continue;  // ".png", "translations/"
    if (lit[0] == '_') {
      if (stem.size() <= 2) continue;  // "_1.png": a numbered suffix, spelled out in the list
      if (lit.rfind("_strings.plist") != std::string::npos) continue;  // per-language files
      for (const char* skin : {"A", "B"}) out.insert(skin + lit);
      // "_white_x.png" adds A_white_x.png, B_white_x.png, 2D_white_x.png and 3D_white_x.png; the
      // bare suffix itself is not added.
      if (lit.find("_white_") == 0 || lit.find("_black_") == 0) {
        for (const char* style : {"2D", "3D"}) out.insert(style + lit);
      }
      continue;
    }
    out.insert(lit);
  }
  return out;
}

std::set<std::string> keysFromLiterals(const std::vector<std::string>& literals) {
  static const std::regex key(R"((STRING_|RULES_|NOT_ENOUGH_)[A-Z0-9_]+)");
  std::set<std::string> out;
  for (const auto& lit : literals) {
    // The whole literal must match, so a sentence that mentions a key is ignored, and so is a bare
    // "STRING_" with nothing after it.
    if (std::regex_match(lit, key)) out.insert(lit);
  }
  return out;
}

std::set<std::string> frameNames(const Resolution& res) {
  std::set<std::string> out;
  const fs::path dir = res.root / res.folder;
  if (!fs::is_directory(dir)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".plist") continue;
    tinyxml2::XMLDocument doc;
    // A sheet that does not parse is passed over in silence, so its frames cannot satisfy
    // resolves.
    if (doc.LoadFile(entry.path().c_str()) != tinyxml2::XML_SUCCESS) continue;
    const auto* plist = doc.FirstChildElement("plist");
    const auto* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    for (const auto* k = dict ? dict->FirstChildElement("key") : nullptr; k;
         k = k->NextSiblingElement("key")) {
      if (!k->GetText() || std::string(k->GetText()) != "frames") continue;
      // In a property list the value is the element after its key. Only the direct keys of this
      // dictionary are taken as frame names; those inside each frame's own dictionary are not
      // visited.
      const auto* frames = k->NextSiblingElement();
      if (!frames || std::string(frames->Name()) != "dict") continue;
      for (const auto* f = frames->FirstChildElement("key"); f; f = f->NextSiblingElement("key")) {
        if (f->GetText()) out.insert(f->GetText());
      }
    }
  }
  return out;
}

bool resolves(const Resolution& res, const std::set<std::string>& frames, const std::string& name) {
  if (frames.count(name)) return true;
  const fs::path base = res.root / res.folder;
  for (const fs::path& dir : {base / "wood", base / "othello", base, res.root}) {
    // The error_code overload makes a failed lookup count as not found, where the other would
    // throw.
    std::error_code ec;
    if (fs::is_regular_file(dir / name, ec)) return true;
  }
  return false;
}

// A file that is absent, malformed or without the top dictionary gets one line and no key checks,
// so it does not also list every required key.
std::vector<std::string> checkTranslations(const fs::path& dir,
                                           const std::vector<std::string>& codes,
                                           const std::set<std::string>& required) {
  std::vector<std::string> problems;
  for (const auto& code : codes) {
    const std::string name = code + "_strings.plist";
    const fs::path path = dir / name;
    if (!fs::is_regular_file(path)) {
      problems.push_back(name + ": missing");
      continue;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(readFile(path).c_str()) != tinyxml2::XML_SUCCESS) {
      problems.push_back(name + ": not well-formed XML (" + doc.ErrorStr() + ")");
      continue;
    }
    const auto* plist = doc.FirstChildElement("plist");
    const auto* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!dict) {
      problems.push_back(name + ": no <plist><dict> at the top");
      continue;
    }
    std::set<std::string> seen;
    for (const auto* k = dict->FirstChildElement(); k; k = k->NextSiblingElement()) {
      if (std::string(k->Name()) != "key") {
        problems.push_back(name + ": <" + k->Name() + "> where a <key> belongs");
        continue;
      }
      const std::string key = k->GetText() ? k->GetText() : "";
      // When the text is absent, k stays on the key, so the loop next looks at whatever stood in
      // its place. In <key>A</key><key>B</key><string>b</string>, A is reported and B is still
      // checked as a normal pair. A does not enter seen, so a required A is also reported as
      // lacking.
      const auto* value = k->NextSiblingElement();
      if (!value || std::string(value->Name()) != "string") {
        problems.push_back(name + ": " + key + " has no <string> text");
        continue;
      }
      // Steps onto the text so that the loop's own step lands on the next key; otherwise the
      // <string> would be reported as misplaced.
      k = value;
      if (!seen.insert(key).second) problems.push_back(name + ": " + key + " appears twice");
      if (!value->GetText() || !*value->GetText())
        problems.push_back(name + ": " + key + " is empty");
      if (!required.count(key)) problems.push_back(name + ": " + key + " is used nowhere");
    }
    for (const auto& key : required) {
      if (!seen.count(key)) problems.push_back(name + ": lacks " + key);
    }
  }
  return problems;
}

}  // namespace rescheck
