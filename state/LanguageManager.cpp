// LanguageManager.cpp: language numbers, codes and the per-call dictionary lookup.
#include "state/LanguageManager.h"

#include "platform/DeviceInfo.h"
#include "platform/SettingsKeys.h"
#include "scene/FileUtils.h"

namespace tarnwick {

std::string LanguageManager::currentLanguage;
scene::ValueMap LanguageManager::languageDictionary;
int LanguageManager::pinnedDeviceLanguage = -1;

namespace {

scene::ValueMap loadDictionary(const std::string& code) {
  return scene::FileUtils::getInstance()->getValueMapFromFile("translations/" + code +
                                                              "_strings.plist");
}

}  // namespace

std::string LanguageManager::codeForLanguage(int number) {
  switch (number) {
    case 1: return "zh";
    case 2: return "fr";
    case 3: return "it";
    case 4: return "de";
    case 5: return "es";
    case 6: return "rus";
    case 7: return "kr";
    case 8: return "jp";
    case 10: return "pt";
    case 12: return "pl";
    default: return "en";
  }
}

int LanguageManager::deviceLanguage() {
  return pinnedDeviceLanguage >= 0 ? pinnedDeviceLanguage : platform::deviceLanguage();
}

void LanguageManager::setDeviceLanguageForTesting(int number) { pinnedDeviceLanguage = number; }

int LanguageManager::languageInUse() {
  int chosen = keys::Lang.get();
  return chosen >= 0 ? chosen : deviceLanguage();
}

std::string LanguageManager::Translate(const std::string& key) {
  currentLanguage = codeForLanguage(languageInUse());
  languageDictionary = loadDictionary(currentLanguage);
  if (auto it = languageDictionary.find(key); it != languageDictionary.end()) {
    return it->second.asString();
  }
  languageDictionary = loadDictionary("en");
  if (auto it = languageDictionary.find(key); it != languageDictionary.end()) {
    return it->second.asString();
  }
  return "UnTranslated" + currentLanguage;
}

int LanguageManager::getLang() {
  switch (deviceLanguage()) {
    case 1: return 9;
    case 2: return 2;
    case 3: return 4;
    case 4: return 1;
    case 5: return 3;
    case 6: return 6;
    case 7: return 12;
    case 8: return 5;
    case 10: return 8;
    case 12: return 7;
    default: return 0;
  }
}

}  // namespace tarnwick
