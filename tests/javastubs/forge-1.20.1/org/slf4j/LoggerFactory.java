package org.slf4j;

public final class LoggerFactory {
    private LoggerFactory() {}
    public static Logger getLogger(Class<?> clazz) { throw null; }
    public static Logger getLogger(String name) { throw null; }
}
