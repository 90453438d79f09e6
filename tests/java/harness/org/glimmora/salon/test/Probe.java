// Test-only natives of the probe library (libglimmora_probe.so): a call into Java from a
// thread that native code started, and read-outs of the scene, the game clock, the C locale
// and particle files.
package org.glimmora.salon.test;

public final class Probe {
    private Probe() {}

    public static native void callFromNativeThread(String cls, String method);

    // The layer class of the running scene ("SplashActivity"), or null before the launch.
    public static native String runningScene();

    // Seconds of game time.
    public static native double gameTime();

    // The decimal point of the process's C locale ("," under de_DE).
    public static native String decimalPoint();

    // The life in seconds of a particle emitter file of the asset folder; -1 when it does not
    // load.
    public static native double particleLife(String file);
}
