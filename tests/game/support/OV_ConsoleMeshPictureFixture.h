#pragma once
// A scene picture of meshes built for the console: the console's vertex-set maker and geometry-source
// reader installed, the device started in format 4 so that meshes take their vertex sets from it; the
// makers and the game's step time (which a test may set) put back at the end. Beside it: pixel
// channels, a coloured cube, and a node that culls an object where the scheduled objects' node would.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"

#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"

#include <cstdint>

namespace ovTest
{

inline uint32_t PixelRed(uint32_t pixel)
{
    return pixel & 0xFFu;
}
inline uint32_t PixelGreen(uint32_t pixel)
{
    return pixel >> 8 & 0xFFu;
}
inline uint32_t PixelBlue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

// A cube of the half size about the node's origin in its material's colour, every face wound outwards,
// with the console's geometry sets as a model's loading builds them.
inline spMeshSurface* ConsoleCube(const char* name, float half, const spColor& colour)
{
    static const uint16_t c_indices[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(8, spVertexSet::Position);
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < 8; ++i)
            group.m_position[i] =
                mlVector3D((i & 1) != 0 ? half : -half, (i & 2) != 0 ? half : -half, (i & 4) != 0 ? half : -half);
    }
    set->Unlock();
    spMaterial material = spMaterialDefault;
    material.m_diffuse = colour;
    spTexture* texture = nullptr;
    spFaceSet* faces[1] = {new spFaceSet(spFaceSet::TriangleList, c_indices, 36)};
    auto* mesh = new spMeshSurface(set, faces, &material, &texture, 1);
    mesh->UpdateBoundingVolume();
    mesh->SetName(name);
    spSceneOptimiser::Optimise(mesh, 0x2);
    return mesh;
}

// Culls the object where the scheduled objects' node would: after its own subtree, in the scene's walk.
template <typename Object>
class CullingNode : public spSceneNode
{
public:
    explicit CullingNode(Object& object) : m_object(object) {}
    void Cull() override
    {
        spSceneNode::Cull();
        m_object.Cull();
    }

private:
    Object& m_object;
};

class ConsoleMeshPictureFixture : public ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_maker = spPS2GetVertexSetMaker();
        m_reader = spPS2GetGeometrySourceReader();
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
        StartWithFormat(4);
        m_savedStep = ovGame::GetStepTime();
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
    }

private:
    float m_savedStep = 0.0f;
    spPS2VertexSetMaker m_maker;
    spPS2GeometrySourceReader m_reader = nullptr;
};

} // namespace ovTest
