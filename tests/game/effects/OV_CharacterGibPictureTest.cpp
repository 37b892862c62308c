// A bursting gib drawn through the console device and the GS model: a red cube replacing a blue body
// part of a character standing before the camera at (-50, 0, 0). At its start the cube shows where the
// part was and the part is hidden; thrown up and sideways, three and a half seconds later it shows
// where its body flew to, half transparent over the black background, and its start is clear.

#include "tests/game/support/OV_ConsoleMeshPictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_CharacterGib.h"

#include "render/scene/SP_MeshSurface.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class ovCharacterGibPictureTest : public ovTest::ConsoleMeshPictureFixture
{
protected:
    void SetUp() override
    {
        ConsoleMeshPictureFixture::SetUp();
        ovGame::SetStepTime(0.125f);
        m_random.Seed(77);
    }
    void TearDown() override
    {
        // The meshes go before the device.
        delete m_body;
        delete m_gibNode;
        ConsoleMeshPictureFixture::TearDown();
    }

    shRandom m_random;
    spSceneNode* m_body = nullptr;
    spSceneNode* m_gibNode = nullptr;
};

} // namespace

TEST_F(ovCharacterGibPictureTest, ABurstingPieceStartsAtItsPartThenFliesAndFades)
{
    // The character's part "Thigh", a blue cube 3 units left of and 2 above the body's origin.
    const mlVector3D partAt(0.0f, 3.0f, 2.0f);
    auto* body = m_body = new spSceneNode;
    body->SetName("Body");
    body->SetParent(m_scene);
    spMeshSurface* thigh = ovTest::ConsoleCube("Thigh", 1.0f, spColor(0.0f, 0.0f, 1.0f, 1.0f));
    thigh->SetParent(body);
    thigh->SetPosition(partAt);
    ovCharacterGib gib(ovTest::ConsoleCube("thigh", 1.0f, spColor(1.0f, 0.0f, 0.0f, 1.0f)), 5,
                       ovSoundList::Gib_Metal);
    m_gibNode = new ovTest::CullingNode<ovCharacterGib>(gib);
    m_gibNode->SetParent(m_scene);

    // Before it starts, the part shows in its own colour.
    auto before = Draw([] {});
    EXPECT_EQ(ovTest::PixelBlue(At(*before, partAt)), 0xFFu);
    EXPECT_EQ(ovTest::PixelRed(At(*before, partAt)), 0u);

    // Thrown without force, up at 17 and sideways at 2 units a second: in 3.5 s it rises and falls
    // back near its height, 7 units to the left.
    gib.Begin(ovCharacterGibOccurance_Burst, body, mlVector3DZero, 0.0f, mlVector3D(0.0f, 2.0f, 17.0f),
              mlVector3DZero);
    ASSERT_TRUE(gib.IsActive());
    auto start = Draw([] {});
    const uint32_t atPart = At(*start, partAt);
    EXPECT_EQ(ovTest::PixelRed(atPart), 0xFFu) << std::hex << atPart;
    EXPECT_EQ(ovTest::PixelBlue(atPart), 0u) << std::hex << atPart;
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
    EXPECT_NEAR(static_cast<int>(ovTest::PixelRed(atFlown)), 0xBF, 0x14) << std::hex << atFlown;
    EXPECT_EQ(ovTest::PixelGreen(atFlown), 0u) << std::hex << atFlown;
    EXPECT_EQ(ovTest::PixelBlue(atFlown), 0u) << std::hex << atFlown;
    // Its start is clear again: the part stays hidden.
    EXPECT_EQ(At(*later, partAt), 0u);
    EXPECT_TRUE(gib.IsVisible());
}
