// An analytics class that lacks setTrackerWithTrackingId: the game must skip that call.
package org.glimmora.salon;

public final class Analytics {
    private Analytics() {}

    public static void sendScreen(String name) {
        CallLog.record("Analytics", "sendScreen", name);
    }
}
