// LanguageManager.cpp: language numbers, codes and the dictionary lookup.
#include "state/LanguageManager.h"

#include <map>

#include "platform/DeviceInfo.h"
#include "platform/SettingsKeys.h"
#include "scene/FileUtils.h"

namespace tarnwick {

std::string LanguageManager::currentLanguage;
scene::ValueMap LanguageManager::languageDictionary;
int LanguageManager::pinnedDeviceLanguage = -1;

namespace {

// Each file is parsed once per process: the game translates every label it builds, and a
// property list of a few hundred entries costs far more to read than to look up. Keyed by the
// file found, so a test that points the resource folder elsewhere reads that folder's file.
const scene::ValueMap& loadDictionary(const std::string& code) {
  static std::map<std::string, scene::ValueMap> parsed;
  static const scene::ValueMap none;
  const std::string name = "translations/" + code + "_strings.plist";
  const std::string path = scene::FileUtils::getInstance()->fullPathForFilename(name);
  if (path.empty()) return none;
  auto it = parsed.find(path);
  if (it == parsed.end()) {
    it = parsed.emplace(path, scene::FileUtils::getInstance()->getValueMapFromFile(name)).first;
  }
  return it->second;
}

}  // namespace

std::string LanguageManager::codeForLanguage(int number) {
  switch (number) {
    case 1:
      return "zh";
    case 2:
      return "fr";
    case 3:
      return "it";
    case 4:
      return "de";
    case 5:
      return "es";
    case 6:
      return "rus";
    case 7:
      return "kr";
    case 8:
      return "jp";
    case 10:
      return "pt";
    case 12:
      return "pl";
    default:
      return "en";
  }
}

int LanguageManager::deviceLanguage() {
  return pinnedDeviceLanguage >= 0 ? pinnedDeviceLanguage : platform::deviceLanguage();
}

void LanguageManager::setDeviceLanguageForTesting(int number) {
  pinnedDeviceLanguage = number;
}

int LanguageManager::languageInUse() {
  int chosen = keys::Lang.get();
  return chosen >= 0 ? chosen : deviceLanguage();
}

std::string LanguageManager::Translate(const std::string& key) {
  const std::string code = codeForLanguage(languageInUse());
  const scene::ValueMap& dictionary = loadDictionary(code);
  // The public copy follows the language in use, made again only when the language changes.
  if (code != currentLanguage || languageDictionary.size() != dictionary.size()) {
    currentLanguage = code;
    languageDictionary = dictionary;
  }
  if (auto it = dictionary.find(key); it != dictionary.end()) return it->second.asString();
  const scene::ValueMap& english = loadDictionary("en");
  if (auto it = english.find(key); it != english.end()) return it->second.asString();
  return "UnTranslated" + currentLanguage;
}

int LanguageManager::getLang() {
  switch (deviceLanguage()) {
    case 1:
      return 9;
    case 2:
      return 2;
    case 3:
      return 4;
    case 4:
      return 1;
    case 5:
      return 3;
    case 6:
      return 6;
    case 7:
      return 12;
    case 8:
      return 5;
    case 10:
      return 8;
    case 12:
      return 7;
    default:
      return 0;
  }
}

}  // namespace tarnwick
