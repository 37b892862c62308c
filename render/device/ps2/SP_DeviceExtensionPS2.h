#pragma once
// The console device's animation extension: envelope and vertex-tween geometry deformed by the VU1
// programs.

#include "render/device/SP_DeviceExtension.h"

// Forwards to the single device and the VU1 shaders.
class spAnimationDeviceExtension_PlayStation2 : public spAnimationDeviceExtension
{
public:
    spGeometrySet* CreateEnvelopeGeometry(spVertexSet& vertices, spFaceSet& faces,
                                          const spGeometrySetInfo& info, const spMeshEnvelopePatchInfo& patch,
                                          const int* boneMapping, int boneCount) override;
    void DeleteEnvelopeGeometry(spGeometrySet* set) override;
    void RenderEnvelopeGeometry(spGeometrySet* set) override;
    void LoadMatrixArray(const mlMatrix3x4* const* matrices, int count) override;
    spGeometrySet* CreateVertexTweenGeometry(spVertexSet& vertices, spFaceSet& faces,
                                             const spGeometrySetInfo& info,
                                             const spMeshVertexTweenDeviceInfo& tween) override;
    void DeleteVertexTweenGeometry(spGeometrySet* set) override;
    void RenderVertexTweenGeometry(spGeometrySet* set, float alpha) override;
};
