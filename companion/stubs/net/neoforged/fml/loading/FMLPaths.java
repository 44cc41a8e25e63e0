package net.neoforged.fml.loading;
import java.nio.file.Path;
public enum FMLPaths {
    CONFIGDIR;
    public Path get() { throw new UnsupportedOperationException("stub"); }
}
