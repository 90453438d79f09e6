// The analytics class with both of its methods.
package org.glimmora.salon;

public final class Analytics {
    private Analytics() {}

    public static void setTrackerWithTrackingId(String id) {
        CallLog.record("Analytics", "setTrackerWithTrackingId", id);
    }

    public static void sendScreen(String name) {
        CallLog.record("Analytics", "sendScreen", name);
    }
}
