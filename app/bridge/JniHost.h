// JniHost.h: the host when the game runs inside the Java activity.
#pragma once

#include <memory>

#include "platform/Host.h"

namespace tarnwick {

// Every service is a static Java method (JavaHostCalls.h); nothing is cached, so a host that
// gains or loses a method is seen at the next call. The account listener is not used: the
// activity reports the chosen account through the native emailAccountSetted, which posts
// "email_setted" itself. Game thread only, as Host requires.
class JniHost final : public platform::Host {
 public:
  void androidShowStatusBar(int code) override;
  int getInternetConnection() override;
  std::string getAccountEmail(int code) override;
  std::string getAccountEmailAfterSetEmailResult() override;
  void facebookClick(int code) override;
  void notifyWebSiteJNI(int code) override;
  void sendMailJNI(int code) override;
  std::string getAppVersionJNI() override;
  std::string getAppName() override;
};

std::unique_ptr<platform::Host> makeJniHost();

}  // namespace tarnwick
