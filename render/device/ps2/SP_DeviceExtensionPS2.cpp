/*
 * Hands out the console device's extensions and creates, draws and deletes envelope and
 * vertex-tween geometry through the ordinary geometry-set calls of the one render device. What
 * makes such a set special travels through globals: they are filled before CreateGeometrySet, read
 * by the microcode clients while these pack the vertices, and cleared afterwards. A shader block
 * is then attached to the finished set. Drawing needs only the set, once the matrices or the tween
 * weight have been handed to the shaders.
 */
#include "render/device/ps2/SP_DeviceExtensionPS2.h"

#include "render/device/SP_GeometrySet.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_Shader_Deform.h"

// The console text object is one instance that the device keeps, while each animation request
// allocates a new object. A null or unknown name gives null.
spRenderDeviceExtension* spRenderDevice_PlayStation2::CreateExtension(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (spRenderDeviceExtension::CompareExtensionID(name, spxConsoleTextExtensionID))
        return m_consoleText;
    if (spRenderDeviceExtension::CompareExtensionID(name, spAnimationDeviceExtensionID))
        return new spAnimationDeviceExtension_PlayStation2;
    return nullptr;
}

void spRenderDevice_PlayStation2::DeleteExtension(spRenderDeviceExtension* extension)
{
    // Passing the shared object on would leave m_consoleText dangling for the next
    // CreateExtension.
    if (extension != nullptr && extension == m_consoleText)
        return;
    spRenderDeviceBase::DeleteExtension(extension);
}

spGeometrySet* spAnimationDeviceExtension_PlayStation2::CreateEnvelopeGeometry(
    spVertexSet& vertices, spFaceSet& faces, const spGeometrySetInfo& info,
    const spMeshEnvelopePatchInfo& patch, const int* boneMapping, int boneCount)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // These must be set before the set is created, since the clients look at them while it is
    // built; later is too late for the bone weights.
    g_spindleInternal_currentMeshEnvelopeBeingCompiled = &patch;
    g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneMapping = boneMapping;
    g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneCount = boneCount;
    spGeometrySet* set = device->CreateGeometrySet(vertices, faces, info);
    if (set != nullptr)
        set->SetShaderBlock(g_shadersForMeshEnvelopePNT);
    // If these stayed set, the next ordinary mesh would be packed as an envelope too.
    g_spindleInternal_currentMeshEnvelopeBeingCompiled = nullptr;
    g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneMapping = nullptr;
    return set;
}

void spAnimationDeviceExtension_PlayStation2::DeleteEnvelopeGeometry(spGeometrySet* set)
{
    spRenderDeviceBase::GetInstance()->DeleteGeometrySet(set);
}

void spAnimationDeviceExtension_PlayStation2::RenderEnvelopeGeometry(spGeometrySet* set)
{
    if (set != nullptr)
        spRenderDeviceBase::GetInstance()->RenderGeometrySet(*set, nullptr);
}

void spAnimationDeviceExtension_PlayStation2::LoadMatrixArray(const mlMatrix3x4* const* matrices, int count)
{
    spShader_MeshEnvelope::LoadMatrixArray(matrices, count);
}

spGeometrySet*
spAnimationDeviceExtension_PlayStation2::CreateVertexTweenGeometry(spVertexSet& vertices, spFaceSet& faces,
                                                                   const spGeometrySetInfo& info,
                                                                   const spMeshVertexTweenDeviceInfo& tween)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    g_spindleInternal_currentMeshVertexTweenBeingCompiled = &tween;
    spGeometrySet* set = device->CreateGeometrySet(vertices, faces, info);
    if (set != nullptr)
        set->SetShaderBlock(g_shadersForMeshVertexTweenPNT);
    g_spindleInternal_currentMeshVertexTweenBeingCompiled = nullptr;
    return set;
}

void spAnimationDeviceExtension_PlayStation2::DeleteVertexTweenGeometry(spGeometrySet* set)
{
    spRenderDeviceBase::GetInstance()->DeleteGeometrySet(set);
}

void spAnimationDeviceExtension_PlayStation2::RenderVertexTweenGeometry(spGeometrySet* set, float alpha)
{
    // The weight belongs to the shader and not to the set, so it is stored before every draw.
    spShader_MeshVertexTween::SetTweenAlpha(alpha);
    if (set != nullptr)
        spRenderDeviceBase::GetInstance()->RenderGeometrySet(*set, nullptr);
}
