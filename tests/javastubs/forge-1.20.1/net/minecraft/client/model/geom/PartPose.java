package net.minecraft.client.model.geom;

public final class PartPose {
    private PartPose() {}
    public static PartPose offset(float x, float y, float z) { throw null; }
    public static PartPose rotation(float xRot, float yRot, float zRot) { throw null; }
    public static PartPose offsetAndRotation(float x, float y, float z, float xRot, float yRot, float zRot) { throw null; }
    public static final PartPose ZERO = null;
}
