// Device.h: facts about the device the game asks for (screen density, language).
#pragma once

#include <string>

namespace scene {

// Values the platform backend fills in at start-up; the game only reads them. Defaults are
// 160 dots per inch and "en". The language is a lower-case ISO 639-1 code ("de", "fr").
// Set on the game thread before the application launches; read on the game thread.
class Device {
 public:
  static int getDPI();
  static void setDPI(int dpi);
  static std::string getLanguageCode();
  static void setLanguageCode(const std::string& code);
};

}  // namespace scene
