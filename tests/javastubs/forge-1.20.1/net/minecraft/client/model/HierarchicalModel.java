package net.minecraft.client.model;

import com.mojang.blaze3d.vertex.PoseStack;
import com.mojang.blaze3d.vertex.VertexConsumer;
import net.minecraft.client.animation.AnimationDefinition;
import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.world.entity.AnimationState;
import net.minecraft.world.entity.Entity;

public abstract class HierarchicalModel<E extends Entity> extends EntityModel<E> {
    public HierarchicalModel() {}
    public void renderToBuffer(PoseStack poseStack, VertexConsumer buffer, int packedLight, int packedOverlay, float red, float green, float blue, float alpha) { throw null; }
    public abstract ModelPart root();
    protected void animate(AnimationState animationState, AnimationDefinition animationDefinition, float ageInTicks) { throw null; }
    protected void animate(AnimationState animationState, AnimationDefinition animationDefinition, float ageInTicks, float speed) { throw null; }
    protected void animateWalk(AnimationDefinition animationDefinition, float limbSwing, float limbSwingAmount, float maxAnimationSpeed, float animationScaleFactor) { throw null; }
}
