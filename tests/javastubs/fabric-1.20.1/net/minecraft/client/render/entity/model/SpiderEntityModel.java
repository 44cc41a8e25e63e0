package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.Entity;

public class SpiderEntityModel<T extends Entity> extends SinglePartEntityModel<T> {
    public SpiderEntityModel(ModelPart root) {}
    public ModelPart getPart() { throw null; }
    public void setAngles(T entity, float limbAngle, float limbDistance, float animationProgress, float headYaw, float headPitch) { throw null; }
}
