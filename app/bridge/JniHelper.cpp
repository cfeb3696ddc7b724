// JniHelper.cpp: thread attachment, class and method look-up, Java string conversion.
#include "app/bridge/JniHelper.h"

#include <atomic>
#include <string>

#include "app/bridge/Utf16.h"
#include "platform/Log.h"

namespace tarnwick {
namespace {

// Finds the JNI environment of the calling thread and resolves Java static methods through it.
// setJavaVM has to run first, since getEnv returns null until a machine pointer is stored.
// getStaticMethodInfo takes its environment from getEnv and its class from findClass, which tries
// FindClass and then the class loader kept by rememberClassLoader. The machine pointer, the loader
// and the loadClass id are atomics shared between threads, while the attached flag belongs to one
// thread.
std::atomic<JavaVM*> javaVM{nullptr};
// A global reference, written once by the first native call and read by later look-ups.
std::atomic<jobject> classLoader{nullptr};
std::atomic<jmethodID> loadClassMethod{nullptr};

// Detaches a thread that getEnv attached when that thread ends: an attached thread that exits
// without detaching keeps the virtual machine from shutting down.
struct AttachedThread {
  // Set only after getEnv's own attach succeeds, so a thread that Java created or that other code
  // attached is not detached here.
  bool attached = false;
  ~AttachedThread() {
    JavaVM* vm = javaVM.load();
    if (attached && vm) vm->DetachCurrentThread();
  }
};
// One per thread, so the destructor runs on the ending thread itself; DetachCurrentThread acts on
// its caller.
thread_local AttachedThread attachedThread;

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
  javaVM.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
  return javaVM.load();
}

JNIEnv* JniHelper::getEnv() {
  JavaVM* vm = javaVM.load();
  if (!vm) return nullptr;
  void* env = nullptr;
  jint status = vm->GetEnv(&env, JNI_VERSION_1_4);
  if (status == JNI_OK) return static_cast<JNIEnv*>(env);
  if (status != JNI_EDETACHED) {
    platform::logLine("jni: GetEnv failed with " + std::to_string(status));
    return nullptr;
  }
  if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
    platform::logLine("jni: could not attach the thread");
    return nullptr;
  }
  attachedThread.attached = true;
  return static_cast<JNIEnv*>(env);
}

void JniHelper::rememberClassLoader(JNIEnv* env, jclass anyClass) {
  // Once a loader is kept, later calls stop here and make no look-ups.
  if (!env || !anyClass || classLoader.load()) return;
  jclass classClass = env->FindClass("java/lang/Class");
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  jmethodID getLoader =
      classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;")
                 : nullptr;
  jmethodID loadClass = loaderClass ? env->GetMethodID(loaderClass, "loadClass",
                                                       "(Ljava/lang/String;)Ljava/lang/Class;")
                                    : nullptr;
  jobject loader = getLoader ? env->CallObjectMethod(anyClass, getLoader) : nullptr;
  // Clears whatever the look-ups or the call threw, so that the native entry point does not return
  // to Java with it pending.
  clearException(env, "class loader");
  // Classes of the boot class path have no loader object; FindClass serves them anyway.
  if (loader && loadClass) {
    jobject global = env->NewGlobalRef(loader);
    jobject expected = nullptr;
    // The id is stored before the loader. findClass reads them in the opposite order, so it cannot
    // see a new loader without its id.
    loadClassMethod.store(loadClass);
    // When two threads get this far together, one exchange succeeds and the other thread deletes
    // its own global reference, so a single loader is kept and none leaks.
    if (!classLoader.compare_exchange_strong(expected, global)) env->DeleteGlobalRef(global);
  }
  if (loader) env->DeleteLocalRef(loader);
  if (classClass) env->DeleteLocalRef(classClass);
  if (loaderClass) env->DeleteLocalRef(loaderClass);
}

void JniHelper::rememberClassLoaderOf(JNIEnv* env, jobject receiver) {
  if (!env || !receiver || classLoader.load()) return;
  jclass classClass = env->FindClass("java/lang/Class");
  // A static native method receives its class, which is itself an instance of java.lang.Class; for
  // any other receiver the class is fetched first.
  if (classClass && env->IsInstanceOf(receiver, classClass)) {
    rememberClassLoader(env, static_cast<jclass>(receiver));
  } else {
    jclass receiverClass = env->GetObjectClass(receiver);
    rememberClassLoader(env, receiverClass);
    env->DeleteLocalRef(receiverClass);
  }
  if (classClass) env->DeleteLocalRef(classClass);
  clearException(env, "class loader");
}

jclass JniHelper::findClass(JNIEnv* env, const char* classPath) {
  jclass found = env->FindClass(classPath);
  if (found) return found;
  // A failed FindClass leaves an exception pending, which must go before loadClass can be called
  // below.
  env->ExceptionClear();
  jobject loader = classLoader.load();
  jmethodID loadClass = loadClassMethod.load();
  if (!loader || !loadClass) return nullptr;
  // ClassLoader.loadClass takes the binary name: dots between packages.
  std::string binaryName = classPath;
  for (char& c : binaryName) {
    if (c == '/') c = '.';
  }
  jstring name = env->NewStringUTF(binaryName.c_str());
  if (!name) {
    env->ExceptionClear();
    return nullptr;
  }
  auto loaded = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
  env->DeleteLocalRef(name);
  // loadClass reports an unknown class by throwing, so the exception decides the outcome here, not
  // the returned value alone.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    if (loaded) env->DeleteLocalRef(loaded);
    return nullptr;
  }
  return loaded;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* name,
                                    const char* signature) {
  // Reset first, so that after any failure the caller finds three null fields and nothing to
  // delete.
  info = JniMethodInfo{};
  JNIEnv* env = getEnv();
  if (!env) return false;
  jclass found = findClass(env, classPath);
  if (!found) {
    platform::logLine(std::string("jni: no class ") + classPath);
    return false;
  }
  jmethodID method = env->GetStaticMethodID(found, name, signature);
  if (!method) {
    // NoSuchMethodError is pending; an older host simply lacks the method.
    env->ExceptionClear();
    env->DeleteLocalRef(found);
    platform::logLine(std::string("jni: no static method ") + classPath + "." + name + signature);
    return false;
  }
  info.env = env;
  info.classID = found;
  info.methodID = method;
  return true;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
  if (!env || !text) return "";
  jsize length = env->GetStringLength(text);
  // GetStringLength counts UTF-16 units, so a character outside the BMP takes two places here.
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return utf16ToUtf8(units);
}

jstring JniHelper::string2jstring(JNIEnv* env, const std::string& text) {
  if (!env) return nullptr;
  std::u16string units = utf8ToUtf16(text);
  // The length is passed explicitly, so a U+0000 inside the text does not end the Java string
  // early.
  return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                        static_cast<jsize>(units.size()));
}

bool JniHelper::clearException(JNIEnv* env, const char* context) {
  if (!env || !env->ExceptionCheck()) return false;
  env->ExceptionClear();
  platform::logLine(std::string("jni: Java exception in ") + context);
  return true;
}

}  // namespace tarnwick
