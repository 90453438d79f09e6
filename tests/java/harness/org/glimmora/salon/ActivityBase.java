// The activity base class: the full-screen ad.
package org.glimmora.salon;

public final class ActivityBase {
    private ActivityBase() {}

    public static void showInterstitialAd() {
        CallLog.record("ActivityBase", "showInterstitialAd");
    }
}
