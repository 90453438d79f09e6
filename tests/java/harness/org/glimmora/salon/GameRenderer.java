// The renderer's entry points into the game, as an Android GLSurfaceView renderer calls them.
package org.glimmora.salon;

public final class GameRenderer {
    private GameRenderer() {}

    public static native void nativeSetPaths(String assets, String writable, String languageCode);

    public static native void nativeSurfaceCreated(int width, int height);

    public static native void nativeRender();

    public static native void nativeShutdown();

    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int id, float x, float y);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int id, float x, float y);

    public static native void nativeKeyBack();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    public static native void nativeOnAccelerometer(float x, float y, float z, long timestampNanos);
}
