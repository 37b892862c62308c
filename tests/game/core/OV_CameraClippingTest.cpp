// The camera pulled in front of walls, its smoothed distance, the sideways graze and the player's
// transparency.
#include "game/core/OV_CameraClipping.h"

#include "game/player/OV_PlayerCreature.h"

#include "tests/game/core/OV_CameraWorld.h"

#include <cmath>

namespace clippingTest
{

class ovCameraClippingTest : public ovTest::CameraWorld
{
protected:
    // The player at the origin: the eye at (0, 0, 1.7).
    ovPlayerCreature m_player{nullptr};
    ovCameraClipDistance m_distance;

    mlVector3D Clip(const mlVector3D& wanted)
    {
        mlVector3D out;
        ClipCameraToCollisionScene(m_distance, &m_player, wanted, out);
        return out;
    }
    float Distance(const mlVector3D& p) const { return (p - mlVector3D(0, 0, 1.7f)).Magnitude(); }
};

} // namespace clippingTest

using clippingTest::ovCameraClippingTest;

TEST_F(ovCameraClippingTest, NothingInTheWaySettlesByAFifteenth)
{
    SetFaces({Floor()});
    const mlVector3D wanted(-3, 0, 1.7f);
    const mlVector3D first = Clip(wanted);
    EXPECT_NEAR(first.x, -3.0f, 1e-5f);
    EXPECT_NEAR(first.z, 1.7f, 1e-5f);
    EXPECT_FALSE(m_player.IsTransparent());

    // Wanted farther: the distance grows by 1/15 of what remains per call.
    float s = 3.0f;
    for (int i = 0; i < 3; ++i)
    {
        s -= (s - 6.0f) / 15.0f;
        const mlVector3D out = Clip(mlVector3D(-6, 0, 1.7f));
        EXPECT_NEAR(Distance(out), s, 1e-4f);
        EXPECT_NEAR(out.y, 0.0f, 1e-5f);
    }
}

TEST_F(ovCameraClippingTest, WallInTheWayClosesByAThirdAndEndsInFront)
{
    SetFaces({Floor(), Wall()});
    const mlVector3D wanted(-5, 0, 1.7f);
    const mlVector3D first = Clip(wanted);
    // The first call starts from the wanted distance 5 and closes a third of the gap.
    const float m = 5.0f - 3.0f * (5.0f - Distance(first));
    EXPECT_GT(m, 1.0f);
    EXPECT_LT(m, 2.0f + 1e-4f);
    const mlVector3D second = Clip(wanted);
    const float s1 = Distance(first);
    EXPECT_NEAR(Distance(second), s1 - (s1 - m) / 3.0f, 1e-4f);

    mlVector3D out = second;
    for (int i = 0; i < 40; ++i)
        out = Clip(wanted);
    EXPECT_GT(out.x, -2.0f);
    EXPECT_NEAR(out.y, 0.0f, 1e-5f);
    EXPECT_NEAR(out.z, 1.7f, 1e-5f);
}

TEST_F(ovCameraClippingTest, SettingsRestoredAndIgnoredFacesPassed)
{
    // A wall of an ignored kind does not stop the camera; the caller's settings come back.
    for (unsigned int kind : {0x400u, 0x4u, 0x20000u})
    {
        SCOPED_TRACE(kind);
        SetFaces({Floor(), Wall(kind)});
        plCollisionFace::s_faceThickness = 0.125f;
        plCollisionScene::s_geometryIgnoreMask = 0x1;
        m_distance = {};
        const mlVector3D out = Clip(mlVector3D(-5, 0, 1.7f));
        EXPECT_NEAR(out.x, -5.0f, 1e-5f);
        EXPECT_EQ(plCollisionFace::s_faceThickness, 0.125f);
        EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask, 0x1u);
        plSceneIntersectionResult result;
        EXPECT_TRUE(plCollisionScene::GetIntersection(result, mlVector3D(0, 0, 1.7f), mlVector3D(-5, 0, 1.7f),
                                                      plCollisionScene::c_sceneFace));
    }
}

TEST_F(ovCameraClippingTest, GrazeNudgesUnlessTheFaceIsExcluded)
{
    // A wall along the line of sight, 0.7 to the camera's left (+y), facing it. Its excluded kinds
    // leave the camera where it was wanted.
    struct Case
    {
        unsigned int kind;
        bool nudged;
    };
    for (const Case c : {Case{0x0u, true}, Case{0x10u, true}, Case{0x400u, false}, Case{0x20000u, false}})
    {
        SCOPED_TRACE(c.kind);
        SetFaces({ovTest::Quad(mlVector3D(-8, 0.7f, -5), mlVector3D(8, 0.7f, -5), mlVector3D(-8, 0.7f, 10),
                               c.kind)});
        m_distance = {};
        const mlVector3D out = Clip(mlVector3D(-3, 0, 1.7f));
        EXPECT_EQ(std::fabs(Distance(out) - 3.0f) > 1e-4f, c.nudged);
    }
}

TEST_F(ovCameraClippingTest, TransparentInsideRootOf1Point6)
{
    SetFaces({Floor()});
    struct Case
    {
        float distance;
        bool transparent;
    };
    for (const Case c : {Case{1.2f, true}, Case{1.3f, false}, Case{0.5f, true}, Case{3.0f, false}})
    {
        m_distance = {};
        Clip(mlVector3D(-c.distance, 0, 1.7f));
        EXPECT_EQ(m_player.IsTransparent(), c.transparent) << c.distance;
    }
}
