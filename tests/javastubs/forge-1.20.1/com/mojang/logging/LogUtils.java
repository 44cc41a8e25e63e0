package com.mojang.logging;

public class LogUtils {
    public static org.slf4j.Logger getLogger() { throw null; }
}
