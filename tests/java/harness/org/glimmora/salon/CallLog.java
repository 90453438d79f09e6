// Every call the game makes into the harness's Java side, with the thread it arrived on. The
// system property glimmora.throw names one "Class.method" that throws instead of returning.
package org.glimmora.salon;

import java.util.ArrayList;
import java.util.List;

public final class CallLog {
    public record Call(String thread, String cls, String method, List<String> args) {
        @Override
        public String toString() {
            return cls + "." + method + args + " on " + thread;
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    private CallLog() {}

    static void record(String cls, String method, String... args) {
        synchronized (calls) {
            calls.add(new Call(Thread.currentThread().getName(), cls, method, List.of(args)));
        }
        if ((cls + "." + method).equals(System.getProperty("glimmora.throw", ""))) {
            throw new IllegalStateException("harness: " + method + " fails on purpose");
        }
    }

    public static int size() {
        synchronized (calls) {
            return calls.size();
        }
    }

    // The calls from index `from` on.
    public static List<Call> since(int from) {
        synchronized (calls) {
            return new ArrayList<>(calls.subList(Math.min(from, calls.size()), calls.size()));
        }
    }
}
