package net.minecraft.client.render.entity.model;

import java.util.function.Function;
import net.minecraft.client.model.Model;
import net.minecraft.client.render.RenderLayer;
import net.minecraft.entity.Entity;
import net.minecraft.util.Identifier;

public abstract class EntityModel<T extends Entity> extends Model {
    protected EntityModel() { super(null); }
    protected EntityModel(Function<Identifier, RenderLayer> layerFactory) { super(layerFactory); }
    public abstract void setAngles(T entity, float limbAngle, float limbDistance, float animationProgress, float headYaw, float headPitch);
}
