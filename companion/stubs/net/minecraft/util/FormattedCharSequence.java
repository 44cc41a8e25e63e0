package net.minecraft.util;
public interface FormattedCharSequence {}
