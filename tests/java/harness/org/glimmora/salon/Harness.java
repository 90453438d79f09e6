// Plays the app's Java side against the real native library: loads it, creates the surface,
// steps frames, sends touches, the back key, pause and resume and the four callbacks (some
// from a second thread), and checks the calls the game makes into Java and what it saves.
// The main thread is the renderer's (frame) thread; "ui" threads stand for Android's UI thread.
//
// System properties: glimmora.library (library name), glimmora.assets (asset folder),
// glimmora.trackerId (expected tracker id), glimmora.variant: full, missing-tracker
// (Analytics lacks setTrackerWithTrackingId), throwing-tracker (it throws), no-analytics (no
// Analytics class at all) or probe (with the test-only natives of libglimmora_probe.so: also
// calls into Java from a native thread and checks the scene and the game clock).
package org.glimmora.salon;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.glimmora.salon.test.Probe;

public final class Harness {
    private static final String FRAME = "frame";
    private static final int WIDTH = 768, HEIGHT = 1024;
    // The splash's play button, in design units (origin bottom left).
    private static final float PLAY_X = 398, PLAY_Y = 177;

    private static int passed, failed;
    private static String variant;
    private static Path writable;

    private Harness() {}

    public static void main(String[] args) throws Exception {
        Thread.currentThread().setName(FRAME);
        variant = System.getProperty("glimmora.variant", "full");
        writable = Files.createTempDirectory("glimmora-jni-");
        try {
            run();
        } finally {
            deleteTree(writable);
        }
        System.out.printf("%d passed, %d failed%n", passed, failed);
        System.exit(failed == 0 ? 0 : 1);
    }

    private static void run() throws Exception {
        System.loadLibrary(System.getProperty("glimmora.library", "glimmora"));
        check(CallLog.size() == 0, "loading the library calls nothing in Java");

        GameRenderer.nativeSetPaths(System.getProperty("glimmora.assets", "assets/"),
                writable.toString(), "fr");
        GameRenderer.nativeSurfaceCreated(WIDTH, HEIGHT);
        checkLaunch(CallLog.since(0));
        check(storeValue("Ad_Gravity_Bottom").equals("true"), "launch stores Ad_Gravity_Bottom");

        int mark = CallLog.size();
        GameRenderer.nativeSurfaceCreated(WIDTH, HEIGHT);
        frames(1);
        check(find(CallLog.since(mark), "MainActivity", "call_multilang") == null,
                "a re-created surface does not launch again");

        callbacks();
        input();
        pauseAndResume();
        bannerSqueeze();
        if (probe()) nativeThread();
        relaunch();
        GameRenderer.nativeShutdown();
    }

    private static void checkLaunch(List<CallLog.Call> calls) {
        CallLog.Call tracker = find(calls, "Analytics", "setTrackerWithTrackingId");
        CallLog.Call language = find(calls, "MainActivity", "call_multilang");
        boolean trackerExists = variant.equals("full") || probe()
                || variant.equals("throwing-tracker");
        if (trackerExists) {
            check(tracker != null
                            && tracker.args().equals(List.of(System.getProperty("glimmora.trackerId"))),
                    "launch sets the tracker id: " + calls);
        } else {
            check(tracker == null, "no tracker call reaches a class without that method");
        }
        check(language != null && language.args().equals(List.of("19")),
                "launch reports language id 19 for a French device: " + calls);
        check(tracker == null || calls.indexOf(tracker) < calls.indexOf(language),
                "the tracker is set before the language is reported");
        check(find(calls, "MainActivity", "hideMore") != null, "the splash hides the promotion");
        check(calls.stream().allMatch(c -> c.thread().equals(FRAME)),
                "every launch call runs on the frame thread: " + calls);
    }

    private static void callbacks() throws Exception {
        // On the frame thread: still queued until the next frame.
        int mark = CallLog.size();
        JniBridge.isAdColonyAdAvailable();
        check(find(CallLog.since(mark), "JniBridge", "showMessageBox") == null
                        && !"true".equals(storeValue("isAdColonyAdAvailable")),
                "a callback on the frame thread waits for the next frame");
        frames(1);
        checkBox(CallLog.since(mark), "AdColony ad Available");
        check("true".equals(storeValue("isAdColonyAdAvailable")),
                "isAdColonyAdAvailable stores true");

        // From another thread: delivered on the frame thread at the next frame.
        mark = CallLog.size();
        onUiThread(JniBridge::AdColonyVideoShown);
        check(find(CallLog.since(mark), "JniBridge", "showMessageBox") == null
                        && "true".equals(storeValue("isAdColonyAdAvailable")),
                "a callback from another thread does not run there");
        frames(1);
        checkBox(CallLog.since(mark), "AdColony Video Compelte");
        check("false".equals(storeValue("isAdColonyAdAvailable")),
                "AdColonyVideoShown stores false");

        mark = CallLog.size();
        onUiThread(JniBridge::saveShareCallback);
        frames(1);
        check(CallLog.since(mark).isEmpty(), "saveShareCallback changes nothing");
    }

    private static void checkBox(List<CallLog.Call> calls, String text) {
        CallLog.Call box = find(calls, "JniBridge", "showMessageBox");
        check(box != null && box.args().equals(List.of(text, text)) && box.thread().equals(FRAME),
                "message box \"" + text + "\" shown from the frame thread: " + calls);
    }

    private static void input() throws Exception {
        // The splash's back key hands over to the exit flow.
        int mark = CallLog.size();
        GameRenderer.nativeKeyBack();
        frames(1);
        CallLog.Call exit = find(CallLog.since(mark), "MainActivity", "getInstance");
        check(exit != null && exit.thread().equals(FRAME), "back key on the splash: exit flow");

        // A touch cancelled elsewhere, then a tap on the play button, all from the UI thread,
        // in window pixels (origin top left).
        float x = PLAY_X * WIDTH / 768f, y = HEIGHT - PLAY_Y * HEIGHT / 1024f;
        onUiThread(() -> {
            GameRenderer.nativeTouchesBegin(1, 10, 10);
            GameRenderer.nativeTouchesCancel(1, 10, 10);
            GameRenderer.nativeTouchesBegin(0, x, y);
            GameRenderer.nativeTouchesMove(0, x + 1, y);
            GameRenderer.nativeTouchesEnd(0, x + 1, y);
            GameRenderer.nativeOnAccelerometer(0f, 0f, -1f, 123_000_000L);
        });
        if (probe()) check("SplashActivity".equals(Probe.runningScene()), "touches wait for a frame");
        frames(2);
        if (probe()) {
            check("Main_screen".equals(Probe.runningScene()),
                    "tapping play opens the main screen: " + Probe.runningScene());
        }
    }

    // Pause and resume from the UI thread: no game time passes in the background.
    private static void pauseAndResume() throws Exception {
        onUiThread(GameRenderer::nativeOnPause);
        frames(1);  // the pause is delivered at the start of this frame
        double paused = probe() ? Probe.gameTime() : 0;
        frames(120);
        if (probe()) check(Probe.gameTime() == paused, "no game time passes in the background");
        onUiThread(GameRenderer::nativeOnResume);
        frames(60);
        if (probe()) {
            double passed = Probe.gameTime() - paused;
            check(Math.abs(passed - 1.0) < 1e-9,
                    "after the resume each frame is 1/60 s again: " + passed + " s in 60 frames");
        }
    }

    private static void bannerSqueeze() throws Exception {
        onUiThread(() -> JniBridge.ScaleMyView("84"));
        check(Math.abs(storeNumber("Scale_Ratio") - 1.0) < 1e-6,
                "the banner report waits for the frame thread");
        frames(1);
        check(Math.abs(storeNumber("Scale_Ratio") - 0.85) < 1e-6,
                "a banner report of 84 squeezes the scene to 0.85: " + storeValue("Scale_Ratio"));
    }

    private static void nativeThread() {
        int mark = CallLog.size();
        Probe.callFromNativeThread("org/glimmora/salon/ActivityBase",
                "showInterstitialAd");
        List<CallLog.Call> calls = CallLog.since(mark);
        CallLog.Call ad = find(calls, "ActivityBase", "showInterstitialAd");
        check(ad != null && !ad.thread().equals(FRAME),
                "a native thread finds the app's classes: " + calls);
        mark = CallLog.size();
        Probe.callFromNativeThread("org/glimmora/salon/Nowhere", "x");
        Probe.callFromNativeThread("org/glimmora/salon/ActivityBase",
                "showInterstitialAd");
        check(find(CallLog.since(mark), "ActivityBase", "showInterstitialAd") != null,
                "after a missing class the next call from a native thread still arrives");
    }

    // After a shutdown the next surface launches a new game; a callback that comes before it
    // is delivered on its first frame.
    private static void relaunch() throws Exception {
        GameRenderer.nativeShutdown();
        int mark = CallLog.size();
        onUiThread(JniBridge::isAdColonyAdAvailable);
        GameRenderer.nativeSurfaceCreated(720, 1280);
        List<CallLog.Call> calls = CallLog.since(mark);
        check(find(calls, "MainActivity", "call_multilang") != null, "a new surface launches again");
        check(find(calls, "JniBridge", "showMessageBox") == null,
                "an early callback waits for the first frame");
        check(Math.abs(storeNumber("Scale_Ratio") - 1.0) < 1e-6,
                "the launch stores Scale_Ratio 1.0 again");
        frames(1);
        checkBox(CallLog.since(mark), "AdColony ad Available");
    }

    // ---- helpers ----

    private static boolean probe() {
        return variant.equals("probe");
    }

    private static void frames(int n) {
        for (int i = 0; i < n; i++) GameRenderer.nativeRender();
    }

    private static void onUiThread(Runnable r) throws InterruptedException {
        Throwable[] error = new Throwable[1];
        Thread t = new Thread(() -> {
            try {
                r.run();
            } catch (Throwable e) {
                error[0] = e;
            }
        }, "ui");
        t.start();
        t.join();
        if (error[0] != null) throw new RuntimeException(error[0]);
    }

    private static CallLog.Call find(List<CallLog.Call> calls, String cls, String method) {
        for (CallLog.Call c : calls) {
            if (c.cls().equals(cls) && c.method().equals(method)) return c;
        }
        return null;
    }

    // The stored value of a settings key as JSON text ("true", "0.85..."), or "" when absent.
    private static String storeValue(String key) throws IOException {
        Path file = writable.resolve("settings.json");
        if (!Files.exists(file)) return "";
        Matcher m = Pattern.compile("\"" + Pattern.quote(key)
                        + "\"\\s*:\\s*\\{[^}]*\"value\"\\s*:\\s*([^,}\\s]+)")
                .matcher(Files.readString(file));
        return m.find() ? m.group(1) : "";
    }

    private static double storeNumber(String key) throws IOException {
        try {
            return Double.parseDouble(storeValue(key));
        } catch (NumberFormatException e) {
            return Double.NaN;
        }
    }

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
            System.out.println("ok     " + what);
        } else {
            failed++;
            System.out.println("FAILED " + what);
        }
    }

    private static void deleteTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}
