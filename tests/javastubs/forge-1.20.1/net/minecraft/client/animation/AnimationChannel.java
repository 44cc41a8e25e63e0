package net.minecraft.client.animation;

import org.joml.Vector3f;

public record AnimationChannel(AnimationChannel.Target target, Keyframe... keyframes) {
    public interface Target {
        void apply(net.minecraft.client.model.geom.ModelPart part, Vector3f value);
    }

    public static class Targets {
        public static final AnimationChannel.Target POSITION = null;
        public static final AnimationChannel.Target ROTATION = null;
        public static final AnimationChannel.Target SCALE = null;
    }

    public interface Interpolation {
        Vector3f apply(Vector3f destination, float alpha, Keyframe[] keyframes, int currentIndex, int nextIndex, float scale);
    }

    public static class Interpolations {
        public static final AnimationChannel.Interpolation LINEAR = null;
        public static final AnimationChannel.Interpolation CATMULLROM = null;
    }
}
