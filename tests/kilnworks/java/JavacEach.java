// Compiles every document's Java tree on its own, in one JVM: each folder below ROOT is one
// document, and all of its .java files are one compilation against the stand-in classes.
// Compiling each tree alone keeps one tree's parse error from hiding the others' faults, and
// flow analysis runs even after an error elsewhere in the tree (-XDshould-stop.ifError=FLOW),
// so unreachable statements and missing returns are reported with the rest. Nothing is
// written: a clean tree stops after flow analysis too. Starting javac once per tree costs
// more than compiling it, so the compilations share this JVM, a few at a time.
//
// Usage: java JavacEach.java STUB_CLASSES ROOT [THREADS]
// Prints "FAIL <folder>" and the folder's errors for each tree that does not compile, then a
// summary line; exits 1 when any tree fails, 2 on wrong use.
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.stream.Stream;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticCollector;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

public class JavacEach {
    static List<Path> sources(Path dir) {
        try (Stream<Path> walk = Files.walk(dir)) {
            return walk.filter(p -> p.toString().endsWith(".java")).sorted().toList();
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    /** The errors of one tree, as javac prints them; empty when it compiles. */
    static String compile(JavaCompiler compiler, String stubs, Path tree) {
        List<Path> files = sources(tree);
        if (files.isEmpty()) return "";
        DiagnosticCollector<JavaFileObject> diagnostics = new DiagnosticCollector<>();
        try (StandardJavaFileManager fm = compiler.getStandardFileManager(diagnostics, Locale.ROOT, StandardCharsets.UTF_8)) {
            List<String> options = List.of("-proc:none", "--release", "17", "-nowarn", "-encoding", "UTF-8",
                    "-Xmaxerrs", "1000", "-implicit:none", "-cp", stubs, "-XDshould-stop.ifError=FLOW",
                    "-XDshould-stop.ifNoError=FLOW");
            compiler.getTask(null, fm, diagnostics, options, null, fm.getJavaFileObjectsFromPaths(files)).call();
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        StringBuilder out = new StringBuilder();
        for (Diagnostic<? extends JavaFileObject> d : diagnostics.getDiagnostics()) {
            if (d.getKind() != Diagnostic.Kind.ERROR) continue;
            out.append(d.getSource() == null ? "?" : d.getSource().getName()).append(':').append(d.getLineNumber())
                    .append(": error: ").append(d.getMessage(Locale.ROOT)).append('\n');
        }
        return out.toString();
    }

    public static void main(String[] args) throws Exception {
        if (args.length < 2 || args.length > 3) {
            System.err.println("usage: java JavacEach.java STUB_CLASSES ROOT [THREADS]");
            System.exit(2);
        }
        String stubs = args[0];
        List<Path> trees;
        try (Stream<Path> list = Files.list(Path.of(args[1]))) {
            trees = list.filter(Files::isDirectory).sorted().toList();
        }
        int threads = args.length == 3 ? Integer.parseInt(args[2]) : 2;
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        ExecutorService pool = Executors.newFixedThreadPool(Math.max(1, threads));
        List<Future<String>> results = new ArrayList<>();
        for (Path tree : trees) results.add(pool.submit(() -> compile(compiler, stubs, tree)));
        int failed = 0;
        for (int i = 0; i < trees.size(); i++) {
            String errors = results.get(i).get();
            if (errors.isEmpty()) continue;
            failed++;
            System.out.print("FAIL " + trees.get(i).getFileName() + "\n" + errors);
        }
        pool.shutdown();
        System.out.println(trees.size() + " trees, " + failed + " do not compile");
        System.exit(failed == 0 ? 0 : 1);
    }
}
