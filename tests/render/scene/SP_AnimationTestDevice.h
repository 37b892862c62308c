/*
 * Stands in for a device with animation support, so that tests can inspect what a mesh passed to
 * it. The device makes the extension on request and keeps a pointer to it; the extension logs each
 * call in public containers and leaves the making and deleting of geometry sets to the current
 * device instance. That instance must therefore exist whenever a set is created or deleted.
 */
#pragma once
// A recording device whose animation extension logs the skinned and morphing geometry it is given
// and makes plain recording geometry sets for it.

#include "tests/render/SP_TestRenderDevice.h"

#include "render/device/SP_DeviceExtension.h"
#include "render/scene/SP_FaceSet.h"

#include <string>
#include <vector>

namespace spTest
{

// Records what the mesh hands to the animation extension; its geometry sets are plain recording sets.
class RecordingAnimationExtension : public spAnimationDeviceExtension
{
public:
    spGeometrySet* CreateEnvelopeGeometry(spVertexSet& vertices, spFaceSet& faces,
                                          const spGeometrySetInfo& info, const spMeshEnvelopePatchInfo& patch,
                                          const int* bones, int boneCount) override
    {
        m_patches.push_back(patch);
        // The indices are copied, so the log stays readable after the face set changes or goes
        // away.
        m_strips.emplace_back(faces.GetIndexArray(), faces.GetIndexArray() + faces.GetIndexCount());
        // Replaced on each call, unlike the patches and strips, so it holds the bones of the
        // latest patch.
        m_elementBones.assign(bones, bones + boneCount);
        return spRenderDeviceBase::GetInstance()->CreateGeometrySet(vertices, faces, info);
    }
    void DeleteEnvelopeGeometry(spGeometrySet* set) override
    {
        // Envelope and tween deletions share this counter.
        ++m_deleted;
        spRenderDeviceBase::GetInstance()->DeleteGeometrySet(set);
    }
    void RenderEnvelopeGeometry(spGeometrySet* set) override { m_drawn.push_back(set); }
    void LoadMatrixArray(const mlMatrix3x4* const*, int count) override { m_loaded.push_back(count); }
    spGeometrySet* CreateVertexTweenGeometry(spVertexSet& vertices, spFaceSet& faces,
                                             const spGeometrySetInfo& info,
                                             const spMeshVertexTweenDeviceInfo& tween) override
    {
        m_tweens.push_back(tween);
        return spRenderDeviceBase::GetInstance()->CreateGeometrySet(vertices, faces, info);
    }
    void DeleteVertexTweenGeometry(spGeometrySet* set) override
    {
        ++m_deleted;
        spRenderDeviceBase::GetInstance()->DeleteGeometrySet(set);
    }
    void RenderVertexTweenGeometry(spGeometrySet* set, float fraction) override
    {
        // Envelope draws go into the same list but add no fraction, so the two lists line up by
        // index just while tweens alone are drawn.
        m_drawn.push_back(set);
        m_fractions.push_back(fraction);
    }

    std::vector<spMeshEnvelopePatchInfo> m_patches;
    std::vector<std::vector<int>> m_strips;
    std::vector<int> m_elementBones;
    std::vector<spGeometrySet*> m_drawn;
    std::vector<int> m_loaded;
    std::vector<spMeshVertexTweenDeviceInfo> m_tweens;
    std::vector<float> m_fractions;
    int m_deleted = 0;
};

class AnimationTestDevice : public spTest::TestRenderDevice
{
public:
    spRenderDeviceExtension* CreateExtension(const char* name) override
    {
        if (std::string(name) != "AnimationExtension")
            return nullptr;
        m_extension = new RecordingAnimationExtension;
        return m_extension;
    }
    void DeleteExtension(spRenderDeviceExtension* extension) override
    {
        // Forgetting the pointer before the delete keeps tests from reaching a destroyed
        // extension.
        if (extension == m_extension)
            m_extension = nullptr;
        delete extension;
    }
    RecordingAnimationExtension* m_extension = nullptr;
};

} // namespace spTest
