// LanguageManager.h: the language in use and the translated text for a key.
#pragma once

#include <string>

#include "scene/Value.h"

namespace tarnwick {

// Every text the game shows is Translate(key). The language is the "Lang" setting when it is 0
// or more, else the device language, both in the numbering 0 en, 1 zh, 2 fr, 3 it, 4 de, 5 es,
// 6 rus, 7 kr, 8 jp, 10 pt, 12 pl (anything else is English). Texts come from
// "translations/<code>_strings.plist", falling back to the English file and then to
// "UnTranslated<code>". A missing or unreadable file is an empty dictionary; no lookup fails.
//
// Each file is read once and kept; the language is looked up on every call, so a change of
// "Lang" takes effect at the next call. Static members only. Game thread only.
class LanguageManager {
 public:
  static std::string Translate(const std::string& key);
  // The code of the last Translate call, "" before the first one.
  static std::string getCurrentLang() { return currentLanguage; }
  // The About screen's layout index for the device language ("Lang" is not consulted).
  static int getLang();

  // The code for a language number ("en" for numbers outside the table).
  static std::string codeForLanguage(int number);
  // The language number the game uses now: "Lang" if set (0 or more), else the device's.
  static int languageInUse();
  // The device language number; platform::deviceLanguage() unless a test pinned one.
  static int deviceLanguage();
  // Pins the device language (-1 to follow the platform again). Tests only.
  static void setDeviceLanguageForTesting(int number);

  static std::string currentLanguage;
  static scene::ValueMap languageDictionary;

 private:
  static int pinnedDeviceLanguage;
};

}  // namespace tarnwick
