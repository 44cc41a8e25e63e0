package net.neoforged.fml.common;

import java.lang.annotation.*;
@Retention(RetentionPolicy.RUNTIME) @Target(ElementType.TYPE)
public @interface EventBusSubscriber {
    String modid() default "";
    Bus bus() default Bus.GAME;
    enum Bus { GAME, MOD }
}
