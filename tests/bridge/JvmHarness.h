// JvmHarness.h: one Java virtual machine per test process, with the test host's classes on its
// class path and the bridge library on its library path, plus small JNI call helpers.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace tarnwick::testing {

// The environment of the calling thread; the first call creates the virtual machine (with
// -Xcheck:jni, so a JNI call made with an exception pending ends the process) and initialises
// the host classes, which loads libtarnwick.so through System.loadLibrary. Null, with the reason
// in jvmError(), when the machine cannot be created.
JNIEnv* jvmEnv();
const std::string& jvmError();

// The class at `path` (a global reference, kept for the process); fails the test when missing.
jclass javaClass(const char* path);

// Static calls by class path, name and signature, for the test side of the host. Each clears
// and reports a Java exception as a test failure.
std::string callStaticString(const char* classPath, const char* name);
void callStaticVoid(const char* classPath, const char* name);
void callStaticVoidII(const char* classPath, const char* name, int a, int b);
bool callStaticBoolean(const char* classPath, const char* name);
void setStaticInt(const char* classPath, const char* field, int value);
// Sets a static String field to the text made of these code points (built on the Java side, so
// the test's own conversion is not what is checked).
void setStaticStringCodePoints(const char* classPath, const char* field,
                               const std::vector<int>& codePoints);
void setStaticStringNull(const char* classPath, const char* field);

// The calls the Java host recorded since the last take, one a line.
std::vector<std::string> takeHostCalls();

}  // namespace tarnwick::testing
