package net.minecraft.client.model.geom;

import com.mojang.blaze3d.vertex.PoseStack;
import com.mojang.blaze3d.vertex.VertexConsumer;
import java.util.stream.Stream;

public final class ModelPart {
    public float x;
    public float y;
    public float z;
    public float xRot;
    public float yRot;
    public float zRot;
    public boolean visible;
    private ModelPart() {}
    public ModelPart getChild(String name) { throw null; }
    public void render(PoseStack poseStack, VertexConsumer buffer, int packedLight, int packedOverlay) { throw null; }
    public void render(PoseStack poseStack, VertexConsumer buffer, int packedLight, int packedOverlay, float red, float green, float blue, float alpha) { throw null; }
    public void resetPose() { throw null; }
    public Stream<ModelPart> getAllParts() { throw null; }
}
