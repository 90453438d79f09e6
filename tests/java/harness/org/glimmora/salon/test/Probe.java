// Test-only natives of the probe library (libglimmora_probe.so): a call into Java from a
// thread that native code started, and read-outs of the scene and the game clock.
package org.glimmora.salon.test;

public final class Probe {
    private Probe() {}

    public static native void callFromNativeThread(String cls, String method);

    // The layer class of the running scene ("SplashActivity"), or null before the launch.
    public static native String runningScene();

    // Seconds of game time.
    public static native double gameTime();
}
