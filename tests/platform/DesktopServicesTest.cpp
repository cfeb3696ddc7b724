// DesktopServicesTest.cpp: the desktop start-up installs working services and a restart keeps data.
#include "platform/DesktopServices.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/DesktopHost.h"
#include "platform/HttpClient.h"
#include "platform/SettingsStore.h"
#include "platform/SoundEffects.h"
#include "tests/platform/GameQueue.h"
#include "tests/platform/ScopedEnv.h"
#include "tests/platform/TempDir.h"

namespace platform {
namespace {

using testing::ScopedEnv;

// RTLD_NOLOAD makes dlopen return a handle only if the library is already mapped, so asking does
// not load it. A successful call still adds a reference, which dlclose gives back.
bool isLoaded(const char* library) {
  void* handle = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);
  return handle != nullptr;
}

class DesktopServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { ++testsInThisProcess; }
  // Static because GoogleTest builds a new fixture object for each test; an ordinary member would
  // start from 0 every time.
  static inline int testsInThisProcess = 0;

  // Every call names the same "saves" folder, so a second call after stopDesktopServices() acts as
  // a restart on the same data. The local string must outlive the call because argv points into
  // it.
  DesktopServices start() {
    std::string dir = (dir_ / "saves").string();
    const char* argv[] = {"tarnwick", "--data-dir", dir.c_str()};
    return startDesktopServices(3, argv, queue_.poster());
  }

  // These members are set up before a test body runs, so the variables are in place before
  // start(). The dummy video driver needs no display, and the unset account leaves the answer to
  // host.conf.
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

  // Written between the two runs: the first start found no file and answered "NULL", and the
  // second must read this account.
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

// The HTTP and sound libraries are mapped when first used, not at start-up, and then work.
TEST_F(DesktopServicesTest, HttpAndSoundLibrariesLoadWhenFirstUsed) {
  const char* const curl = "libcurl.so.4";
  const char* const mixer = "libSDL2_mixer-2.0.so.0";
  // A library stays mapped after an earlier test has used it, which would spoil the checks below.
  // When this is the first test in the process there is no skip, so a library already mapped at
  // start-up still makes the test fail.
  if (testsInThisProcess > 1 && (isLoaded(curl) || isLoaded(mixer))) {
    GTEST_SKIP() << "an earlier test in this process used them; CTest runs each test alone";
  }
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  start();
  EXPECT_FALSE(isLoaded(curl));
  EXPECT_FALSE(isLoaded(mixer));

  // A transfer to a port nobody listens on fails in libcurl itself, not for want of it.
  std::optional<HttpResponse> answer;
  ASSERT_NE(httpClient(), nullptr);
  httpClient()->post({"http://127.0.0.1:1/", "{}", {}}, [&](const HttpResponse& r) { answer = r; });
  // The callback arrives through the queue, so the queue has to be run until it does. An ASSERT
  // stops the test before an empty answer is dereferenced.
  ASSERT_TRUE(queue_.runUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(answer->succeeded);
  // The transfer is expected to fail either way, so the message decides: "not available" would
  // mean the library itself could not be used.
  EXPECT_EQ(answer->error.find("not available"), std::string::npos) << answer->error;
  EXPECT_TRUE(isLoaded(curl));

  std::filesystem::path wav = dir_ / "click.wav";
  {
    // Ten samples of 8-bit mono silence at 11025 Hz.
    std::ofstream out(wav, std::ios::binary);
    const unsigned char header[] = {
        'R', 'I', 'F', 'F', 46, 0, 0,    0,    'W', 'A', 'V',  'E',  'f', 'm', 't', ' ', 16,  0,
        0,   0,   1,   0,   1,  0, 0x11, 0x2b, 0,   0,   0x11, 0x2b, 0,   0,   1,   0,   8,   0,
        'd', 'a', 't', 'a', 10, 0, 0,    0,    128, 128, 128,  128,  128, 128, 128, 128, 128, 128};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
  }
  // The inner block has ended by now, which closed the stream, so the whole file is written before
  // it is played.
  EXPECT_TRUE(soundEffects().playEffect(wav.string()));
  EXPECT_TRUE(isLoaded(mixer));
  stopDesktopServices();
}

TEST_F(DesktopServicesTest, CorruptSettingsAreReportedOnce) {
  std::filesystem::create_directories(dir_ / "saves");
  // The broken file must exist before start(), which opens the settings.
  std::ofstream(dir_ / "saves" / "settings.db") << std::string(3000, '#');
  ::testing::internal::CaptureStderr();
  DesktopServices started = start();
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(started.settings, OpenedSettings::Outcome::recovered);
  EXPECT_NE(started.settingsProblem.find("settings.db.corrupt-"), std::string::npos)
      << started.settingsProblem;
  // One newline means one log line, so the problem is not reported a second time by another layer.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  // After the recovery the store must still accept and return values, not merely open.
  settings().setBool("Sound", true);
  EXPECT_TRUE(settings().getBool("Sound", false));
  stopDesktopServices();
}

}  // namespace
}  // namespace platform
