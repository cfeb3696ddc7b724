// JavaHostCalls.cpp: one look-up, one call, one release per wrapper.
#include "app/bridge/JavaHostCalls.h"

#include "app/bridge/JniHelper.h"

#ifndef TARNWICK_ACTIVITY_CLASS_PATH
#error "the build defines TARNWICK_ACTIVITY_CLASS_PATH from TARNWICK_JAVA_PACKAGE"
#endif

namespace tarnwick {
namespace {

// The three shapes of host method: (I)V, ()I and a String result with or without an int.
void callVoidWithInt(const char* classPath, const char* name, int code) {
  JniMethodInfo info;
  // The call below is variadic, so nothing checks its arguments against this signature; the two
  // must be changed together.
  if (!JniHelper::getStaticMethodInfo(info, classPath, name, "(I)V")) return;
  info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(code));
  // A pending Java exception would make most later JNI calls illegal, so it is cleared before
  // returning.
  JniHelper::clearException(info.env, name);
  info.env->DeleteLocalRef(info.classID);
}

int callInt(const char* classPath, const char* name) {
  JniMethodInfo info;
  if (!JniHelper::getStaticMethodInfo(info, classPath, name, "()I")) return 0;
  jint result = info.env->CallStaticIntMethod(info.classID, info.methodID);
  // After a throw the returned number means nothing, so it becomes 0, the same answer as a failed
  // look-up.
  if (JniHelper::clearException(info.env, name)) result = 0;
  info.env->DeleteLocalRef(info.classID);
  return static_cast<int>(result);
}

// Shared ending of both string calls: it releases the result and the class reference, so callers
// must use neither afterwards.
std::string takeString(JniMethodInfo& info, jobject result, const char* name) {
  std::string text;
  // The exception check comes first because converting the string needs JNI calls of its own;
  // after a throw the text stays empty.
  if (!JniHelper::clearException(info.env, name)) {
    text = JniHelper::jstring2string(info.env, static_cast<jstring>(result));
  }
  // The result is null when Java returned null or threw.
  if (result) info.env->DeleteLocalRef(result);
  info.env->DeleteLocalRef(info.classID);
  return text;
}

std::string callString(const char* classPath, const char* name) {
  JniMethodInfo info;
  if (!JniHelper::getStaticMethodInfo(info, classPath, name, "()Ljava/lang/String;")) return "";
  jobject result = info.env->CallStaticObjectMethod(info.classID, info.methodID);
  return takeString(info, result, name);
}

std::string callStringWithInt(const char* classPath, const char* name, int code) {
  JniMethodInfo info;
  if (!JniHelper::getStaticMethodInfo(info, classPath, name, "(I)Ljava/lang/String;")) return "";
  jobject result =
      info.env->CallStaticObjectMethod(info.classID, info.methodID, static_cast<jint>(code));
  return takeString(info, result, name);
}

}  // namespace

const char* getPathJNI() {
  return TARNWICK_ACTIVITY_CLASS_PATH;
}

void androidShowStatusBar(int code) {
  callVoidWithInt(getPathJNI(), "statusBar", code);
}

int getInternetConnection() {
  // A failed call also gives 0, so it cannot be told from having no connection.
  return callInt(getPathJNI(), "isInternetConnection");
}

std::string getAccountEmail(int code) {
  return callStringWithInt(getPathJNI(), "getAccountEmail", code);
}

std::string getAccountEmailAfterSetEmailResult() {
  return callString(getPathJNI(), "getAccountEmailAfterSetEmailResult");
}

void facebookClick(int code) {
  // The name is matched at run time, so tidying its spelling here alone would make the look-up
  // fail and the click do nothing.
  callVoidWithInt(getPathJNI(), "buttonFBONClik", code);
}

void notifyWebSiteJNI(int code) {
  callVoidWithInt(getPathJNI(), "loadWebsite", code);
}

void sendMailJNI(int code) {
  callVoidWithInt(getPathJNI(), "sendMail", code);
}

std::string getAppVersionJNI() {
  // This look-up uses the helper's fixed path, so changing the activity's class path does not move
  // it.
  return callString(kPackageHelperPath, "getVersionName");
}

std::string getAppNameJNI() {
  return callString(kPackageHelperPath, "getAppName");
}

}  // namespace tarnwick
