// Test-only natives of the probe library: a call into Java made from a thread that native
// code started (attached to the VM on demand).
package org.glimmora.salon.test;

public final class Probe {
    private Probe() {}

    public static native void callFromNativeThread(String cls, String method);
}
