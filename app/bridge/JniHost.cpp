// JniHost.cpp: the Host interface forwarded to the Java wrappers.
#include "app/bridge/JniHost.h"

#include "app/bridge/JavaHostCalls.h"

namespace tarnwick {

// Forwards each Host call to a free function that calls Java, passing arguments and results
// through unchanged. The tarnwick:: qualifier matters: inside a member function the bare name
// would find the member itself, which would then call itself without end.
void JniHost::androidShowStatusBar(int code) {
  tarnwick::androidShowStatusBar(code);
}
int JniHost::getInternetConnection() {
  return tarnwick::getInternetConnection();
}
std::string JniHost::getAccountEmail(int code) {
  return tarnwick::getAccountEmail(code);
}
std::string JniHost::getAccountEmailAfterSetEmailResult() {
  return tarnwick::getAccountEmailAfterSetEmailResult();
}
void JniHost::facebookClick(int code) {
  tarnwick::facebookClick(code);
}
void JniHost::notifyWebSiteJNI(int code) {
  tarnwick::notifyWebSiteJNI(code);
}
void JniHost::sendMailJNI(int code) {
  tarnwick::sendMailJNI(code);
}
std::string JniHost::getAppVersionJNI() {
  return tarnwick::getAppVersionJNI();
}
std::string JniHost::getAppName() {
  // Needs no qualifier, because the free function's name differs from this member's.
  return getAppNameJNI();
}

std::unique_ptr<platform::Host> makeJniHost() {
  return std::make_unique<JniHost>();
}

}  // namespace tarnwick
