// DesktopHost.h: the host on a Linux desktop: host.conf settings, pages and mail via xdg-open.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/HostConfig.h"

namespace platform {

// Status bar requests are accepted and ignored (a desktop window has none). Pages and the mail
// composer open through the desktop's opener ("xdg-open", found on PATH) started with an
// argument vector, never through a shell, so a URL reaches it as exactly one argument whatever
// it holds. Only http:// and https:// pages and mailto: addresses are opened; anything else
// (a file: URL, a value starting with '-' that the opener would take for an option, control
// characters) is refused with a log line. Game thread only.
class DesktopHost final : public Host {
 public:
  explicit DesktopHost(HostConfig config, std::string opener = "xdg-open");
  ~DesktopHost() override;

  void androidShowStatusBar(int code) override {}
  int getInternetConnection() override;
  std::string getAccountEmail(int code) override;
  std::string getAccountEmailAfterSetEmailResult() override;
  void facebookClick(int code) override;
  void notifyWebSiteJNI(int code) override;
  void sendMailJNI(int code) override;
  std::string getAppVersionJNI() override;
  std::string getAppName() override { return "Tarnwick"; }
  void start() override;  // reports a configured account to the account listener
  // True for the pages and the mail host.conf configures.
  bool opensPage(int code) override;
  bool opensSocialButton() override;
  bool sendsMail(int code) override;

  // Waits for the openers started so far to end. Openers are reaped without waiting on every
  // later call anyway; this is for tests and for an orderly exit.
  void waitForOpeners();

 private:
  void open(const std::string& target);
  const std::string* pageFor(int code) const;
  void reapOpeners(bool wait);

  HostConfig config_;
  std::string opener_;
  std::vector<pid_t> openers_;
};

// A page address the desktop host will hand to the opener.
bool isOpenablePage(const std::string& url);

// The mailto: URL for "mail.feedback": an address gets a subject naming the game and version;
// a value that already is a mailto: URL is kept. Empty when the value is empty or unusable.
std::string feedbackMailUrl(const std::string& mailSetting, const std::string& version);

// The desktop host with host.conf from the save folder (see HostConfig.h).
std::unique_ptr<DesktopHost> makeDesktopHost(const std::filesystem::path& dataDir);

}  // namespace platform
