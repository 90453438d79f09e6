// The game in a JVM started under a decimal-comma locale (de_DE), which the JVM sets for the
// whole process from the environment: every particle file of the pack still loads, fractions
// and all. The runner makes the locale and starts the JVM under it. Properties:
// glimmora.assets (the asset folder).
package org.glimmora.salon;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.glimmora.salon.test.Probe;

public final class DecimalComma {
    private DecimalComma() {}

    public static void main(String[] args) throws Exception {
        System.loadLibrary("glimmora_probe");
        String assets = System.getProperty("glimmora.assets", "assets/");
        Path data = Files.createTempDirectory("glimmora-comma-");
        try {
            GameRenderer.nativeSetPaths(assets, data.toString(), "de");
            GameRenderer.nativeSurfaceCreated(768, 1024);
            GameRenderer.nativeRender();
            Checks.check(",".equals(Probe.decimalPoint()),
                    "the process runs under a decimal comma: '" + Probe.decimalPoint() + "'");
            List<String> files;
            try (Stream<Path> all = Files.list(Path.of(assets))) {
                files = all.map(p -> p.getFileName().toString())
                        .filter(n -> n.endsWith(".plist") && !n.equals("MultiLanguage.plist"))
                        .sorted()
                        .collect(Collectors.toList());
            }
            Checks.check(!files.isEmpty(), "the pack has particle files");
            for (String file : files) {
                double life = Probe.particleLife(file);
                Checks.check(life > 0,
                        file + " loads under the decimal comma (life " + life + ")");
            }
            GameRenderer.nativeShutdown();
        } finally {
            try (Stream<Path> left = Files.walk(data)) {
                for (Path p : (Iterable<Path>) left.sorted((a, b) -> b.compareTo(a))::iterator) {
                    Files.delete(p);
                }
            }
        }
        Checks.reportAndExit();
    }
}
