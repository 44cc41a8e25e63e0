package org.slf4j;

public final class LoggerFactory {
    public static Logger getLogger(String name) { throw null; }
    public static Logger getLogger(Class<?> c) { throw null; }
}
