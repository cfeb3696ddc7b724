// JniEntryPoints.cpp: the native methods the Java side calls: library load, the renderer's
// start, frames, lifecycle, surface size and input, and the activity's account and language.
#include <jni.h>

#include "app/bridge/HostedGame.h"
#include "app/bridge/JniHelper.h"
#include "scene/NotificationCenter.h"
#include "state/LanguageManager.h"

// The JNI names carry the Java class paths, which are build settings: the build defines
// TARNWICK_JNI_ACTIVITY (e.g. Java_com_brightmoor_tarnwick_Quorvane) and TARNWICK_JNI_RENDERER
// as the mangled "Java_" prefixes of the activity and of the 2D layer's renderer class.
#if !defined(TARNWICK_JNI_ACTIVITY) || !defined(TARNWICK_JNI_RENDERER)
#error "the build defines TARNWICK_JNI_ACTIVITY and TARNWICK_JNI_RENDERER"
#endif
#define TARNWICK_JNI_JOIN2(prefix, name) prefix##_##name
#define TARNWICK_JNI_JOIN(prefix, name) TARNWICK_JNI_JOIN2(prefix, name)
#define ACTIVITY_NATIVE(name) TARNWICK_JNI_JOIN(TARNWICK_JNI_ACTIVITY, name)
#define RENDERER_NATIVE(name) TARNWICK_JNI_JOIN(TARNWICK_JNI_RENDERER, name)

using tarnwick::HostedGame;
using tarnwick::JniHelper;

// Declared static or not on the Java side alike: the second argument is the class or the object.
extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JniHelper::setJavaVM(vm);
  return JNI_VERSION_1_4;
}

// The renderer thread's first call. Like the activity's natives it brings the class loader that
// knows the host's classes, which a thread attached from native code would not see.
JNIEXPORT void JNICALL RENDERER_NATIVE(nativeInit)(JNIEnv* env, jobject self, jint width,
                                                   jint height) {
  JniHelper::rememberClassLoaderOf(env, self);
  HostedGame::startRenderer(width, height);
}

JNIEXPORT void JNICALL RENDERER_NATIVE(nativeRender)(JNIEnv*, jobject) {
  HostedGame::drawFrame();
}

JNIEXPORT void JNICALL RENDERER_NATIVE(nativeOnPause)(JNIEnv*, jobject) {
  HostedGame::enterBackground();
}

JNIEXPORT void JNICALL RENDERER_NATIVE(nativeOnResume)(JNIEnv*, jobject) {
  HostedGame::enterForeground();
}

JNIEXPORT void JNICALL RENDERER_NATIVE(orientChanged)(JNIEnv*, jobject, jint width, jint height) {
  HostedGame::surfaceSizeChanged(width, height);
}

JNIEXPORT void JNICALL RENDERER_NATIVE(nativeTouchesBegin)(JNIEnv*, jobject, jint id, jfloat x,
                                                           jfloat y) {
  HostedGame::touchBegan(id, x, y);
}

JNIEXPORT void JNICALL RENDERER_NATIVE(nativeTouchesMove)(JNIEnv*, jobject, jint id, jfloat x,
                                                          jfloat y) {
  HostedGame::touchMoved(id, x, y);
}

JNIEXPORT void JNICALL RENDERER_NATIVE(nativeTouchesEnd)(JNIEnv*, jobject, jint id, jfloat x,
                                                         jfloat y) {
  HostedGame::touchEnded(id, x, y);
}

JNIEXPORT void JNICALL RENDERER_NATIVE(nativeTouchesCancel)(JNIEnv*, jobject, jint id, jfloat x,
                                                            jfloat y) {
  HostedGame::touchCancelled(id, x, y);
}

// The back key; true when the game handled it (the host then does not close the activity).
JNIEXPORT jboolean JNICALL RENDERER_NATIVE(nativeKeyBack)(JNIEnv*, jobject) {
  return HostedGame::backKey() ? JNI_TRUE : JNI_FALSE;
}

// The player chose an account. Java calls this on its user-interface thread; the notification
// center queues a post from any thread but the game thread, so observers always run there.
JNIEXPORT void JNICALL ACTIVITY_NATIVE(emailAccountSetted)(JNIEnv* env, jobject self) {
  JniHelper::rememberClassLoaderOf(env, self);
  scene::NotificationCenter::getInstance()->postNotification("email_setted");
}

// The code of the last text lookup, "" before the first. LanguageManager is game-thread state
// without a lock, so the host asks on its renderer thread (GLSurfaceView.queueEvent) like every
// other call into the game; only emailAccountSetted may come from any thread.
JNIEXPORT jstring JNICALL ACTIVITY_NATIVE(getGameLanguage)(JNIEnv* env, jobject self) {
  JniHelper::rememberClassLoaderOf(env, self);
  return JniHelper::string2jstring(env, tarnwick::LanguageManager::getCurrentLang());
}

}  // extern "C"
