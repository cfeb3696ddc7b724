// Device.cpp: the stored device facts.
#include "scene/Device.h"

namespace scene {

namespace {
// Holds process-wide density and language values behind static accessors; the setters ignore a
// non-positive density or an empty code, keeping the previous value.
int gDpi = 160;
std::string& languageCode() {
  static std::string code = "en";
  return code;
}
}  // namespace

int Device::getDPI() {
  return gDpi;
}

void Device::setDPI(int dpi) {
  if (dpi > 0) gDpi = dpi;
}

std::string Device::getLanguageCode() {
  return languageCode();
}

void Device::setLanguageCode(const std::string& code) {
  if (!code.empty()) languageCode() = code;
}

}  // namespace scene
