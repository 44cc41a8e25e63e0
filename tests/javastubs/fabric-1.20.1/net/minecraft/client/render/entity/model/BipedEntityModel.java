package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.LivingEntity;

public class BipedEntityModel<T extends LivingEntity> extends AnimalModel<T> {
    public BipedEntityModel(ModelPart root) {}
    protected Iterable<ModelPart> getHeadParts() { throw null; }
    protected Iterable<ModelPart> getBodyParts() { throw null; }
    public void setAngles(T entity, float limbAngle, float limbDistance, float animationProgress, float headYaw, float headPitch) { throw null; }
}
