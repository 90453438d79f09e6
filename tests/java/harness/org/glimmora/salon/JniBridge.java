// The JNI bridge class: the share sheet and the message box the game calls, and the four
// callbacks into the game (static native methods).
package org.glimmora.salon;

public final class JniBridge {
    private JniBridge() {}

    public static void SaveImageAndroidJNI(String file) {
        CallLog.record("JniBridge", "SaveImageAndroidJNI", file);
    }

    public static void showMessageBox(String text, String title) {
        CallLog.record("JniBridge", "showMessageBox", text, title);
    }

    public static native void ScaleMyView(String text);

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();

    public static native void saveShareCallback();
}
