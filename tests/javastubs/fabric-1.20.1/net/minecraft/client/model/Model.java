package net.minecraft.client.model;

import java.util.function.Function;
import net.minecraft.client.render.RenderLayer;
import net.minecraft.client.render.VertexConsumer;
import net.minecraft.client.util.math.MatrixStack;
import net.minecraft.util.Identifier;

public abstract class Model {
    public Model(Function<Identifier, RenderLayer> layerFactory) {}
    public final RenderLayer getLayer(Identifier texture) { throw null; }
    public abstract void render(MatrixStack matrices, VertexConsumer vertices, int light, int overlay, float red, float green, float blue, float alpha);
}
