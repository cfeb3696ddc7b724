// JavaHostTest.cpp: the wrappers and the activity's native methods against a real Java host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/bridge/JavaHostCalls.h"
#include "app/bridge/JniHelper.h"
#include "app/bridge/JniHost.h"
#include "platform/Host.h"
#include "platform/SettingsStore.h"
#include "scene/GameThread.h"
#include "scene/NotificationCenter.h"
#include "state/LanguageManager.h"
#include "tests/bridge/JvmHarness.h"

// Runs the C++ wrappers and the native methods in both directions across a real virtual machine.
// For calls into Java, a test plants values in static Java fields, calls a wrapper, then compares
// its result and the host's record of calls. For calls out of Java, it invokes a static Java
// method and looks at what the native side did. The record and the static fields outlive a single
// test, so SetUp empties the record and tests plant the values they vary. AccountChosenTest adds
// the notification path, where the delivery moment depends on the calling thread.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace tarnwick::testing {
namespace {

constexpr const char* kHost = TARNWICK_ACTIVITY_CLASS_PATH;
constexpr const char* kHelper = "com/brightmoor/tarnwick/util/PackageHelper";

class JavaHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env = jvmEnv();
    ASSERT_NE(env, nullptr) << jvmError();
    // Drops whatever an earlier test left in the record, because the tests compare the record
    // exactly.
    takeHostCalls();
  }

  void TearDown() override {
    // googletest runs TearDown even when the assertion in SetUp failed, and env is null in that
    // case.
    if (env) {
      EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    }
  }

  JNIEnv* env = nullptr;
};

// System.loadLibrary ran JNI_OnLoad when the host class was initialised; running it again
// hands over the same machine and asks for JNI 1.4 again.
TEST_F(JavaHostTest, LoadingTheLibraryHandsTheMachineOverAndAsksForJni14) {
  JavaVM* vm = nullptr;
  ASSERT_EQ(env->GetJavaVM(&vm), JNI_OK);
  EXPECT_EQ(JniHelper::getJavaVM(), vm);
  EXPECT_EQ(JNI_OnLoad(vm, nullptr), 0x00010004);
  EXPECT_EQ(JniHelper::getJavaVM(), vm);
}

TEST_F(JavaHostTest, TheActivityClassPathComesFromTheBuild) {
  EXPECT_STREQ(getPathJNI(), TARNWICK_ACTIVITY_CLASS_PATH);
  // The substring starts at the last slash and keeps it: for "a/b/Quorvane", rfind gives 3 and
  // substr(3) gives "/Quorvane".
  EXPECT_EQ(std::string(getPathJNI()).substr(std::string(getPathJNI()).rfind('/')), "/Quorvane");
}

// Each wrapper reaches exactly its method, with its code; the Java methods exist only with the
// signatures of the table, so a wrong signature shows as a missing call.
TEST_F(JavaHostTest, EachWrapperCallsItsMethodWithItsCode) {
  // The network case below expects 1, so the field is set before the table runs.
  setStaticInt(kHost, "internet", 1);
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* recorded;
  };
  const std::vector<Case> cases = {
      {"show status bar", [] { androidShowStatusBar(platform::hostcode::showStatusBar); },
       "statusBar 11"},
      {"hide status bar", [] { androidShowStatusBar(platform::hostcode::hideStatusBar); },
       "statusBar 12"},
      {"network", [] { EXPECT_EQ(getInternetConnection(), 1); }, "isInternetConnection"},
      {"account choice", [] { getAccountEmail(platform::hostcode::chooseAccount); },
       "getAccountEmail 111"},
      {"chosen account", [] { getAccountEmailAfterSetEmailResult(); },
       "getAccountEmailAfterSetEmailResult"},
      {"social button", [] { facebookClick(platform::hostcode::socialButton); },
       "buttonFBONClik 0"},
      {"more games", [] { notifyWebSiteJNI(platform::hostcode::moreGamesPage); }, "loadWebsite 0"},
      {"maker site", [] { notifyWebSiteJNI(platform::hostcode::makerSite); }, "loadWebsite 1"},
      {"social page", [] { notifyWebSiteJNI(platform::hostcode::socialPage); }, "loadWebsite 2"},
      {"studio site", [] { notifyWebSiteJNI(platform::hostcode::studioSite); }, "loadWebsite 3"},
      {"rate page", [] { notifyWebSiteJNI(platform::hostcode::ratePage); }, "loadWebsite 7"},
      {"feedback mail", [] { sendMailJNI(platform::hostcode::feedbackMail); }, "sendMail 13"},
  };
  for (const Case& c : cases) {
    c.call();
    // Taking the record inside the loop leaves it empty for the next case. Comparing with a
    // one-element vector also catches a wrapper that calls Java twice or calls a second method.
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{c.recorded}) << c.what;
  }
}

TEST_F(JavaHostTest, ResultsComeBackAsTheHostGaveThem) {
  setStaticInt(kHost, "internet", 0);
  EXPECT_EQ(getInternetConnection(), 0);
  // A value of 2 shows that the number is passed through whole; a conversion to a truth value
  // would turn it into 1.
  setStaticInt(kHost, "internet", 2);
  EXPECT_EQ(getInternetConnection(), 2);

  // The four letters "NULL" are ordinary text and come back unchanged, whereas the null reference
  // set further down comes back as empty text.
  setStaticStringCodePoints(kHost, "accountEmail", {'N', 'U', 'L', 'L'});
  EXPECT_EQ(getAccountEmailAfterSetEmailResult(), "NULL");
  setStaticStringCodePoints(kHost, "accountEmail", {'a', '@', 'b', '.', 'c'});
  EXPECT_EQ(getAccountEmailAfterSetEmailResult(), "a@b.c");
  setStaticStringNull(kHost, "accountEmail");
  EXPECT_EQ(getAccountEmailAfterSetEmailResult(), "");

  // The version is read through the helper class, so the field is planted there and not on the
  // activity.
  setStaticStringCodePoints(kHelper, "versionName", {'2', '.', '4', '.', '1'});
  EXPECT_EQ(getAppVersionJNI(), "2.4.1");
  EXPECT_EQ(getAppNameJNI(), "Tarnwick");
}

// Java strings are UTF-16; a character outside the BMP is a surrogate pair there and four bytes
// in UTF-8 (JNI's modified UTF-8 would give two three-byte halves instead).
TEST_F(JavaHostTest, StringResultsArriveAsUtf8EvenOutsideTheBmp) {
  // "ü名 🎲𝄞" and a NUL, which modified UTF-8 also writes differently.
  setStaticStringCodePoints(kHost, "accountEmail", {0xFC, 0x540D, ' ', 0x1F3B2, 0x1D11E, 0, 'x'});
  // The explicit length keeps the text after the NUL, where a plain C string would end. It adds up
  // as 2 + 3 + 1 + 4 + 4 + 1 + 1 = 16 bytes; modified UTF-8 would need 21, with six for each of
  // the two large characters and two for the NUL.
  EXPECT_EQ(getAccountEmailAfterSetEmailResult(),
            std::string("\xC3\xBC\xE5\x90\x8D \xF0\x9F\x8E\xB2\xF0\x9D\x84\x9E\0x", 16));
  // This mixes both widths in one text: 0x2603 is a single UTF-16 unit and takes three bytes,
  // while 0x1F600 is a surrogate pair and takes four.
  setStaticStringCodePoints(kHelper, "versionName", {'v', '3', ' ', 0x2603, 0x1F600});
  EXPECT_EQ(getAppVersionJNI(), "v3 \xE2\x98\x83\xF0\x9F\x98\x80");
  // 0x10FFFF is the highest Unicode code point, so it tests the upper end of the surrogate
  // arithmetic: the pair DBFF DFFF becomes F4 8F BF BF.
  setStaticStringCodePoints(kHost, "accountChoiceAnswer", {0x10FFFF});
  EXPECT_EQ(getAccountEmail(platform::hostcode::chooseAccount), "\xF4\x8F\xBF\xBF");
}

TEST_F(JavaHostTest, TheHostInterfaceReachesJava) {
  platform::installHost(makeJniHost());
  platform::Host& host = platform::host();
  setStaticInt(kHost, "internet", 1);
  setStaticStringCodePoints(kHost, "accountEmail", {'p', '@', 'q'});
  // No code points make an empty Java string, not a null reference.
  setStaticStringCodePoints(kHost, "accountChoiceAnswer", {});
  host.androidShowStatusBar(platform::hostcode::hideStatusBar);
  EXPECT_EQ(host.getInternetConnection(), 1);
  EXPECT_EQ(host.getAccountEmail(platform::hostcode::chooseAccount), "");
  EXPECT_EQ(host.getAccountEmailAfterSetEmailResult(), "p@q");
  host.facebookClick(platform::hostcode::socialButton);
  host.notifyWebSiteJNI(platform::hostcode::ratePage);
  host.sendMailJNI(platform::hostcode::feedbackMail);
  // The record is taken once after all seven calls, so their order is checked as well.
  EXPECT_EQ(takeHostCalls(),
            (std::vector<std::string>{"statusBar 12", "isInternetConnection", "getAccountEmail 111",
                                      "getAccountEmailAfterSetEmailResult", "buttonFBONClik 0",
                                      "loadWebsite 7", "sendMail 13"}));
  // The installed host is shared by the process, so it is taken out again before other tests run.
  platform::installHost(nullptr);
}

// A wrapper called on a thread the virtual machine does not know attaches it and still works.
TEST_F(JavaHostTest, AWrapperOnAnotherThreadAttachesIt) {
  std::thread other([] { sendMailJNI(platform::hostcode::feedbackMail); });
  // The join comes before the record is read, so the worker's call has finished by then.
  other.join();
  EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"sendMail 13"});
}

// Watches "email_setted" and notes, for each delivery, the thread it ran on and whether it came
// without an object.
class AccountChosenTest : public JavaHostTest {
 protected:
  void SetUp() override {
    JavaHostTest::SetUp();
    // Functions queued by earlier tests would upset the exact pending counts checked below, so
    // they run before the observer is added.
    scene::drainGameThreadQueue();
    scene::NotificationCenter::getInstance()->addObserver(
        this, "email_setted", [this](scene::Ref* object) {
          deliveries.push_back({std::this_thread::get_id(), object == nullptr});
        });
  }
  void TearDown() override {
    // The observer's lambda holds this fixture's address, so it must be gone before the fixture is
    // destroyed.
    scene::NotificationCenter::getInstance()->removeAllObservers(this);
    JavaHostTest::TearDown();
  }

  struct Delivery {
    std::thread::id thread;
    bool withoutObject;
  };
  std::vector<Delivery> deliveries;
};

TEST_F(AccountChosenTest, FromTheUserInterfaceThreadItArrivesOnTheGameThread) {
  // The test drains the queue itself and expects the delivery on its own thread, which requires
  // that thread to be the game thread.
  ASSERT_TRUE(scene::isGameThread());
  callStaticVoid(kHost, "emailAccountSettedFromAnotherThread");
  // At this point the notification is only queued: nothing is delivered and one function is
  // pending. The drain then delivers it here.
  EXPECT_TRUE(deliveries.empty()) << "observers ran on the host's thread";
  EXPECT_EQ(scene::pendingGameThreadFunctions(), 1u);
  scene::drainGameThreadQueue();
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].thread, std::this_thread::get_id());
  EXPECT_TRUE(deliveries[0].withoutObject);
}

TEST_F(AccountChosenTest, OnTheGameThreadItArrivesAtOnce) {
  callStaticVoid(kHost, "emailAccountSetted");
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].thread, std::this_thread::get_id());
  // A zero count shows that the delivery was direct and did not pass through the queue.
  EXPECT_EQ(scene::pendingGameThreadFunctions(), 0u);
}

TEST_F(JavaHostTest, GameLanguageIsEmptyBeforeTheFirstLookupThenItsCode) {
  // What a fresh process holds (an earlier test in this process may have translated).
  LanguageManager::currentLanguage.clear();
  EXPECT_EQ(callStaticString(kHost, "getGameLanguage"), "");
  platform::settings().setInt("Lang", 4);
  // Translate is called for its side effect: it reads "Lang" and updates currentLanguage, which
  // getGameLanguage then reports. Here 4 gives "de" and, below, 6 gives "rus". The translated text
  // is not needed.
  LanguageManager::Translate("STRING_SUCCESS");
  EXPECT_EQ(callStaticString(kHost, "getGameLanguage"), "de");
  platform::settings().setInt("Lang", 6);
  LanguageManager::Translate("STRING_SUCCESS");
  EXPECT_EQ(callStaticString(kHost, "getGameLanguage"), "rus");
  // The settings are shared by the process, so the stored 6 is removed to keep it from choosing
  // the language of later tests.
  platform::settings().remove("Lang");
}

// Native text to Java goes through UTF-16 too: Java must see one code point per character.
TEST_F(JavaHostTest, GameLanguageReachesJavaAsCodePoints) {
  std::string saved = LanguageManager::currentLanguage;
  LanguageManager::currentLanguage =
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9D\x84\x9E";  // "日本語 𝄞"
  // The bytes E6 97 A5 must reach Java as 65e5, and the last four bytes as the single code point
  // 1d11e, not as the two halves d834 and dd1e.
  EXPECT_EQ(callStaticString(kHost, "gameLanguageCodePoints"), "65e5 672c 8a9e 20 1d11e");
  LanguageManager::currentLanguage = saved;
}

}  // namespace
}  // namespace tarnwick::testing
