// PackageHelper.java: the test host's application facts.
package com.brightmoor.tarnwick.util;

public class PackageHelper {
    public static volatile String versionName = "1.0";
    public static volatile String appName = "Tarnwick";

    public static String getVersionName() { return versionName; }
    public static String getAppName() { return appName; }
}
