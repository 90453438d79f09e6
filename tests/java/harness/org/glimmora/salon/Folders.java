// The folders the Java side hands over: a null or an empty writable path saves nothing
// anywhere, the JVM's working folder least of all; a folder another copy of the game plays on
// (a lock held by another process) is not written either. Each says so in one log line, which
// the test's runner counts. Properties: glimmora.assets (the asset folder).
package org.glimmora.salon;

import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

public final class Folders {
    private Folders() {}

    public static void main(String[] args) throws Exception {
        System.loadLibrary(System.getProperty("glimmora.library", "glimmora"));
        String assets = System.getProperty("glimmora.assets", "assets/");
        Path cwd = Path.of("").toAbsolutePath();
        List<String> ours = List.of("settings.json", "glimmora.lock", "settings.json.prev");
        for (String name : ours) {
            Checks.check(!Files.exists(cwd.resolve(name)),
                    "the working folder starts without " + name);
        }

        for (String writable : new String[] {null, ""}) {
            playAndSave(assets, writable);
            for (String name : ours) {
                Checks.check(!Files.exists(cwd.resolve(name)),
                        (writable == null ? "a null" : "an empty")
                                + " writable path writes no " + name + " in the working folder");
            }
        }

        // Another copy holds the folder: this one plays but writes nothing there.
        Path taken = Files.createTempDirectory("glimmora-taken-");
        Process holder = new ProcessBuilder("flock", "-n", taken.resolve("glimmora.lock").toString(),
                "-c", "echo held; exec sleep 120").start();
        try (BufferedReader out = new BufferedReader(new InputStreamReader(holder.getInputStream()))) {
            Checks.check("held".equals(out.readLine()), "another process holds the folder's lock");
            playAndSave(assets, taken.toString());
            Checks.check(!Files.exists(taken.resolve("settings.json")),
                    "a folder another copy plays on gets no settings.json from this one");
        } finally {
            holder.destroy();
            holder.waitFor();
            try (var files = Files.list(taken)) {
                for (Path p : (Iterable<Path>) files::iterator) Files.delete(p);
            }
            Files.delete(taken);
        }

        Checks.reportAndExit();
    }

    // Launches, lets the banner report change a stored value (a save), and shuts down.
    private static void playAndSave(String assets, String writable) {
        GameRenderer.nativeSetPaths(assets, writable, "fr");
        GameRenderer.nativeSurfaceCreated(768, 1024);
        GameRenderer.nativeRender();
        JniBridge.ScaleMyView("84");
        for (int i = 0; i < 3; i++) GameRenderer.nativeRender();
        GameRenderer.nativeShutdown();
    }
}
