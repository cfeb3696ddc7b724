// Host.h: the device services the program that hosts the game provides (status bar, pages, mail,
// account, network, version), behind plain C++ types so that no JNI reaches the game code.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// Codes understood by the host, shared by every implementation.
namespace hostcode {
constexpr int showStatusBar = 11;
constexpr int hideStatusBar = 12;
constexpr int moreGamesPage = 0;    // notifyWebSiteJNI: the maker's page of further games
constexpr int makerSite = 1;        // the maker's web site
constexpr int socialPage = 2;       // the game's social-network page
constexpr int studioSite = 3;       // the developer studio's web site
constexpr int ratePage = 7;         // the store page for rating the game
constexpr int feedbackMail = 13;    // sendMailJNI: a feedback mail to the maker's support
constexpr int chooseAccount = 111;  // getAccountEmail: start the device-account choice
constexpr int socialButton = 0;     // facebookClick: the main menu's social button
}  // namespace hostcode

// The phone's host is a Java activity reached through JNI; the desktop's reads host.conf. Both
// implement this. Methods are called on the game thread; they never fail loudly: a host that
// lacks a service returns "", 0 or does nothing, as an older phone host would.
class Host {
 public:
  virtual ~Host() = default;

  virtual void androidShowStatusBar(int code) = 0;  // hostcode::showStatusBar / hideStatusBar
  virtual int getInternetConnection() = 0;          // 1 when a connection is up, else not 1
  // Starts the account choice (hostcode::chooseAccount). The answer comes later through the
  // account listener; the returned text carries nothing the game relies on.
  virtual std::string getAccountEmail(int code) = 0;
  // The chosen account's e-mail address, or "NULL" when none was chosen.
  virtual std::string getAccountEmailAfterSetEmailResult() = 0;
  virtual void facebookClick(int code) = 0;     // hostcode::socialButton
  virtual void notifyWebSiteJNI(int code) = 0;  // opens the page of a hostcode page code
  virtual void sendMailJNI(int code) = 0;       // hostcode::feedbackMail
  virtual std::string getAppVersionJNI() = 0;   // the installed game's version text
  virtual std::string getAppName() = 0;         // the application's name as the host shows it

  // Called when the host learns that the player has an account (the phone: after the account
  // choice; the desktop: from start() when one is configured). The app forwards it as the
  // notification "email_setted". May be called on any thread, so the listener must hand the
  // work to the game thread itself.
  void setAccountListener(std::function<void()> listener) {
    accountListener_ = std::move(listener);
  }

  // Called once by the app after the listener is set: the host reports what it already knows.
  virtual void start() {}

  // Whether notifyWebSiteJNI(code), facebookClick and sendMailJNI(code) lead anywhere on this
  // host; the screens hide the buttons of those that do not. The phone has them all.
  virtual bool opensPage(int /*code*/) { return true; }
  virtual bool opensSocialButton() { return true; }
  virtual bool sendsMail(int /*code*/) { return true; }

 protected:
  void reportAccountChosen() {
    if (accountListener_) accountListener_();
  }

 private:
  std::function<void()> accountListener_;
};

// A host without services: no network, the "NULL" account, empty texts, every request ignored.
// Test hosts derive from it and override only the calls they watch or steer.
class NullHost : public Host {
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

// The process-wide host. Until installHost is called it is a NullHost, which is what
// game-logic tests get unless they install a fake; installing null puts a NullHost back.
Host& host();
void installHost(std::unique_ptr<Host> newHost);

std::unique_ptr<Host> makeNullHost();

}  // namespace platform
