package net.minecraft.client.animation;

import java.util.List;
import java.util.Map;

public record AnimationDefinition(float lengthInSeconds, boolean looping, Map<String, List<AnimationChannel>> boneAnimations) {
    public static class Builder {
        private Builder() {}
        public static AnimationDefinition.Builder withLength(float lengthInSeconds) { throw null; }
        public AnimationDefinition.Builder looping() { throw null; }
        public AnimationDefinition.Builder addAnimation(String bone, AnimationChannel animationChannel) { throw null; }
        public AnimationDefinition build() { throw null; }
    }
}
