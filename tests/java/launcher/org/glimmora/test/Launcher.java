// Starts the harness from a class loader of its own, as Android loads an app's classes: they
// are not on the system class path, so native code that looks them up through the system
// class loader fails here as it would on a device.
// Usage: Launcher DIR[:DIR...] MAINCLASS [ARGS...]
package org.glimmora.test;

import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

public final class Launcher {
    private Launcher() {}

    public static void main(String[] args) throws Exception {
        List<URL> urls = new ArrayList<>();
        for (String dir : args[0].split(File.pathSeparator)) {
            if (!dir.isEmpty()) urls.add(new File(dir).toURI().toURL());
        }
        ClassLoader app = new URLClassLoader(urls.toArray(new URL[0]),
                ClassLoader.getPlatformClassLoader());
        Method main = app.loadClass(args[1]).getMethod("main", String[].class);
        main.invoke(null, (Object) Arrays.copyOfRange(args, 2, args.length));
    }
}
