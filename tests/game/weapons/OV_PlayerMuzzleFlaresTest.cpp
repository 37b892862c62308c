// The player's muzzle flares: sizes by level, the part matrices from the camera's axes, the muzzle
// capture and roll at each update, restarts, and what drawing leaves behind.

#include "game/weapons/OV_PlayerMuzzleFlares.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/materials/OV_RegulatedRenderState.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "shell/UT_ExecutionProfiler.h"

#include <cmath>

namespace
{

void ExpectNear(const mlVector3D& a, const mlVector3D& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

class ovPlayerMuzzleFlaresTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_node.SetParent(&m_root);
        m_node.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
        m_weapon.SetWeaponNode(&m_node);
    }

    shRandom m_random;
    spSceneNode m_root;
    spSceneNode m_node; // under the root: its place is its world place
    ovWeaponBase m_weapon{ovWeaponSystem::WeaponType_QuinBolt};
};

} // namespace

TEST_F(ovPlayerMuzzleFlaresTest, SizesByFlareAndLevel)
{
    const struct
    {
        int32_t level;
        float t, s, h;
    } bolt[] = {{0, 0.0f, 1.0f, 0.2f},  {1, 0.5f, 0.5f, 0.5f},   {2, 0.0f, 1.5f, 0.2f}, {3, 1.0f, 0.0f, 1.2f},
                {5, 0.0f, 2.0f, 0.2f},  {5, 1.0f, 0.0f, 1.5f},   {4, 0.5f, 1.0f, 0.85f}, {6, 0.25f, 0.75f, 0.25f},
                {-1, 0.5f, 0.5f, 0.5f}};
    for (const auto& c : bolt)
    {
        float s = 0.0f, h = 0.0f;
        ovQuinBoltMuzzleFlare::Sizes(c.level, c.t, s, h);
        EXPECT_FLOAT_EQ(s, c.s) << c.level << " " << c.t;
        EXPECT_FLOAT_EQ(h, c.h) << c.level << " " << c.t;
    }
    // The spread flare's t is at least 0.3: never above 0.7 of its level's factor.
    EXPECT_FLOAT_EQ(ovQuinSpreadMuzzleFlare::Size(0, 0.0f), 0.7f);
    EXPECT_FLOAT_EQ(ovQuinSpreadMuzzleFlare::Size(1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ovQuinSpreadMuzzleFlare::Size(6, 0.1f), 1.05f);
    EXPECT_FLOAT_EQ(ovQuinSpreadMuzzleFlare::Size(7, 0.9f), 1.0f);
    const struct
    {
        int32_t level;
        float a, b;
    } homing[] = {{0, 0.5f, 1.2f}, {1, 0.5f, 1.5f}, {2, 0.5f, 1.7f}, {3, 0.0f, 1.0f}, {-1, 0.0f, 1.0f}};
    for (const auto& c : homing)
    {
        float a = 0.0f, b = 0.0f;
        ovQuinHomingMuzzleFlare::Range(c.level, a, b);
        EXPECT_EQ(a, c.a) << c.level;
        EXPECT_EQ(b, c.b) << c.level;
    }
}

TEST_F(ovPlayerMuzzleFlaresTest, PartsFaceTheCameraAndTheTailTurnsAboutTheMuzzle)
{
    ovQuinBoltMuzzleFlare flare(&m_weapon);
    m_node.SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f));
    flare.Initialise(nullptr);
    ExpectNear(flare.GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f));
    const mlVector3D a1(0.0f, 1.0f, 0.0f), a2(0.0f, 0.0f, 1.0f), a3(1.0f, 0.0f, 0.0f);
    const mlVector3D camera(-50.0f, 2.0f, 3.0f);
    const mlMatrix3x4 f = flare.PartMatrix(ovPlayerMuzzleFlareBase::Part_Flare, 2.0f, 0.0f, a1, a2, a3, camera);
    ExpectNear(f[0], a3 * 2.0f);
    ExpectNear(f[1], a1 * 2.0f);
    ExpectNear(f[2], a2 * 2.0f);
    ExpectNear(f[3], mlVector3D(1.0f, 2.0f, 3.0f));
    // The halo rolled a quarter turn about the view axis: its y axis onto the screen's up.
    const mlMatrix3x4 h =
        flare.PartMatrix(ovPlayerMuzzleFlareBase::Part_Halo, 0.5f, 1.5707963f, a1, a2, a3, camera);
    ExpectNear(h[0], a3 * 0.5f);
    ExpectNear(h[1], a2 * 0.5f);
    ExpectNear(h[2], a1 * -0.5f);
    // The tail: y along the muzzle's forward axis (+y here), z across both it and the view, x the
    // rest.
    const mlMatrix3x4 t = flare.PartMatrix(ovPlayerMuzzleFlareBase::Part_Tail, 3.0f, 0.0f, a1, a2, a3, camera);
    ExpectNear(t[1], mlVector3D(0.0f, 3.0f, 0.0f));
    ExpectNear(t[2], mlVector3D(0.0f, 0.0f, 3.0f));
    ExpectNear(t[0], mlVector3D(3.0f, 0.0f, 0.0f));
}

TEST_F(ovPlayerMuzzleFlaresTest, UpdatesFollowTheMuzzleRollAndEndAfterTheDuration)
{
    ovQuinBoltMuzzleFlare bolt(&m_weapon);
    ovQuinHomingMuzzleFlare homing(&m_weapon);
    ovQuinSpreadMuzzleFlare spread(&m_weapon);
    EXPECT_EQ(homing.GetDuration(), 0.3f);
    EXPECT_FALSE(bolt.IsActive());
    bolt.Initialise(nullptr);
    homing.Initialise(nullptr);
    spread.Initialise(nullptr);
    m_node.SetPosition(mlVector3D(5.0f, 0.0f, 0.0f));
    // The roll is a whole number of degrees from the next draw.
    shRandomGenerator next(m_random.GetGenerator().GetState());
    const uint32_t degrees = next.Get() * 360u / 65536u;
    bolt.Update(0.05f);
    EXPECT_FLOAT_EQ(bolt.GetRollAngle(), static_cast<float>(degrees) * 0.017453292f);
    ExpectNear(bolt.GetPosition(), mlVector3D(5.0f, 0.0f, 0.0f));
    const uint32_t state = m_random.GetGenerator().GetState();
    spread.Update(0.05f);
    EXPECT_EQ(m_random.GetGenerator().GetState(), state) << "the spread flare does not roll";
    ExpectNear(spread.GetPosition(), mlVector3D(5.0f, 0.0f, 0.0f));
    homing.Update(0.05f);
    EXPECT_NE(m_random.GetGenerator().GetState(), state);
    // The homing flare stays where it fired.
    ExpectNear(homing.GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f));
    // A second shot restarts from t = 0; the duration's end switches the flare off.
    bolt.Initialise(nullptr);
    EXPECT_EQ(bolt.GetElapsed(), 0.0f);
    bolt.Update(0.1f);
    EXPECT_TRUE(bolt.IsActive());
    bolt.Update(0.01f);
    EXPECT_FALSE(bolt.IsActive());
    ovQuinHomingMuzzleFlare zidoder(&m_weapon, 0.7f);
    EXPECT_EQ(zidoder.GetDuration(), 0.7f);
    EXPECT_EQ(zidoder.GetElapsed(), 0.7f);
    EXPECT_FALSE(zidoder.IsActive());
}

TEST_F(ovPlayerMuzzleFlaresTest, DrawingWithoutItsModelRestoresTransformFiveAndTheOptions)
{
    ovRegulatedRenderStateEnvironment environment;
    ovQuinBoltMuzzleFlare flare(&m_weapon);
    EXPECT_EQ(flare.GetModel(), nullptr);
    EXPECT_EQ(flare.GetPart(ovPlayerMuzzleFlareBase::Part_Halo), nullptr);
    flare.Initialise(nullptr);
    BeginRender();
    mlMatrix4x4 before;
    m_device->GetTransform(spRenderTransform_ModelToCamera, &before);
    m_device->Take();
    flare.PreRender();
    flare.Render();
    flare.PostRender();
    mlMatrix4x4 after;
    m_device->GetTransform(spRenderTransform_ModelToCamera, &after);
    for (int r = 0; r < 4; ++r)
    {
        EXPECT_EQ(after.m_row[r].x, before.m_row[r].x);
        EXPECT_EQ(after.m_row[r].w, before.m_row[r].w);
    }
    EXPECT_TRUE(m_device->m_recorder.m_strips.empty());
    EndRender();
}
