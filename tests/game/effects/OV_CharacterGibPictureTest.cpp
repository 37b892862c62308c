// A bursting gib drawn through the console device and the GS model: a red cube replacing a blue body
// part of a character standing before the camera at (-50, 0, 0). At its start the cube shows where the
// part was and the part is hidden; thrown up and sideways, three and a half seconds later it shows
// where its body flew to, half transparent over the black background, and its start is clear.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_CharacterGib.h"

#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

uint32_t Red(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t Green(uint32_t pixel)
{
    return pixel >> 8 & 0xFFu;
}
uint32_t Blue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

// A cube of the half size about the node's origin in its material's colour, every face wound outwards.
spMeshSurface* Cube(const char* name, float half, const spColor& colour)
{
    static const uint16_t c_indices[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    spVertexSet* set =
        spRenderDeviceBase::GetInstance()->CreateVertexSet(8, spVertexSet::Position);
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < 8; ++i)
        {
            group.m_position[i] =
                mlVector3D((i & 1) != 0 ? half : -half, (i & 2) != 0 ? half : -half, (i & 4) != 0 ? half : -half);
        }
    }
    set->Unlock();
    spMaterial material = spMaterialDefault;
    material.m_diffuse = colour;
    spTexture* texture = nullptr;
    spFaceSet* faces[1] = {new spFaceSet(spFaceSet::TriangleList, c_indices, 36)};
    auto* mesh = new spMeshSurface(set, faces, &material, &texture, 1);
    mesh->UpdateBoundingVolume();
    mesh->SetName(name);
    // The console's geometry sets, as a model's loading builds them.
    spSceneOptimiser::Optimise(mesh, 0x2);
    return mesh;
}

// Culls the gib where the scheduled objects' node would: after its own subtree, in the scene's walk.
class GibNode : public spSceneNode
{
public:
    explicit GibNode(ovCharacterGib& gib) : m_gib(gib) {}
    void Cull() override
    {
        spSceneNode::Cull();
        m_gib.Cull();
    }

private:
    ovCharacterGib& m_gib;
};

class ovCharacterGibPictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_maker = spPS2GetVertexSetMaker();
        m_reader = spPS2GetGeometrySourceReader();
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
        // The meshes' vertex sets come from the device.
        StartWithFormat(4);
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(0.125f);
        m_random.Seed(77);
    }
    void TearDown() override
    {
        // The meshes go before the device.
        delete m_body;
        delete m_gibNode;
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
    }

    shRandom m_random;
    spSceneNode* m_body = nullptr;
    spSceneNode* m_gibNode = nullptr;
    float m_savedStep = 0.0f;
    spPS2VertexSetMaker m_maker;
    spPS2GeometrySourceReader m_reader = nullptr;
};

} // namespace

TEST_F(ovCharacterGibPictureTest, ABurstingPieceStartsAtItsPartThenFliesAndFades)
{
    // The character's part "Thigh", a blue cube 3 units left of and 2 above the body's origin.
    const mlVector3D partAt(0.0f, 3.0f, 2.0f);
    auto* body = m_body = new spSceneNode;
    body->SetName("Body");
    body->SetParent(m_scene);
    spMeshSurface* thigh = Cube("Thigh", 1.0f, spColor(0.0f, 0.0f, 1.0f, 1.0f));
    thigh->SetParent(body);
    thigh->SetPosition(partAt);
    ovCharacterGib gib(Cube("thigh", 1.0f, spColor(1.0f, 0.0f, 0.0f, 1.0f)), 5, ovSoundList::Gib_Metal);
    m_gibNode = new GibNode(gib);
    m_gibNode->SetParent(m_scene);

    // Before it starts, the part shows in its own colour.
    auto before = Draw([] {});
    EXPECT_EQ(Blue(At(*before, partAt)), 0xFFu);
    EXPECT_EQ(Red(At(*before, partAt)), 0u);

    // Thrown without force, up at 17 and sideways at 2 units a second: in 3.5 s it rises and falls
    // back near its height, 7 units to the left.
    gib.Begin(ovCharacterGibOccurance_Burst, body, mlVector3DZero, 0.0f, mlVector3D(0.0f, 2.0f, 17.0f),
              mlVector3DZero);
    ASSERT_TRUE(gib.IsActive());
    auto start = Draw([] {});
    const uint32_t atPart = At(*start, partAt);
    EXPECT_EQ(Red(atPart), 0xFFu) << std::hex << atPart;
    EXPECT_EQ(Blue(atPart), 0u) << std::hex << atPart;
    EXPECT_TRUE(gib.IsVisible());

    for (int step = 0; step < 28; ++step)
        gib.Update();
    ASSERT_TRUE(gib.IsActive());
    ASSERT_FLOAT_EQ(gib.GetAge(), 3.5f);
    const mlVector3D flown = gib.ModelToWorld().TransformPoint(mlVector3DZero);
    ASSERT_GT((flown - partAt).Magnitude(), 4.0f) << flown.x << ", " << flown.y << ", " << flown.z;
    auto later = Draw([] {});
    // Half transparent: its far and near faces each lay half their red over what is behind them, three
    // quarters in all over the black.
    const uint32_t atFlown = At(*later, flown);
    EXPECT_NEAR(static_cast<int>(Red(atFlown)), 0xBF, 0x14) << std::hex << atFlown;
    EXPECT_EQ(Green(atFlown), 0u) << std::hex << atFlown;
    EXPECT_EQ(Blue(atFlown), 0u) << std::hex << atFlown;
    // Its start is clear again: the part stays hidden.
    EXPECT_EQ(At(*later, partAt), 0u);
    EXPECT_TRUE(gib.IsVisible());
}
