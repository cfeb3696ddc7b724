// IsolatedHostTest.cpp: a host behind its own class loader, as on Android: native code on a
// thread without Java frames sees only the system class loader, so the wrappers find the host's
// classes through the loader that the host's first native call brought along.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/bridge/JavaHostCalls.h"
#include "platform/Host.h"
#include "tests/bridge/JvmHarness.h"

namespace tarnwick::testing {
namespace {

TEST(IsolatedHostTest, WrappersFindTheHostOnceItHasCalledNativeCode) {
  JNIEnv* env = jvmEnv();
  ASSERT_NE(env, nullptr) << jvmError();
  takeHostCalls();

  // Nothing has come from the host yet: its classes are out of sight, and the call is quiet.
  sendMailJNI(platform::hostcode::feedbackMail);
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_TRUE(takeHostCalls().empty());

  callStaticString(TARNWICK_ACTIVITY_CLASS_PATH, "getGameLanguage");
  sendMailJNI(platform::hostcode::feedbackMail);
  std::thread worker([] { notifyWebSiteJNI(platform::hostcode::ratePage); });
  worker.join();
  setStaticStringCodePoints("com/brightmoor/tarnwick/util/PackageHelper", "versionName", {'9'});
  EXPECT_EQ(getAppVersionJNI(), "9");
  EXPECT_EQ(takeHostCalls(), (std::vector<std::string>{"sendMail 13", "loadWebsite 7"}));
  EXPECT_FALSE(env->ExceptionCheck());
}

}  // namespace
}  // namespace tarnwick::testing
