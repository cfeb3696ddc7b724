// DesktopHostTest.cpp: host.conf, environment overrides, and the opener's argument vector.
#include "platform/DesktopHost.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/platform/ScopedEnv.h"
#include "tests/platform/TempDir.h"

namespace platform {
namespace {

using testing::readFile;
using testing::ScopedEnv;
using testing::TempDir;

// A test that loads a configuration expects these to be unset unless it sets them itself. A new
// override belongs in this list too, or a value on the developer's machine could change the
// results.
const char* const kEnvironment[] = {
    "TARNWICK_ACCOUNT",  "TARNWICK_NETWORK",       "TARNWICK_URL_MOREGAMES",
    "TARNWICK_URL_SITE", "TARNWICK_URL_SOCIAL",    "TARNWICK_URL_STUDIO",
    "TARNWICK_URL_RATE", "TARNWICK_MAIL_FEEDBACK",
};

// Unsets every override so that the machine's environment cannot leak into a test.
class CleanHostEnvironment {
 public:
  // A null value means unset, which differs from setting an empty string. Declare this object
  // before loading a configuration or building a host, and before any ScopedEnv that sets one of
  // these names, so that the test's own value comes last.
  CleanHostEnvironment() {
    for (const char* name : kEnvironment)
      unset_.push_back(std::make_unique<ScopedEnv>(name, nullptr));
  }

 private:
  std::vector<std::unique_ptr<ScopedEnv>> unset_;
};

TEST(HostConfig, ParsesKeysCommentsAndBlanks) {
  std::vector<std::string> warnings;
  // The text mixes padded keys and values, a CRLF ending, an indented comment that contains an
  // equals sign, a repeated key, an empty value and a last line without a newline. None of these
  // may cause a warning.
  HostConfig c = parseHostConfig(
      "# the desktop host\n"
      "\n"
      "  account = player@example.org  \n"
      "network=down\r\n"
      "   # indented comment=not a key\n"
      "url.moregames=https://games.example.org/list?a=1&b=2#top\n"
      "url.site=https://old.example.org\n"
      "url.site=https://example.org\n"
      "url.social=https://social.example.org/tarnwick\n"
      "url.studio=\n"
      "url.rate=https://store.example.org/rate\n"
      "mail.feedback=support@example.org",
      warnings);
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(c.account, "player@example.org");
  EXPECT_EQ(c.network, HostConfig::Network::down);
  // The line is split at its first equals sign, and a hash sign inside a value does not start a
  // comment. Splitting later or cutting at the hash would lose part of the query or "#top".
  EXPECT_EQ(c.moreGamesUrl, "https://games.example.org/list?a=1&b=2#top");
  EXPECT_EQ(c.siteUrl, "https://example.org");  // the later line wins
  EXPECT_EQ(c.socialUrl, "https://social.example.org/tarnwick");
  EXPECT_EQ(c.studioUrl, "");
  EXPECT_EQ(c.rateUrl, "https://store.example.org/rate");
  EXPECT_EQ(c.feedbackMail, "support@example.org");
}

TEST(HostConfig, BadLinesAreSkippedWithAWarningEach) {
  std::vector<std::string> warnings;
  HostConfig c = parseHostConfig(
      "account=a@example.org\n"
      "just some words\n"
      "colour=blue\n"
      "network=sometimes\n",
      warnings);
  // This is an ASSERT because the lines below index the list, which would be out of range if a
  // warning were missing.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("line 2"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("colour"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[2].find("sometimes"), std::string::npos) << warnings[2];
  EXPECT_EQ(c.account, "a@example.org");
  // An unknown value leaves the field at its default, and the valid account line before it still
  // counts.
  EXPECT_EQ(c.network, HostConfig::Network::automatic);
}

TEST(HostConfig, EnvironmentOverridesTheFile) {
  CleanHostEnvironment clean;
  TempDir dir;
  std::ofstream(dir / "host.conf") << "account=file@example.org\nnetwork=down\n"
                                   << "url.rate=https://file.example.org\nurl.site=https://site\n";
  ScopedEnv account("TARNWICK_ACCOUNT", "env@example.org");
  ScopedEnv network("TARNWICK_NETWORK", "up");
  ScopedEnv rate("TARNWICK_URL_RATE", "https://env.example.org");
  // An empty variable still overrides: it blanks the file's url.site, where an unset variable
  // would have let the file's value through.
  ScopedEnv site("TARNWICK_URL_SITE", "");  // set but empty: no page
  HostConfig c = loadHostConfig(dir / "host.conf");
  EXPECT_EQ(c.account, "env@example.org");
  EXPECT_EQ(c.network, HostConfig::Network::up);
  EXPECT_EQ(c.rateUrl, "https://env.example.org");
  EXPECT_EQ(c.siteUrl, "");
}

TEST(HostConfig, MissingFileGivesDefaults) {
  CleanHostEnvironment clean;
  TempDir dir;
  HostConfig c = loadHostConfig(dir / "host.conf");
  EXPECT_EQ(c.account, "");
  EXPECT_EQ(c.network, HostConfig::Network::automatic);
  EXPECT_EQ(c.rateUrl, "");
}

TEST(DesktopHost, AccountAndNetworkAnswers) {
  CleanHostEnvironment clean;
  TempDir dir;
  {
    // No host.conf exists yet, so there is no account. The answer is then the four-letter text
    // "NULL", not an empty string, and neither start() nor choosing an account calls the listener.
    auto host = makeDesktopHost(dir.path());
    EXPECT_EQ(host->getAccountEmailAfterSetEmailResult(), "NULL");
    int reports = 0;
    host->setAccountListener([&] { ++reports; });
    host->start();
    host->getAccountEmail(hostcode::chooseAccount);
    EXPECT_EQ(reports, 0);
  }
  std::ofstream(dir / "host.conf") << "account=player@example.org\nnetwork=down\n";
  // The file was written after the first host was built, so a new host is made to pick it up.
  auto host = makeDesktopHost(dir.path());
  EXPECT_EQ(host->getAccountEmailAfterSetEmailResult(), "player@example.org");
  EXPECT_EQ(host->getInternetConnection(), 0);
  int reports = 0;
  host->setAccountListener([&] { ++reports; });
  host->start();
  // With an account configured, start() reports once by itself; choosing an account then reports
  // again, which takes the count from 1 to 2.
  EXPECT_EQ(reports, 1);
  host->getAccountEmail(hostcode::chooseAccount);
  EXPECT_EQ(reports, 2);

  // The file still says network=down, so an answer of 1 shows that the variable takes precedence.
  // The variable is set before the host is built.
  ScopedEnv up("TARNWICK_NETWORK", "up");
  EXPECT_EQ(makeDesktopHost(dir.path())->getInternetConnection(), 1);
  ScopedEnv automatic("TARNWICK_NETWORK", "auto");
  // With "auto" the answer depends on the machine running the test, so both values are accepted.
  int state = makeDesktopHost(dir.path())->getInternetConnection();
  EXPECT_TRUE(state == 0 || state == 1);
}

TEST(DesktopHost, VersionIsTheBuildsAndStatusBarIsIgnored) {
  DesktopHost host{HostConfig{}};
  EXPECT_EQ(host.getAppVersionJNI(), TARNWICK_TEST_VERSION);
  EXPECT_EQ(host.getAppName(), "Tarnwick");
  // There is nothing to compare here: the test passes if both calls return normally.
  host.androidShowStatusBar(hostcode::hideStatusBar);
  host.androidShowStatusBar(hostcode::showStatusBar);
}

// The screens show a page, social or mail button only when host.conf gives it somewhere to go.
TEST(DesktopHost, OffersOnlyTheServicesHostConfConfigures) {
  DesktopHost bare{HostConfig{}};
  for (int code : {hostcode::moreGamesPage, hostcode::makerSite, hostcode::socialPage,
                   hostcode::studioSite, hostcode::ratePage}) {
    EXPECT_FALSE(bare.opensPage(code)) << code;
  }
  EXPECT_FALSE(bare.opensSocialButton());
  EXPECT_FALSE(bare.sendsMail(hostcode::feedbackMail));

  HostConfig config;
  config.rateUrl = "https://store.example.org/rate";
  config.socialUrl = "https://social.example.org/p";
  config.studioUrl = "file:///etc/passwd";  // never opened, so not offered either
  config.feedbackMail = "help@example.org";
  DesktopHost configured(config);
  EXPECT_TRUE(configured.opensPage(hostcode::ratePage));
  EXPECT_TRUE(configured.opensPage(hostcode::socialPage));
  EXPECT_FALSE(configured.opensPage(hostcode::studioSite));
  EXPECT_FALSE(configured.opensPage(hostcode::moreGamesPage));
  // A code that belongs to no page is answered with false, the same as a page without an address.
  EXPECT_FALSE(configured.opensPage(99));
  EXPECT_TRUE(configured.opensSocialButton());
  EXPECT_TRUE(configured.sendsMail(hostcode::feedbackMail));
  // Page codes and mail codes are kept apart: the rate page has an address, yet its code does not
  // count as mail.
  EXPECT_FALSE(configured.sendsMail(hostcode::ratePage));
}

TEST(DesktopHost, FeedbackMailUrl) {
  // A bare address gets a subject built from the version, with spaces written as %20.
  EXPECT_EQ(feedbackMailUrl("help@example.org", "1.2.3"),
            "mailto:help@example.org?subject=Tarnwick%201.2.3%20feedback");
  // A value that is already a complete mailto URL passes through unchanged, so its own subject
  // stays and the version is not used.
  EXPECT_EQ(feedbackMailUrl("mailto:help@example.org?subject=Hi", "1"),
            "mailto:help@example.org?subject=Hi");
  // A bare address must be exactly one address with text on both sides of the at sign. Extra
  // header fields, a second address after a comma, or a line break give an empty result, which
  // means no mail is offered.
  for (const char* bad : {"", "no-at-sign", "@example.org", "a@", "a@b.org?cc=c@d.org",
                          "a@b.org,c@d.org", "a@b.org\nBcc: c@d.org"}) {
    EXPECT_EQ(feedbackMailUrl(bad, "1"), "") << bad;
  }
}

// A fake opener on PATH that writes each argument it gets, NUL-terminated, to a record file.
class OpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "bin");
    const auto fake = dir_ / "bin" / "xdg-open";
    // The script appends, so several runs add up in one record. It ends each argument with NUL
    // because that byte cannot occur inside an argument, while spaces, quotes and line breaks can.
    // The temporary stream closes at the end of the statement, so the script is complete before
    // anything runs it.
    std::ofstream(fake) << "#!/bin/sh\n"
                           "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >> \""
                        << record_.string() << "\"\n";
    // The execute permission is needed for the script to be run as a program found through PATH.
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    const char* old = std::getenv("PATH");
    // The fake's folder comes first so that it is found before a real xdg-open. The old PATH stays
    // behind it, with a plain fallback when PATH is unset.
    path_ = std::make_unique<ScopedEnv>(
        "PATH", ((dir_ / "bin").string() + ":" + (old ? old : "/usr/bin:/bin")).c_str());
  }

  // The arguments of every opener run so far, in order.
  std::vector<std::string> recorded() {
    std::vector<std::string> args;
    std::string all = readFile(record_);
    // Each NUL closes one argument, so "a", NUL, "b", NUL yields "a" and "b". An empty argument is
    // kept as an empty string, and bytes after the last NUL are ignored.
    for (size_t start = 0, end; (end = all.find('\0', start)) != std::string::npos;
         start = end + 1) {
      args.push_back(all.substr(start, end - start));
    }
    return args;
  }

  TempDir dir_;
  // Initialised from dir_, so it must stay declared after it. path_ comes last and is therefore
  // destroyed first, before the folder it points into.
  std::filesystem::path record_ = dir_ / "argv.record";
  std::unique_ptr<ScopedEnv> path_;
};

TEST_F(OpenerTest, EachPageCodeOpensItsUrlAsOneArgument) {
  const std::string pwned = (dir_ / "pwned").string();
  // The address holds a space, both kinds of quote, a semicolon, a command substitution, backticks
  // and a pipe. If a shell interpreted it, one of the touch commands could create the "pwned"
  // file; passed directly, it arrives as a single argument.
  const std::string hostile = "https://example.org/a page?q='x\"y';touch " + pwned + ";$(touch " +
                              pwned + ")`touch " + pwned + "` | touch " + pwned;
  HostConfig config;
  config.moreGamesUrl = "https://example.org/more";
  config.siteUrl = hostile;
  config.socialUrl = "https://social.example.org/p";
  config.studioUrl = "http://studio.example.org";
  config.rateUrl = "https://store.example.org/rate?id=tarnwick&x=1";
  config.feedbackMail = "help@example.org";
  DesktopHost host(config);

  host.notifyWebSiteJNI(hostcode::moreGamesPage);
  host.notifyWebSiteJNI(hostcode::makerSite);
  host.notifyWebSiteJNI(hostcode::socialPage);
  host.notifyWebSiteJNI(hostcode::studioSite);
  host.notifyWebSiteJNI(hostcode::ratePage);
  host.notifyWebSiteJNI(5);  // no page for this code
  host.facebookClick(hostcode::socialButton);
  host.sendMailJNI(hostcode::feedbackMail);
  // The openers are separate processes, so the record is complete only after this wait.
  host.waitForOpeners();

  // The openers run side by side, so their records come in any order.
  std::vector<std::string> args = recorded();
  // Eight calls lead to seven entries: code 5 adds nothing, and the social address appears twice,
  // once for its page code and once for the button. Sorting both lists keeps duplicates, so a lost
  // or extra run still shows up.
  std::vector<std::string> expected = {
      "https://example.org/more",
      hostile,
      "https://social.example.org/p",
      "http://studio.example.org",
      "https://store.example.org/rate?id=tarnwick&x=1",
      "https://social.example.org/p",
      "mailto:help@example.org?subject=Tarnwick%20" + host.getAppVersionJNI() + "%20feedback",
  };
  std::sort(args.begin(), args.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(args, expected);
  EXPECT_FALSE(std::filesystem::exists(pwned)) << "a shell ran";
}

TEST_F(OpenerTest, UnsafeOrEmptyTargetsOpenNothing) {
  struct Case {
    const char* name;
    std::string url;
  };
  // The same text is tried as a page and as a mail address, so every row must be refused by both
  // paths. The rows cover missing or unsupported schemes, a web address with an empty host,
  // control characters, and a mailto with no recipient.
  const Case cases[] = {
      {"empty", ""},
      {"option", "--help"},
      {"file", "file:///etc/passwd"},
      {"javascript", "javascript:alert(1)"},
      {"no host", "https:///path"},
      {"line break", "https://example.org/\nsecond"},
      {"bare word", "example.org"},
      {"mailto with a line break", "mailto:a@example.org\n--help"},
      {"mailto with a tab", "mailto:a@example.org\tb@example.org"},
      {"mailto with delete", "MAILTO:a@example.org\x7f"},
      {"mailto alone", "mailto:"},
  };
  for (const Case& c : cases) {
    HostConfig config;
    config.rateUrl = c.url;
    config.moreGamesUrl = c.url;
    config.feedbackMail = c.url;
    DesktopHost host(config);
    ::testing::internal::CaptureStderr();
    host.notifyWebSiteJNI(hostcode::ratePage);
    host.notifyWebSiteJNI(hostcode::moreGamesPage);
    host.sendMailJNI(hostcode::feedbackMail);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Each refusal is one whole log line: the address cannot start a line of its own.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test. If the "line break" address were logged raw, "second" would become a line without
      // the prefix and fail here. An empty log passes, since the loop then does not run.
      EXPECT_EQ(line.rfind("tarnwick: ", 0), 0u) << c.name << ": " << line;
      EXPECT_EQ(line.find_first_of("\t\x7f"), std::string::npos) << c.name << ": " << line;
    }
    // Waiting first matters: an opener started by mistake might otherwise write its record after
    // the check below.
    host.waitForOpeners();
    EXPECT_TRUE(recorded().empty()) << c.name;
  }
}

TEST(DesktopHost, MissingOpenerIsReportedNotFatal) {
  HostConfig config;
  config.rateUrl = "https://store.example.org";
  // The second argument replaces the name of the opener program, here with one that cannot be
  // found.
  DesktopHost host(config, "tarnwick-no-such-opener");
  ::testing::internal::CaptureStderr();
  host.notifyWebSiteJNI(hostcode::ratePage);
  // The output is read without waiting for openers, so a failed start has to be reported before
  // notifyWebSiteJNI returns.
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("tarnwick-no-such-opener"), std::string::npos) << errors;
}

TEST(Host, NullHostAnswersLikeAHostWithoutServices) {
  installHost(nullptr);
  // Even after a null install, host() returns a usable object. The reference is used only until
  // the next installHost; later checks call host() again, because the installed object has
  // changed.
  Host& h = host();
  EXPECT_EQ(h.getInternetConnection(), 0);
  EXPECT_EQ(h.getAccountEmailAfterSetEmailResult(), "NULL");
  EXPECT_EQ(h.getAppVersionJNI(), "");
  h.notifyWebSiteJNI(hostcode::ratePage);
  h.sendMailJNI(hostcode::feedbackMail);
  h.androidShowStatusBar(hostcode::showStatusBar);

  HostConfig config;
  config.account = "a@example.org";
  installHost(std::make_unique<DesktopHost>(config));
  EXPECT_EQ(host().getAccountEmailAfterSetEmailResult(), "a@example.org");
  // Going back to null also keeps this test's account from reaching later tests in the same
  // process.
  installHost(nullptr);
  EXPECT_EQ(host().getAccountEmailAfterSetEmailResult(), "NULL");
}

}  // namespace
}  // namespace platform
