// DesktopServicesTest.cpp: the desktop start-up installs working services and a restart keeps data.
#include "platform/DesktopServices.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/DesktopHost.h"
#include "platform/SettingsStore.h"
#include "tests/platform/GameQueue.h"
#include "tests/platform/ScopedEnv.h"
#include "tests/platform/TempDir.h"

namespace platform {
namespace {

using testing::ScopedEnv;

class DesktopServicesTest : public ::testing::Test {
 protected:
  DesktopServices start() {
    std::string dir = (dir_ / "saves").string();
    const char* argv[] = {"tarnwick", "--data-dir", dir.c_str()};
    return startDesktopServices(3, argv, queue_.poster());
  }

  ScopedEnv video_{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnv account_{"TARNWICK_ACCOUNT", nullptr};
  testing::TempDir dir_;
  testing::GameQueue queue_;
};

TEST_F(DesktopServicesTest, RestartKeepsSettingsAndReadsHostConf) {
  DesktopServices first = start();
  EXPECT_EQ(first.dataDir, dir_ / "saves");
  EXPECT_EQ(first.settingsProblem, "");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "saves" / "settings.db"));
  ASSERT_NE(httpClient(), nullptr);
  EXPECT_EQ(host().getAppName(), "Tarnwick");
  EXPECT_EQ(host().getAccountEmailAfterSetEmailResult(), "NULL");
  settings().setInt("GameStartCount", 1);
  stopDesktopServices();
  EXPECT_EQ(httpClient(), nullptr);
  EXPECT_FALSE(settings().contains("GameStartCount"));  // back to the in-memory default

  std::ofstream(dir_ / "saves" / "host.conf") << "account=player@example.org\n";
  DesktopServices second = start();
  EXPECT_EQ(second.settingsProblem, "");
  EXPECT_EQ(settings().getInt("GameStartCount", 0), 1);
  EXPECT_EQ(host().getAccountEmailAfterSetEmailResult(), "player@example.org");
  int reports = 0;
  host().setAccountListener([&] { ++reports; });
  host().start();
  EXPECT_EQ(reports, 1);
  stopDesktopServices();
}

TEST_F(DesktopServicesTest, CorruptSettingsAreReportedOnce) {
  std::filesystem::create_directories(dir_ / "saves");
  std::ofstream(dir_ / "saves" / "settings.db") << std::string(3000, '#');
  ::testing::internal::CaptureStderr();
  DesktopServices started = start();
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(started.settings, OpenedSettings::Outcome::recovered);
  EXPECT_NE(started.settingsProblem.find("settings.db.corrupt-"), std::string::npos)
      << started.settingsProblem;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  settings().setBool("Sound", true);
  EXPECT_TRUE(settings().getBool("Sound", false));
  stopDesktopServices();
}

}  // namespace
}  // namespace platform
