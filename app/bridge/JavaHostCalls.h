// JavaHostCalls.h: the static Java methods of the host activity and its package helper, as
// plain C++ calls.
#pragma once

#include <string>

namespace tarnwick {

// The activity class path, e.g. "com/brightmoor/tarnwick/Quorvane". Its package is a build
// setting (the CMake cache variable TARNWICK_JAVA_PACKAGE); this is the only place that knows it.
const char* getPathJNI();
// The helper class with the application facts; its path is fixed by the host.
inline constexpr const char* kPackageHelperPath = "com/brightmoor/tarnwick/util/PackageHelper";

// Each call looks the method up at the moment of the call (class path, name, signature), calls
// it and deletes the local class reference. Codes are platform::hostcode values. A host that
// lacks the class or the method, a thread without a virtual machine, or a Java exception thrown
// by the method leave nothing pending and give "" (string results), 0 (getInternetConnection)
// or nothing. String results are copied into UTF-8 before the Java string is released.
// Game thread; a call from another thread attaches that thread first.
void androidShowStatusBar(int code);               // "statusBar" (I)V
int getInternetConnection();                       // "isInternetConnection" ()I; 1 = connected
std::string getAccountEmail(int code);             // "getAccountEmail" (I)Ljava/lang/String;
std::string getAccountEmailAfterSetEmailResult();  // the address, or "NULL" when none chosen
void facebookClick(int code);                      // "buttonFBONClik" (I)V
void notifyWebSiteJNI(int code);                   // "loadWebsite" (I)V
void sendMailJNI(int code);                        // "sendMail" (I)V
std::string getAppVersionJNI();                    // PackageHelper "getVersionName"
std::string getAppNameJNI();                       // PackageHelper "getAppName"

}  // namespace tarnwick
