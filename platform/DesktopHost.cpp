// DesktopHost.cpp: network state from the interfaces, pages and mail through a spawned opener.
#include "platform/DesktopHost.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/Log.h"

// Answers the game's host requests from config_ and hands page and mail addresses to a separate
// opener program. Those requests end in open(), which checks the address, spawns the opener with
// this process's environment and notes its process id in openers_; reapOpeners collects the ended
// ones later. The opensPage, opensSocialButton and sendsMail queries apply address checks without
// starting anything. A configured account is announced through the listener, and its address is
// then read with getAccountEmailAfterSetEmailResult.
extern char** environ;

namespace platform {
namespace {

// Only the text is lowered, so `prefix` must be given in lower case or it cannot match.
bool startsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

bool hasControlCharacters(const std::string& s) {
  // Where char is signed, bytes of 0x80 and above are negative; without the cast, UTF-8 text would
  // count as control characters.
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The text with control characters shown as \xNN, so a refused address cannot break the log.
std::string printable(const std::string& s) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      // High half first, then low: a line feed (0x0a) comes out as \x0a.
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool nonLoopbackInterfaceUp() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool up = false;
  // The `!up` test ends the walk at the first match; otherwise the next interface would overwrite
  // the answer.
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // getifaddrs may list an interface without an address, so the pointer is tested before the
    // family is read.
    if (!i->ifa_addr) continue;
    int family = i->ifa_addr->sa_family;
    up = (family == AF_INET || family == AF_INET6) && (i->ifa_flags & IFF_UP) &&
         (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
  }
  ::freeifaddrs(list);
  return up;
}

std::string percentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    // Letters, digits and these four marks pass unchanged; other bytes are encoded one by one, so
    // a space (0x20) becomes %20.
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

bool isOpenablePage(const std::string& url) {
  size_t scheme = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
  return scheme && url.size() > scheme && url[scheme] != '/' && !hasControlCharacters(url);
}

std::string feedbackMailUrl(const std::string& mailSetting, const std::string& version) {
  if (mailSetting.empty() || hasControlCharacters(mailSetting)) return "";
  // A full mailto: URL returns before the bare-address checks, so it may carry its own '?' and '&'
  // fields.
  if (startsWithNoCase(mailSetting, "mailto:")) return mailSetting;
  // A bare address: it must look like one, so it cannot smuggle in headers or a second recipient.
  size_t at = mailSetting.find('@');
  if (at == 0 || at == std::string::npos || at + 1 == mailSetting.size() ||
      mailSetting.find_first_of(" ?&,;<>\"'%") != std::string::npos) {
    return "";
  }
  // Version "1.2" gives ?subject=Tarnwick%201.2%20feedback.
  return "mailto:" + mailSetting + "?subject=" + percentEncode("Tarnwick " + version + " feedback");
}

DesktopHost::DesktopHost(HostConfig config, std::string opener)
    : config_(std::move(config)), opener_(std::move(opener)) {}

DesktopHost::~DesktopHost() {
  reapOpeners(false);
}

int DesktopHost::getInternetConnection() {
  switch (config_.network) {
    case HostConfig::Network::up:
      return 1;
    case HostConfig::Network::down:
      return 0;
    case HostConfig::Network::automatic:
      break;
  }
  // Asked anew on each call, so a change of network shows without a restart.
  return nonLoopbackInterfaceUp() ? 1 : 0;
}

// The returned text is empty in every case. With an account configured, the listener runs before
// this call returns.
std::string DesktopHost::getAccountEmail(int code) {
  if (code != hostcode::chooseAccount) return "";
  if (config_.account.empty()) {
    logLine("host: no device account; set account= in host.conf or TARNWICK_ACCOUNT");
  } else {
    reportAccountChosen();
  }
  return "";
}

std::string DesktopHost::getAccountEmailAfterSetEmailResult() {
  return config_.account.empty() ? "NULL" : config_.account;
}

void DesktopHost::facebookClick(int) {
  open(config_.socialUrl);
}

const std::string* DesktopHost::pageFor(int code) const {
  switch (code) {
    case hostcode::moreGamesPage:
      return &config_.moreGamesUrl;
    case hostcode::makerSite:
      return &config_.siteUrl;
    case hostcode::socialPage:
      return &config_.socialUrl;
    case hostcode::studioSite:
      return &config_.studioUrl;
    case hostcode::ratePage:
      return &config_.rateUrl;
    default:
      return nullptr;
  }
}

void DesktopHost::notifyWebSiteJNI(int code) {
  const std::string* page = pageFor(code);
  if (page == nullptr) {
    logLine("host: no page for code " + std::to_string(code));
    return;
  }
  open(*page);
}

bool DesktopHost::opensPage(int code) {
  const std::string* page = pageFor(code);
  return page != nullptr && isOpenablePage(*page);
}

bool DesktopHost::opensSocialButton() {
  return isOpenablePage(config_.socialUrl);
}

bool DesktopHost::sendsMail(int code) {
  return code == hostcode::feedbackMail &&
         !feedbackMailUrl(config_.feedbackMail, getAppVersionJNI()).empty();
}

void DesktopHost::sendMailJNI(int code) {
  // An unset address is silently ignored, while one that is set but unusable gets a log line
  // below.
  if (code != hostcode::feedbackMail || config_.feedbackMail.empty()) return;
  std::string url = feedbackMailUrl(config_.feedbackMail, getAppVersionJNI());
  if (url.empty()) {
    logLine("host: mail.feedback \"" + printable(config_.feedbackMail) +
            "\" is not an e-mail address");
    return;
  }
  open(url);
}

std::string DesktopHost::getAppVersionJNI() {
  return TARNWICK_VERSION;
}

void DesktopHost::start() {
  // The listener runs inside this call, so it must be set beforehand; without one the report is
  // lost.
  if (!config_.account.empty()) reportAccountChosen();
}

void DesktopHost::open(const std::string& target) {
  // Collecting ended openers here keeps them from piling up as zombies while the game runs.
  reapOpeners(false);
  if (target.empty()) return;  // no page configured for this code
  // Control characters are refused whatever the scheme: a line break inside the one argument
  // would reach the opener and whatever it hands the address to.
  const bool mail = startsWithNoCase(target, "mailto:") && target.size() > 7;
  if (hasControlCharacters(target) || (!mail && !isOpenablePage(target))) {
    logLine("host: refusing to open \"" + printable(target) +
            "\": only http and https pages and mailto addresses without control characters");
    return;
  }
  // The opener gets a clean signal state and no terminal input; its output stays ours.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  // A spawned program inherits the caller's blocked signals; the empty mask unblocks them all.
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so SIGPIPE is put back to its default for the
  // opener.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // Without these flags the mask and the default set stored above would have no effect.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // The list must end in a null pointer. The cast only satisfies the char* signature; posix_spawnp
  // does not modify the strings.
  std::vector<char*> argv{opener_.data(), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, opener_.c_str(), &files, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawnp returns the error number itself, so rc and not errno goes to strerror.
  if (rc != 0) {
    logLine("host: cannot start " + opener_ + ": " + std::strerror(rc));
    return;
  }
  openers_.push_back(pid);
}

void DesktopHost::reapOpeners(bool wait) {
  std::erase_if(openers_, [wait](pid_t pid) {
    int status = 0;
    pid_t r;
    do {
      // With WNOHANG, 0 means the opener still runs and its id is kept. A signal can interrupt the
      // blocking form, hence the retry on EINTR.
      r = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
    } while (r == -1 && errno == EINTR);
    return r != 0;  // ended (or not ours any more)
  });
}

void DesktopHost::waitForOpeners() {
  reapOpeners(true);
}

std::unique_ptr<DesktopHost> makeDesktopHost(const std::filesystem::path& dataDir) {
  return std::make_unique<DesktopHost>(loadHostConfig(dataDir / "host.conf"));
}

}  // namespace platform
