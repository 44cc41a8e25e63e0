package org.slf4j;

public interface Logger {
    void info(String msg);
    void info(String format, Object... args);
}
