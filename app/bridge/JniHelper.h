// JniHelper.h: the bridge's hold on the Java virtual machine: the JNI environment of the calling
// thread, static method look-up by class path, and string conversion both ways.
#pragma once

#include <jni.h>

#include <string>

namespace tarnwick {

// A static method found by class path, name and signature. `classID` is a local reference the
// caller deletes after the call (env->DeleteLocalRef); `env` belongs to the thread that asked.
struct JniMethodInfo {
  JNIEnv* env = nullptr;
  jclass classID = nullptr;
  jmethodID methodID = nullptr;
};

// Static members only. The virtual machine is handed over once, from JNI_OnLoad; everything else
// may be called on any thread, though the game calls Java only from its game thread.
class JniHelper {
 public:
  static void setJavaVM(JavaVM* vm);
  static JavaVM* getJavaVM();

  // The environment of the calling thread, attaching the thread to the virtual machine when it
  // is not yet attached (it is detached again when the thread ends). Null without a virtual
  // machine or when attaching fails.
  static JNIEnv* getEnv();

  // Keeps the class loader of `anyClass` (a global reference) for look-ups on threads that the
  // virtual machine does not know the application's classes on: a native thread attached here
  // sees only the system class loader, whereas Android loads the activity through its own.
  // Called by every native entry point of the host's classes; only the first one counts.
  static void rememberClassLoader(JNIEnv* env, jclass anyClass);
  // The same for the receiver of a native method: the object of an instance method, or the
  // class itself for a static one.
  static void rememberClassLoaderOf(JNIEnv* env, jobject receiver);

  // Looks the class up by path ("com/brightmoor/tarnwick/util/PackageHelper") and its static
  // method by name and JNI signature. On failure returns false, leaves no Java exception pending
  // and no local reference behind, and writes one line to the platform log.
  static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* name,
                                  const char* signature);

  // A Java string as UTF-8 (null gives ""). Reads the UTF-16 units, not JNI's modified UTF-8,
  // so characters outside the BMP come out as proper four-byte sequences.
  static std::string jstring2string(JNIEnv* env, jstring text);
  // A new local Java string from UTF-8 text (null when the virtual machine is out of memory;
  // the OutOfMemoryError is then pending, as JNI leaves it).
  static jstring string2jstring(JNIEnv* env, const std::string& text);

  // Clears a pending Java exception, logging it with `context`; returns whether there was one.
  static bool clearException(JNIEnv* env, const char* context);

 private:
  static jclass findClass(JNIEnv* env, const char* classPath);
};

}  // namespace tarnwick
