// ResCheck.h: finds the resource names and translation keys the code uses and checks that the
// built resources provide them.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace rescheck {

// The string literals of one C++ source text, escapes resolved; comments and character
// literals are skipped. Raw strings are read up to their closing delimiter.
std::vector<std::string> stringLiterals(const std::string& source);

// Every .h/.hpp/.cpp/.cc file under the game's folders of a source tree (tests, tools, the
// chess engine and build folders are not the game's and are left out).
std::vector<std::filesystem::path> gameSources(const std::filesystem::path& sourceRoot);

// Expands "{A,B}_x.png" and "wheel_{2..4}.png" forms; several braces multiply out.
std::vector<std::string> expandBraces(const std::string& pattern);

// Lines of a list file with '#' comments and blank lines dropped, each brace-expanded.
std::vector<std::string> readList(const std::filesystem::path& file);

// Resource names that literals ask for: literals ending in .png, .jpg, .plist, .wav, .ttf or
// .ttc. A literal that is only a suffix ("_chessboard.png") stands for the names the game
// builds from it: each skin letter in front and, for piece suffixes, each piece style too.
// Suffixes of one character after the underscore ("_1.png") and printf patterns are left
// to the required list, which names their expansions.
std::set<std::string> namesFromLiterals(const std::vector<std::string>& literals);

// Translation keys among literals: STRING_..., RULES_..., NOT_ENOUGH_... in capitals.
std::set<std::string> keysFromLiterals(const std::vector<std::string>& literals);

// A resolution set as the game searches it: "<res>/wood", "<res>/othello", "<res>", then the
// resource root itself (where fonts, sounds and translations live).
struct Resolution {
  std::filesystem::path root;
  std::string folder;  // "768x1024"
};

// The frame names of every sprite-frame sheet (a .plist with a "frames" dictionary) found in
// the resolution folder.
std::set<std::string> frameNames(const Resolution& res);

// Whether the name is a file somewhere in the lookup order, or a frame of one of the sheets.
bool resolves(const Resolution& res, const std::set<std::string>& frames, const std::string& name);

// The translation files' problems: one line per file that is missing, is not a well-formed
// property-list dictionary, lacks a required key, has an empty text, or holds a key that is
// not required. Empty when all is well.
std::vector<std::string> checkTranslations(const std::filesystem::path& translationsDir,
                                           const std::vector<std::string>& languageCodes,
                                           const std::set<std::string>& requiredKeys);

}  // namespace rescheck
