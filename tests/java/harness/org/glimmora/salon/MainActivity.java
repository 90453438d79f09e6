// The main activity's static methods the game calls: language, cross-promotion, exit flow.
package org.glimmora.salon;

public final class MainActivity {
    private MainActivity() {}

    public static void call_multilang(String languageId) {
        CallLog.record("MainActivity", "call_multilang", languageId);
    }

    public static void showMore() {
        CallLog.record("MainActivity", "showMore");
    }

    public static void hideMore() {
        CallLog.record("MainActivity", "hideMore");
    }

    public static void mainScreenTrue() {
        CallLog.record("MainActivity", "mainScreenTrue");
    }

    public static void mainScreenFalse() {
        CallLog.record("MainActivity", "mainScreenFalse");
    }

    public static void getInstance() {
        CallLog.record("MainActivity", "getInstance");
    }
}
