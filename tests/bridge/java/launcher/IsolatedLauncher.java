// IsolatedLauncher.java: loads the test host through its own class loader, as Android loads an
// application, so the host's classes are invisible to the system class loader that a thread
// attached from native code uses.
package com.brightmoor.tarnwick.testing;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

public class IsolatedLauncher {
    private static ClassLoader loader;

    public static void start(String classesDir) throws Exception {
        loader = new URLClassLoader(new URL[] {new File(classesDir).toURI().toURL()},
                                    IsolatedLauncher.class.getClassLoader());
    }

    // A host class by binary name ("com.brightmoor.tarnwick.Quorvane"), initialised.
    public static Class<?> load(String binaryName) throws ClassNotFoundException {
        return Class.forName(binaryName, true, loader);
    }
}
