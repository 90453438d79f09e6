// The count of checks for the small JVM programs beside the harness (Folders, DecimalComma):
// each failed one is printed, and the closing line is the one the test runner reads.
package org.glimmora.salon;

final class Checks {
    private static int passed;
    private static int failed;

    private Checks() {}

    static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    // Prints "N passed, M failed" and ends the JVM: 0 when nothing failed.
    static void reportAndExit() {
        System.out.printf("%d passed, %d failed%n", passed, failed);
        System.exit(failed == 0 ? 0 : 1);
    }
}
