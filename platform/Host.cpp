// Host.cpp: the process-wide host and the host without services used before one is installed.
#include "platform/Host.h"

namespace platform {
namespace {

class NullHost final : public Host {
 public:
  void androidShowStatusBar(int) override {}
  int getInternetConnection() override { return 0; }
  std::string getAccountEmail(int) override { return ""; }
  std::string getAccountEmailAfterSetEmailResult() override { return "NULL"; }
  void facebookClick(int) override {}
  void notifyWebSiteJNI(int) override {}
  void sendMailJNI(int) override {}
  std::string getAppVersionJNI() override { return ""; }
  std::string getAppName() override { return ""; }
};

std::unique_ptr<Host>& current() {
  static std::unique_ptr<Host> installed = makeNullHost();
  return installed;
}

}  // namespace

Host& host() {
  return *current();
}

void installHost(std::unique_ptr<Host> newHost) {
  current() = newHost ? std::move(newHost) : makeNullHost();
}

std::unique_ptr<Host> makeNullHost() {
  return std::make_unique<NullHost>();
}

}  // namespace platform
