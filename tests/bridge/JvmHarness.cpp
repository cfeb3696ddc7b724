// JvmHarness.cpp: creating the virtual machine and calling the Java test host.
#include "tests/bridge/JvmHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <sstream>

#ifndef TARNWICK_TEST_CLASSES
#error \
    "the build defines TARNWICK_TEST_CLASSES (the compiled test host) and TARNWICK_BRIDGE_LIB_DIR"
#endif

namespace tarnwick::testing {
namespace {

// Creates the process's virtual machine and works its static Java methods and fields by name.
// Everything goes through jvmEnv: its first call runs createVm, and later calls find or attach the
// calling thread's environment. The call and field helpers get their class from javaClass, which
// caches global references, look the member up by its signature, use it, and turn a Java exception
// into a test failure. createVm is the only writer of the error text, so jvmError is meaningful
// after jvmEnv has run.
JavaVM* vm = nullptr;
// Text here does not by itself mean that there is no machine: when the launcher or the host fails
// to start, vm stays set and jvmEnv still returns an environment.
std::string error;
// Used only in builds with isolated host classes; the attribute keeps other builds from warning
// about it.
[[maybe_unused]] constexpr const char* kLauncher =
    "com/brightmoor/tarnwick/testing/IsolatedLauncher";

// A host class: through FindClass, or, for a host behind its own class loader, through the
// launcher (FindClass on this thread only sees the system class loader).
jclass findHostClass(JNIEnv* env, const char* path) {
  jclass found = env->FindClass(path);
#ifdef TARNWICK_ISOLATED_HOST_CLASSES
  if (found) return found;
  // A failed FindClass leaves an exception pending, and the lookups that follow may not be made
  // until it is cleared.
  env->ExceptionClear();
  jclass launcher = env->FindClass(kLauncher);
  jmethodID load =
      launcher ? env->GetStaticMethodID(launcher, "load", "(Ljava/lang/String;)Ljava/lang/Class;")
               : nullptr;
  // FindClass takes slashes, but a class loader expects the binary name with dots: "com/a/B"
  // becomes "com.a.B".
  std::string binaryName = path;
  for (char& c : binaryName) {
    if (c == '/') c = '.';
  }
  jstring name = env->NewStringUTF(binaryName.c_str());
  if (load) found = static_cast<jclass>(env->CallStaticObjectMethod(launcher, load, name));
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    found = nullptr;
  }
  env->DeleteLocalRef(name);
  if (launcher) env->DeleteLocalRef(launcher);
#endif
  // Without isolated classes, a failed lookup returns null with its exception still pending, and
  // the caller has to clear it.
  return found;
}

void createVm() {
  // The options hold bare pointers into these two strings, so both must live until
  // JNI_CreateJavaVM has returned.
  std::string classPath = std::string("-Djava.class.path=") + TARNWICK_TEST_CLASSES;
  std::string libraryPath = std::string("-Djava.library.path=") + TARNWICK_BRIDGE_LIB_DIR;
  JavaVMOption options[] = {
      {const_cast<char*>(classPath.c_str()), nullptr},
      {const_cast<char*>(libraryPath.c_str()), nullptr},
      {const_cast<char*>("-Xcheck:jni"), nullptr},
      {const_cast<char*>("-Xss2m"), nullptr},
  };
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = sizeof options / sizeof options[0];
  args.options = options;
  // An option the machine does not know makes creation fail instead of being skipped silently.
  args.ignoreUnrecognized = JNI_FALSE;
  JNIEnv* env = nullptr;
  // On success this thread is already attached, so env can be used straight away.
  jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
  if (status != JNI_OK) {
    // A null vm is what makes jvmEnv return null on this and every later call.
    vm = nullptr;
    error = "JNI_CreateJavaVM failed with " + std::to_string(status);
    return;
  }
#ifdef TARNWICK_ISOLATED_HOST_CLASSES
  // The class path holds only the launcher; it puts the host behind its own class loader.
  jclass launcher = env->FindClass(kLauncher);
  jmethodID start =
      launcher ? env->GetStaticMethodID(launcher, "start", "(Ljava/lang/String;)V") : nullptr;
  jstring dir = env->NewStringUTF(TARNWICK_ISOLATED_HOST_CLASSES);
  // The launcher must have started before findHostClass asks it to load the host.
  if (start) env->CallStaticVoidMethod(launcher, start, dir);
  env->DeleteLocalRef(dir);
  if (launcher) env->DeleteLocalRef(launcher);
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    error = "the launcher could not start";
    return;
  }
#endif
  // Initialising the activity class runs its System.loadLibrary, and so JNI_OnLoad.
  jclass host = findHostClass(env, TARNWICK_ACTIVITY_CLASS_PATH);
  // Looking up a static method initialises the class if that has not happened yet. The call itself
  // also empties the host's record; its text is not needed.
  jmethodID take =
      host ? env->GetStaticMethodID(host, "takeCalls", "()Ljava/lang/String;") : nullptr;
  jobject ignored = take ? env->CallStaticObjectMethod(host, take) : nullptr;
  // One check covers all three steps, because a failed step leaves its exception pending and the
  // later steps are skipped.
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    error = "the test host could not be initialised";
  }
  if (ignored) env->DeleteLocalRef(ignored);
  if (host) env->DeleteLocalRef(host);
}

// Prints and clears the exception, then adds a non-fatal failure. The caller carries on after it,
// so callers still have to handle a null result themselves.
void failOnException(JNIEnv* env, const std::string& what) {
  if (!env->ExceptionCheck()) return;
  env->ExceptionDescribe();
  env->ExceptionClear();
  ADD_FAILURE() << "Java exception in " << what;
}

jmethodID staticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  jmethodID method = env->GetStaticMethodID(cls, name, signature);
  // The message joins name and signature, as in "takeCalls()Ljava/lang/String;", which shows
  // exactly which lookup failed.
  failOnException(env, std::string(name) + signature);
  return method;
}

}  // namespace

JNIEnv* jvmEnv() {
  static std::once_flag once;
  // Threads that arrive during creation wait here until it has finished, so none of them sees a
  // half-built machine.
  std::call_once(once, createVm);
  if (!vm) return nullptr;
  void* env = nullptr;
  // GetEnv fails on a thread the machine does not know, and that thread is then attached. The
  // pointer is valid only on the thread that asked for it, so it must not be handed to another.
  if (vm->GetEnv(&env, JNI_VERSION_1_8) != JNI_OK &&
      vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
    return nullptr;
  }
  return static_cast<JNIEnv*>(env);
}

const std::string& jvmError() {
  return error;
}

jclass javaClass(const char* path) {
  // Only classes that were found are stored, so a missing class is looked up again on the next
  // call. The key is a copy of the path, so the caller's pointer need not stay alive.
  static std::map<std::string, jclass> classes;
  if (auto found = classes.find(path); found != classes.end()) return found->second;
  JNIEnv* env = jvmEnv();
  jclass local = findHostClass(env, path);
  failOnException(env, path);
  if (!local) return nullptr;
  // A local reference belongs to one thread and one native frame; the global one stays valid
  // across tests and threads.
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  classes[path] = global;
  return global;
}

std::string callStaticString(const char* classPath, const char* name) {
  JNIEnv* env = jvmEnv();
  jclass cls = javaClass(classPath);
  jmethodID method = cls ? staticMethod(env, cls, name, "()Ljava/lang/String;") : nullptr;
  // The two marker texts keep a missing method and a null result apart from a genuine empty
  // string, which comes back as "".
  if (!method) return "<no method>";
  auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, method));
  failOnException(env, name);
  if (!text) return "<null>";
  // Standard UTF-8 through the JDK's own encoder, independent of the bridge's conversion.
  jclass stringClass = env->FindClass("java/lang/String");
  jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
  jstring charset = env->NewStringUTF("UTF-8");
  auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
  failOnException(env, "String.getBytes");
  // The size comes from the array and not from a terminator, so NUL characters inside the text
  // survive.
  std::string out(static_cast<std::size_t>(env->GetArrayLength(bytes)), '\0');
  env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()),
                          reinterpret_cast<jbyte*>(out.data()));
  // A natively attached thread has no Java caller whose return would free local references, so
  // they would pile up if they were not deleted here.
  env->DeleteLocalRef(bytes);
  env->DeleteLocalRef(charset);
  env->DeleteLocalRef(stringClass);
  env->DeleteLocalRef(text);
  return out;
}

void callStaticVoid(const char* classPath, const char* name) {
  JNIEnv* env = jvmEnv();
  jclass cls = javaClass(classPath);
  jmethodID method = cls ? staticMethod(env, cls, name, "()V") : nullptr;
  if (!method) return;
  env->CallStaticVoidMethod(cls, method);
  failOnException(env, name);
}

void callStaticVoidII(const char* classPath, const char* name, int a, int b) {
  JNIEnv* env = jvmEnv();
  jclass cls = javaClass(classPath);
  jmethodID method = cls ? staticMethod(env, cls, name, "(II)V") : nullptr;
  if (!method) return;
  // These arguments pass through C varargs, where nothing converts them, so they must already have
  // the jint type that "(II)V" promises.
  env->CallStaticVoidMethod(cls, method, static_cast<jint>(a), static_cast<jint>(b));
  failOnException(env, name);
}

bool callStaticBoolean(const char* classPath, const char* name) {
  JNIEnv* env = jvmEnv();
  jclass cls = javaClass(classPath);
  jmethodID method = cls ? staticMethod(env, cls, name, "()Z") : nullptr;
  // False stands both for a missing method and for a Java false; only the reported failure tells
  // them apart.
  if (!method) return false;
  jboolean result = env->CallStaticBooleanMethod(cls, method);
  failOnException(env, name);
  return result == JNI_TRUE;
}

void setStaticInt(const char* classPath, const char* field, int value) {
  JNIEnv* env = jvmEnv();
  jclass cls = javaClass(classPath);
  jfieldID id = env->GetStaticFieldID(cls, field, "I");
  failOnException(env, field);
  // A missing field has already been reported as a failure, and the write is then skipped.
  if (id) env->SetStaticIntField(cls, id, value);
}

void setStaticStringCodePoints(const char* classPath, const char* field,
                               const std::vector<int>& codePoints) {
  JNIEnv* env = jvmEnv();
  jclass cls = javaClass(classPath);
  jfieldID id = env->GetStaticFieldID(cls, field, "Ljava/lang/String;");
  failOnException(env, field);
  if (!id) return;
  jclass stringClass = env->FindClass("java/lang/String");
  // This is String(int[] codePoints, int offset, int count). Java does the UTF-16 encoding: the
  // single element 0x1F3B2 becomes the two chars D83C DFB2.
  jmethodID init = env->GetMethodID(stringClass, "<init>", "([III)V");
  jintArray points = env->NewIntArray(static_cast<jsize>(codePoints.size()));
  // SetIntArrayRegion reads jint elements, so the ints are copied into a vector of that type
  // first.
  std::vector<jint> values(codePoints.begin(), codePoints.end());
  env->SetIntArrayRegion(points, 0, static_cast<jsize>(values.size()), values.data());
  jobject text = env->NewObject(stringClass, init, points, 0, static_cast<jint>(values.size()));
  failOnException(env, "new String(int[])");
  env->SetStaticObjectField(cls, id, text);
  env->DeleteLocalRef(text);
  env->DeleteLocalRef(points);
  env->DeleteLocalRef(stringClass);
}

void setStaticStringNull(const char* classPath, const char* field) {
  JNIEnv* env = jvmEnv();
  jclass cls = javaClass(classPath);
  jfieldID id = env->GetStaticFieldID(cls, field, "Ljava/lang/String;");
  failOnException(env, field);
  // Stores a null reference, which is different from the empty string that
  // setStaticStringCodePoints makes from an empty list.
  if (id) env->SetStaticObjectField(cls, id, nullptr);
}

std::vector<std::string> takeHostCalls() {
  std::string all = callStaticString(TARNWICK_ACTIVITY_CLASS_PATH, "takeCalls");
  std::vector<std::string> calls;
  std::istringstream lines(all);
  // An empty record gives no entries, and a final newline adds none: "statusBar 11\nsendMail 13\n"
  // gives two.
  for (std::string line; std::getline(lines, line);) calls.push_back(line);
  return calls;
}

}  // namespace tarnwick::testing
