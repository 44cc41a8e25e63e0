// Parses every .java file below the given folders with the JDK's own compiler front end
// (syntax only: no symbols are resolved, so the game's classes are not needed) and fails
// on the first file with a syntax error. Used by the generator's tests.
import com.sun.source.util.JavacTask;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticCollector;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

public class JavaParseCheck {
    public static void main(String[] args) throws IOException {
        List<Path> files = new ArrayList<>();
        for (String dir : args) {
            try (Stream<Path> walk = Files.walk(Path.of(dir))) {
                walk.filter(p -> p.toString().endsWith(".java")).sorted().forEach(files::add);
            }
        }
        if (files.isEmpty()) {
            System.err.println("no .java files below " + String.join(" ", args));
            System.exit(2);
        }
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        DiagnosticCollector<JavaFileObject> diagnostics = new DiagnosticCollector<>();
        StandardJavaFileManager fm = compiler.getStandardFileManager(diagnostics, null, StandardCharsets.UTF_8);
        JavacTask task = (JavacTask) compiler.getTask(null, fm, diagnostics, List.of("-proc:none", "--release", "17"),
                null, fm.getJavaFileObjectsFromPaths(files));
        task.parse();
        int errors = 0;
        for (Diagnostic<? extends JavaFileObject> d : diagnostics.getDiagnostics()) {
            if (d.getKind() != Diagnostic.Kind.ERROR) continue;
            errors++;
            System.err.println((d.getSource() == null ? "?" : d.getSource().getName()) + ":" + d.getLineNumber() + ": "
                    + d.getMessage(null));
        }
        System.out.println("parsed " + files.size() + " files, " + errors + " syntax errors");
        System.exit(errors == 0 ? 0 : 1);
    }
}
