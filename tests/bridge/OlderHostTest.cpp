// OlderHostTest.cpp: an older Java host that lacks methods, declares one with another
// signature, throws from one and has no PackageHelper: every wrapper stays quiet and leaves no
// Java exception pending (the machine runs with -Xcheck:jni, which would end the process).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bridge/JavaHostCalls.h"
#include "platform/Host.h"
#include "tests/bridge/JvmHarness.h"

namespace tarnwick::testing {
namespace {

class OlderHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env = jvmEnv();
    ASSERT_NE(env, nullptr) << jvmError();
    takeHostCalls();
  }
  void expectNothingPending() { EXPECT_FALSE(env->ExceptionCheck()); }
  JNIEnv* env = nullptr;
};

TEST_F(OlderHostTest, WithoutStatusBarTheCallDoesNothingAndTheGameGoesOn) {
  androidShowStatusBar(platform::hostcode::hideStatusBar);
  expectNothingPending();
  androidShowStatusBar(platform::hostcode::showStatusBar);
  expectNothingPending();
  // The next call works as usual; this host has no network.
  int connection = getInternetConnection();
  EXPECT_NE(connection, 1);
  EXPECT_EQ(connection, 3);
  EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"isInternetConnection"});
}

TEST_F(OlderHostTest, AMethodWithAnotherSignatureIsNotCalled) {
  EXPECT_EQ(getAccountEmail(platform::hostcode::chooseAccount), "");
  expectNothingPending();
  EXPECT_TRUE(takeHostCalls().empty());
}

TEST_F(OlderHostTest, AMethodThatThrowsLeavesNoExceptionPending) {
  notifyWebSiteJNI(platform::hostcode::makerSite);
  expectNothingPending();
  sendMailJNI(platform::hostcode::feedbackMail);
  EXPECT_EQ(takeHostCalls(), (std::vector<std::string>{"loadWebsite 1", "sendMail 13"}));
}

TEST_F(OlderHostTest, NoAccountAndNoPackageHelperGiveEmptyText) {
  EXPECT_EQ(getAccountEmailAfterSetEmailResult(), "");
  EXPECT_EQ(getAppVersionJNI(), "");
  EXPECT_EQ(getAppNameJNI(), "");
  expectNothingPending();
  EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"getAccountEmailAfterSetEmailResult"});
}

}  // namespace
}  // namespace tarnwick::testing
