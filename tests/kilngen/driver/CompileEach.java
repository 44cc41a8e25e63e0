// Compiles project trees one at a time in this one JVM, each in a compiler run of its own, so a
// parse error in one tree hides nothing of another and hundreds of trees cost one JVM start.
// Flow analysis runs even after an error elsewhere in a tree (-XDshould-stop.ifError=FLOW):
// by default javac stops before it, which hides unreachable code and missing returns. A tree
// that compiles stops after flow analysis too: class files are not wanted.
//
//   java CompileEach.java CLASSPATH TREES_FILE [THREADS]
//
// TREES_FILE holds one folder per line; every .java file below it belongs to that tree. Each
// failing tree prints its errors as javac does ("file:line: error: text", the source line and a
// caret) and "FAILED <folder>"; the exit status is 1 when any tree failed.
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticCollector;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

public class CompileEach {
    private static final JavaCompiler COMPILER = ToolProvider.getSystemJavaCompiler();
    // One file manager per thread: it caches the class path's packages between trees, and it
    // is not made for sharing between threads.
    private static final ThreadLocal<StandardJavaFileManager> FILES = ThreadLocal.withInitial(
            () -> COMPILER.getStandardFileManager(null, Locale.ROOT, StandardCharsets.UTF_8));

    public static void main(String[] args) throws Exception {
        if (args.length < 2) {
            System.err.println("usage: java CompileEach.java CLASSPATH TREES_FILE [THREADS]");
            System.exit(2);
        }
        String classpath = args[0];
        List<Path> trees = Files.readAllLines(Path.of(args[1])).stream()
                .filter(l -> !l.isBlank()).map(Path::of).collect(Collectors.toList());
        int threads = args.length > 2 ? Integer.parseInt(args[2]) : 2;
        Path scratch = Files.createTempDirectory("compile-each");
        ExecutorService pool = Executors.newFixedThreadPool(threads);
        List<Future<String>> results = new ArrayList<>();
        for (Path tree : trees) results.add(pool.submit(() -> compile(tree, classpath, scratch)));
        int failed = 0;
        for (int i = 0; i < trees.size(); i++) {
            String report = results.get(i).get();
            if (report.isEmpty()) continue;
            failed++;
            System.out.print(report);
            System.out.println("FAILED " + trees.get(i));
        }
        pool.shutdown();
        System.out.println(trees.size() + " trees compiled one by one, " + failed + " with errors");
        System.exit(failed == 0 ? 0 : 1);
    }

    // The errors of one tree as javac prints them; empty when it compiles.
    static String compile(Path tree, String classpath, Path scratch) throws IOException {
        if (!Files.isDirectory(tree)) return "no such folder: " + tree + "\n";
        List<Path> sources;
        try (Stream<Path> walk = Files.walk(tree)) {
            sources = walk.filter(p -> p.toString().endsWith(".java")).sorted().collect(Collectors.toList());
        }
        if (sources.isEmpty()) return "";
        StandardJavaFileManager files = FILES.get();
        Path out = Files.createTempDirectory(scratch, "classes");
        List<String> options = List.of("--release", "17", "-proc:none", "-nowarn", "-encoding", "UTF-8",
                "-Xmaxerrs", "100", "-cp", classpath, "-d", out.toString(),
                "-XDshould-stop.ifError=FLOW", "-XDshould-stop.ifNoError=FLOW");
        DiagnosticCollector<JavaFileObject> diagnostics = new DiagnosticCollector<>();
        Iterable<? extends JavaFileObject> units = files.getJavaFileObjectsFromPaths(sources);
        boolean ok = COMPILER.getTask(null, files, diagnostics, options, null, units).call();
        StringBuilder report = new StringBuilder();
        for (Diagnostic<? extends JavaFileObject> d : diagnostics.getDiagnostics()) {
            if (d.getKind() != Diagnostic.Kind.ERROR) continue;
            report.append(d.getSource() == null ? "" : d.getSource().getName() + ":" + d.getLineNumber() + ": ")
                    .append("error: ").append(d.getMessage(Locale.ROOT)).append('\n');
            String line = sourceLine(d);
            if (line != null) {
                report.append(line).append('\n');
                report.append(" ".repeat((int) Math.max(0, d.getColumnNumber() - 1))).append("^\n");
            }
        }
        if (!ok && report.length() == 0) report.append("javac failed without an error message\n");
        return report.toString();
    }

    static String sourceLine(Diagnostic<? extends JavaFileObject> d) {
        if (d.getSource() == null || d.getLineNumber() < 1) return null;
        try {
            String[] lines = d.getSource().getCharContent(true).toString().split("\n", -1);
            return d.getLineNumber() <= lines.length ? lines[(int) d.getLineNumber() - 1] : null;
        } catch (IOException e) {
            return null;
        }
    }
}
