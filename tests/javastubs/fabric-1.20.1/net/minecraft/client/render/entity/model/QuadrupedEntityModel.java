package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.Entity;

public class QuadrupedEntityModel<T extends Entity> extends AnimalModel<T> {
    protected QuadrupedEntityModel(ModelPart root, boolean headScaled, float childHeadYOffset, float childHeadZOffset, float invertedChildHeadScale, float invertedChildBodyScale, int childBodyYOffset) {}
    protected Iterable<ModelPart> getHeadParts() { throw null; }
    protected Iterable<ModelPart> getBodyParts() { throw null; }
    public void setAngles(T entity, float limbAngle, float limbDistance, float animationProgress, float headYaw, float headPitch) { throw null; }
}
