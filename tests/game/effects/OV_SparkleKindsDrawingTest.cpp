// The sparkle kinds drawn through a scene display, the console device and the GS model, the camera at
// (-12, 0, 0) looking along +x (screen left +y, up +z), checked by the pixels at the screen places of
// world points: the ball explosion from the disc's model with its key-frame script, flags and shake,
// the lightning bolts and glows, camera-facing and oriented particle rings, the four bursts and a
// circle strip. Beside them the generic model sparkles over a model archive and animation prototypes.

#include "tests/game/support/OV_ActorModelFolder.h"
#include "tests/game/support/OV_OneViewGame.h"
#include "tests/game/support/OV_ScenePictureFixture.h"
#include "tests/game/support/OV_TestClips.h"

#include "game/core/OV_Camera.h"
#include "game/effects/OV_BallExplosionSparkle.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_LightningSparkles.h"
#include "game/effects/OV_ParticleRingSparkle.h"
#include "game/effects/OV_SparkleGeneric.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/effects/OV_SphereBurstSparkles.h"
#include "game/materials/OV_ModelArchive.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

using S = ovSparkleBase;

// Borrows sparkles from the manager's pool, steps them by Update or by setting their clock, then
// checks their members and the pixels of a rendered picture. World points are turned into pixels
// by At for broad shapes and by Near for thin ones. The first fixture needs its order kept:
// geometry makers, then device, then manager, as preloading builds meshes on the running device.
// The pool holds two of a kind, so tests that loop over cases switch their sparkle off before the
// next one. The second fixture draws nothing and follows model files through their animation
// prototypes to actor and controller.
constexpr float c_halfPi = 1.5707964f;

// Pixels hold red in the low byte, then green, then blue, so 0x0000FF is pure red.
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

// Adapts the shell's random numbers to the plain function that utNoise::Startup takes. It goes
// through the shRandom instance, so one has to exist by then; the fixture's m_random is
// constructed before SetUp runs.
uint32_t NoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

// Turns the folder test fixture into something that can be held as a member: the empty TestBody
// makes it a concrete class, and the using lines open up the calls the owning fixture has to make
// itself.
struct SparkleFolder : hrTest::Folder
{
    void TestBody() override {}
    using hrTest::Folder::SetUp;
    using hrTest::Folder::TearDown;
    using hrTest::Folder::Write;
};

class ovSparkleKindsDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    // Goes from the base fixture to the pool, each stage relying on those before it. The camera
    // comes from the base, the meshes need the device and the makers, and preloading needs them
    // all.
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_folder.SetUp();
        hrTest::UseRepositoryDisc();
        // The maker and reader are shared by the whole program, so the current ones are remembered
        // before the console's are installed and put back in TearDown.
        m_maker = spPS2GetVertexSetMaker();
        m_reader = spPS2GetGeometrySourceReader();
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
        spxRegisterEffectTypes();
        utNoise::Startup(&NoiseDraw);
        m_camera->SetPosition(mlVector3D(-12.0f, 0.0f, 0.0f));
        // The model's meshes are made on the running device.
        StartWithFormat(4);
        ASSERT_TRUE(ovSparkleManager::Startup());
        // Both ends are included, so the kinds between them have to stay consecutive in the enum.
        // Two of each are made, which lets the master model test compare the first ball with its
        // copy.
        for (int type = S::SparkleType_BallExplosionSparkle; type <= S::SparkleType_GeometryCircleSegmentSparkle;
             ++type)
            Manager().PreloadSparkle(static_cast<S::SparkleType>(type), 2);
    }
    // The manager goes first because its sparkles own meshes that were made on the device. The
    // saved reader and maker are put back once the device has stopped.
    void TearDown() override
    {
        ovSparkleManager::Shutdown();
        utNoise::Shutdown();
        // The framework also runs TearDown after a SetUp that gave up half-way, so there may be no
        // device to stop.
        if (m_device != nullptr)
            StopDevice();
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
        m_folder.TearDown();
        ScenePictureFixture::TearDown();
    }

    static ovSparkleManager& Manager() { return *ovSparkleManager::GetInstance(); }
    // A sparkle of the kind under the scene at the origin, turned by the orientation.
    template <typename T>
    T* Request(S::SparkleType type, const mlQuaternion& orientation = mlQuaternion(1, 0, 0, 0))
    {
        // Nothing checks the cast, so T has to be the class that belongs to the type passed in.
        return static_cast<T*>(Manager().RequestSparkle(type, mlVector3D(0, 0, 0), orientation, 1.0f, m_scene));
    }
    // The brightest pixel round the point's screen place (lines and bolts are thin).
    uint32_t Near(const gsPicture& picture, const mlVector3D& world) const
    {
        mlVector2D screen;
        EXPECT_TRUE(m_display->TransformPointToScreen(world, screen));
        // Starts from black, so the result is 0 only if all nine pixels are black. Tests that
        // expect 0 from Near therefore clear the whole 3 by 3 patch.
        uint32_t best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                // The top byte is masked off so that alpha neither counts as light nor upsets
                // comparisons with 0.
                const uint32_t pixel =
                    picture.At(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy) & 0xFFFFFFu;
                if (Red(pixel) + Green(pixel) + Blue(pixel) > Red(best) + Green(best) + Blue(best))
                    best = pixel;
            }
        return best;
    }
    // The three channels together have to pass 48, so a grey of 16 in each still counts as dark.
    static bool Lit(uint32_t pixel) { return Red(pixel) + Green(pixel) + Blue(pixel) > 0x30u; }

    // Two frames of the display under a rendering info, as the game draws its scene (the first leaves
    // the world-to-camera matrix on the device), the second shown.
    std::unique_ptr<gsPicture> DrawScene()
    {
        // A black background lets tests take a pixel of exactly 0 as nothing drawn there.
        m_device->SetRenderState(spRenderState_BackgroundColor, 0);
        for (int frame = 0; frame < 2; ++frame)
        {
            m_device->BeginFrame();
            {
                // Lives only for the inner block, so the rendering info is gone again before the
                // frame is ended.
                const ovRenderingInfo info(*m_display, nullptr, 1);
                m_display->Render();
            }
            if (frame == 0)
                m_device->EndFrame();
        }
        // The second frame is still open here. It is shown and read back first and ended only
        // afterwards.
        ShowFrame();
        auto picture = Displayed();
        m_device->EndFrame();
        // With this variable set, the picture is also written to that folder under the test's
        // name. A test that draws several times overwrites the file, which leaves its last
        // picture.
        if (const char* folder = std::getenv("ORV_WRITE_GOLDEN"))
        {
            std::string path = folder;
            path += "/";
            path += testing::UnitTest::GetInstance()->current_test_info()->name();
            path += ".png";
            EXPECT_TRUE(host::WritePng(path.c_str(), picture->width, picture->height, picture->pixels));
        }
        return picture;
    }

    SparkleFolder m_folder;
    shRandom m_random;
    spPS2VertexSetMaker m_maker;
    spPS2GeometrySourceReader m_reader = nullptr;
};

// The ball's mesh parts with their scale and colour at one key frame.
struct BallPart
{
    const char* name;
    // A pointer to member, so one table can reach the same part in whichever ball a test holds.
    spMeshSurface* ovBallExplosionSparkle::*part;
};
// The order has to match the scales and grey arrays of the key-frame test, which are read by the
// same index. The sphere stays last because it has a full colour instead of a grey.
const BallPart c_ballParts[] = {
    {"light beams", &ovBallExplosionSparkle::m_lightBeams}, {"sparks1", &ovBallExplosionSparkle::m_sparks1},
    {"sparks2", &ovBallExplosionSparkle::m_sparks2},         {"blast wave", &ovBallExplosionSparkle::m_blastWave},
    {"sphere", &ovBallExplosionSparkle::m_sphere},
};

// Reads the first element only, and from its surface properties, where the key-frame script's
// colours are expected to arrive.
spColor Diffuse(const spMeshSurface& mesh)
{
    return mesh.GetElement(0).GetSurfaceProperties()->GetMaterial().m_diffuse;
}

} // namespace

TEST_F(ovSparkleKindsDrawingTest, TheBallsKeyFramesScaleAndColourItsPartsAndHoldThemAfterTheirLastKey)
{
    // Flags 59 = 1 + 2 + 8 + 16 + 32 show all the parts and leave out 4, the camera shake.
    ovBallExplosionSparkle* ball = ovBallExplosionSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), 1.0f,
                                                                 59, m_scene);
    ASSERT_NE(ball, nullptr);
    for (const BallPart& part : c_ballParts)
        ASSERT_NE(ball->*part.part, nullptr) << part.name;
    ASSERT_NE(ball->m_flare, nullptr);
    // Pixel blend 4 on every element of the model.
    EXPECT_EQ((ball->m_sphere->GetElement(0).GetSurfaceProperties()->GetRenderStateGroup().GetPixelBlend()),
              spPixelBlendMode_Add);

    struct Case
    {
        float frame;
        float scales[5]; // light beams, sparks1, sparks2, blast wave, sphere
        float grey[4];   // light beams, sparks1, sparks2, blast wave
        spColor sphere;
        float flareRadius, flareGrey;
    };
    // Values between keys are interpolated. The blast wave goes from 76 at frame 28 to 82 at frame
    // 35, so frame 30 gives 76 + 6 × 2/7 = 77.714286. The sphere and flare have equal sizes in the
    // last two rows because their last keys are already behind them.
    const Case cases[] = {
        {10.0f, {80.0f, 56.0f, 38.0f, 12.142857f, 16.0f}, {0.181818f, 1.0f, 1.0f, 1.0f},
         spColor(0.789474f, 0.676692f, 0.0f, 1.0f), 10.875f, 0.714286f},
        // The light beams keep their scale from frame 20 on.
        {22.0f, {80.0f, 83.2f, 97.0f, 66.571429f, 18.4f}, {0.0f, 0.3f, 0.533333f, 1.0f},
         spColor(0.157895f, 0.047368f, 0.0f, 1.0f), 3.375f, 0.142857f},
        {30.0f, {80.0f, 83.2f, 97.0f, 77.714286f, 18.4f}, {0.0f, 0.0f, 0.0f, 0.5f}, spColor(0.0f, 0.0f, 0.0f, 1.0f),
         3.375f, 0.142857f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frame);
        // Frames count from 1, so frame 10 is 9 / 40 = 0.225 s on the clock.
        ball->SetTime((c.frame - 1.0f) / ovBallExplosionSparkle::c_framesPerSecond);
        // A step of zero applies the script at the time just set without moving the clock on.
        Manager().Update(0.0f);
        ASSERT_TRUE(ball->IsActive());
        for (int i = 0; i < 5; ++i)
        {
            const spMeshSurface& mesh = *(ball->*c_ballParts[i].part);
            EXPECT_NEAR(mesh.GetScale(), c.scales[i], 1e-3f) << c_ballParts[i].name;
            const spColor colour = Diffuse(mesh);
            // The first four parts are white scaled by one factor, so a single grey serves all
            // three channels. The sphere has its own value for each.
            if (i < 4)
            {
                EXPECT_NEAR(colour.r, c.grey[i], 1e-4f) << c_ballParts[i].name;
                EXPECT_NEAR(colour.g, c.grey[i], 1e-4f) << c_ballParts[i].name;
                EXPECT_NEAR(colour.b, c.grey[i], 1e-4f) << c_ballParts[i].name;
            }
            else
            {
                EXPECT_NEAR(colour.r, c.sphere.r, 1e-4f);
                EXPECT_NEAR(colour.g, c.sphere.g, 1e-4f);
                EXPECT_NEAR(colour.b, c.sphere.b, 1e-4f);
            }
        }
        EXPECT_NEAR(ball->m_flare->GetRadius(), c.flareRadius, 1e-3f);
        EXPECT_NEAR(ball->m_flare->GetColor().r, c.flareGrey, 1e-4f);
        // The flare fades through its colour while its alpha stays at 1.
        EXPECT_EQ(ball->m_flare->GetColor().a, 1.0f);
        EXPECT_EQ(ball->m_flare->GetPixelBlend(), spPixelBlendMode_Add);
    }
}

TEST_F(ovSparkleKindsDrawingTest, EachFlagShowsItsPartsAndFlagsZeroStayBusyWithoutDrawing)
{
    struct Case
    {
        int32_t flags;
        bool sparks, blastWave, flare, lightBeams, sphere;
    };
    // The flags add up: 49 = 1 + 16 + 32 shows sparks, light beams and sphere. Bit 4 has no column
    // because it shows no part, so 63 lights the same five columns as 59 would.
    const Case cases[] = {
        {0, false, false, false, false, false},  {1, true, false, false, false, false},
        {2, false, true, false, false, false},   {8, false, false, true, false, false},
        {16, false, false, false, true, false},  {32, false, false, false, false, true},
        {49, true, false, false, true, true},    {63, true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        ovBallExplosionSparkle* ball =
            ovBallExplosionSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), 1.0f, c.flags, m_scene);
        ASSERT_NE(ball, nullptr);
        // One flag governs both spark meshes, so they have to switch together.
        EXPECT_EQ(ball->m_sparks1->HasAttribute(S::c_drawsItself), c.sparks);
        EXPECT_EQ(ball->m_sparks2->HasAttribute(S::c_drawsItself), c.sparks);
        EXPECT_EQ(ball->m_blastWave->HasAttribute(S::c_drawsItself), c.blastWave);
        EXPECT_EQ(ball->m_flareGroup->HasAttribute(S::c_drawsItself), c.flare);
        EXPECT_EQ(ball->m_lightBeams->HasAttribute(S::c_drawsItself), c.lightBeams);
        EXPECT_EQ(ball->m_sphere->HasAttribute(S::c_drawsItself), c.sphere);
        // The sparkle node is only a holder. Its parts carry the drawing attribute, so it must not
        // draw in its own right.
        EXPECT_FALSE(ball->HasAttribute(S::c_drawsItself));
        if (c.flags == 0)
        {
            Manager().Update(0.1f);
            auto picture = DrawScene();
            for (const mlVector3D& p : {mlVector3D(0, 0, 0), mlVector3D(0, 0.5f, 0.5f), mlVector3D(0, -1, 0)})
                EXPECT_EQ(At(*picture, p), 0u);
            // Busy until its clock reaches frame 35.
            ball->SetTime(0.849f);
            Manager().Update(0.0f);
            EXPECT_TRUE(ball->IsActive());
            // The frame is 1 + 40 × time: 0.849 s is frame 34.96 and still busy, while 0.85 s is
            // frame 35, where the ball ends.
            ball->SetTime(0.85f);
            Manager().Update(0.0f);
            EXPECT_FALSE(ball->IsActive());
        }
        // Gives the ball back, since eight cases share a pool of two.
        ball->SetActive(false);
    }
}

TEST_F(ovSparkleKindsDrawingTest, TheBallsPartsDrawAdditivelyAtAKeyFrame)
{
    // Sphere and blast wave at frame 10: the sphere's crossed squares 3.2 across in yellow-orange, the
    // wave's ring from 0.97 to 1.21 in white over it, seen from above.
    m_camera->SetPosition(mlVector3D(0, 0, 12));
    // A quarter turn about +y swings the view from +x to -z, so the camera above the origin looks
    // straight down on the ring.
    m_camera->SetOrientation(mlQuaternion(mlVector3D(0, 1, 0), c_halfPi));
    // Flags 34 = 2 + 32: blast wave and sphere only.
    ovBallExplosionSparkle* ball =
        ovBallExplosionSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), 1.0f, 34, m_scene);
    ASSERT_NE(ball, nullptr);
    ball->SetTime(9.0f / 40.0f);
    Manager().Update(0.0f);
    auto picture = DrawScene();
    // This point is 0.71 from the centre, inside the sphere's squares, which reach 1.6, but short
    // of the wave's inner edge at 0.97. Only the sphere's colour of about (0.79, 0.68, 0) shows,
    // hence no blue and less green than red.
    const uint32_t sphere = At(*picture, mlVector3D(0.5f, 0.5f, 0));
    EXPECT_GT(Red(sphere), 0x80u) << std::hex << sphere;
    EXPECT_GT(Green(sphere), 0x60u);
    EXPECT_LT(Blue(sphere), 0x20u);
    EXPECT_LT(Green(sphere), Red(sphere));
    // At 1.1 the wave lies over the sphere. The sphere has no blue at this frame, so the blue seen
    // here has to come from the wave.
    const uint32_t wave = At(*picture, mlVector3D(0, 1.1f, 0));
    EXPECT_GT(Red(wave), 0xC0u) << std::hex << wave;
    EXPECT_GT(Blue(wave), 0xC0u);
    // Beyond both the wave's outer edge at 1.21 and the sphere's half-width of 1.6.
    EXPECT_EQ(At(*picture, mlVector3D(0, 2.0f, 0)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(1.8f, -1.8f, 0)), 0u);
    // The sparks and light beams stay hidden by the flags.
    EXPECT_EQ(At(*picture, mlVector3D(3.0f, 0, 0)), 0u);
}

TEST_F(ovSparkleKindsDrawingTest, AShakeExplosionShakesTheCameraTowardsItWithinThirtyUnits)
{
    struct Case
    {
        mlVector3D at;
        int32_t flags;
        bool shakes;
        mlVector3D amplitude;
    };
    // The shake's parameters hold each axis within 0.1: at 20 units the push is 1.5 x 500 / 900.
    const float near = 1.5f * 29.75f / 900.0f;
    // The push is 1.5 × (900 - distance²) / 900. The diagonal case is 29 units away, since 17.4² +
    // 23.2² = 841, which leaves 59 and a push of about 0.098. That stays under the limit of 0.1,
    // so its direction can be checked unclamped.
    const float diagonal = 1.5f * 59.0f / 900.0f;
    // Amplitudes point from the explosion to the camera, so their signs are opposite to the
    // position's. At 20 units the push would be 0.83 and is cut to 0.1. At exactly 30 units it is
    // zero and no shake is added. The last row is near enough but lacks flag 4.
    const Case cases[] = {
        {mlVector3D(20, 0, 0), 4, true, mlVector3D(-0.1f, 0, 0)},
        {mlVector3D(0, 20, 0), 4 | 32, true, mlVector3D(0, -0.1f, 0)},
        {mlVector3D(29.5f, 0, 0), 4, true, mlVector3D(-near, 0, 0)},
        {mlVector3D(0, -17.4f, 23.2f), 4, true, mlVector3D(0, 0.6f * diagonal, -0.8f * diagonal)},
        {mlVector3D(30, 0, 0), 4, false, mlVector3D(0, 0, 0)},
        {mlVector3D(0, 40, 0), 4, false, mlVector3D(0, 0, 0)},
        {mlVector3D(10, 0, 0), 32, false, mlVector3D(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << "," << c.at.z);
        ovTest::OneViewGame game;
        ASSERT_NE(game.GetView(0)->GetShakeScript(), nullptr);
        ovShakeScript& shake = *game.GetView(0)->GetShakeScript();
        // With the camera at the origin, the length of a case's position is its distance.
        game.Camera().SetPosition(mlVector3D(0, 0, 0));
        const int before = shake.GetShakeCount();
        ovBallExplosionSparkle* ball =
            ovBallExplosionSparkle::Occur(c.at, mlQuaternion(1, 0, 0, 0), 1.0f, c.flags, nullptr);
        ASSERT_NE(ball, nullptr);
        // The shake is added by Occur itself; no Update comes between. Comparing with the count
        // before leaves out shakes the script may already hold.
        ASSERT_EQ(shake.GetShakeCount(), before + (c.shakes ? 1 : 0));
        if (c.shakes)
        {
            // The newest shake is the last in the script.
            const mlVector3D& amplitude = shake.GetAmplitude(shake.GetShakeCount() - 1);
            EXPECT_NEAR(amplitude.x, c.amplitude.x, 1e-4f);
            EXPECT_NEAR(amplitude.y, c.amplitude.y, 1e-4f);
            EXPECT_NEAR(amplitude.z, c.amplitude.z, 1e-4f);
        }
        ball->SetActive(false);
    }
}

TEST_F(ovSparkleKindsDrawingTest, AStepPastTheLastKeyFrameParksTheBallWithoutALastFrame)
{
    ovBallExplosionSparkle* ball =
        ovBallExplosionSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), 1.0f, 2, m_scene);
    ASSERT_NE(ball, nullptr);
    // 33 / 40 s is frame 34, one short of the end. Update animates at the time it finds and then
    // moves the clock, so this step still draws frame 34 and leaves the clock at 0.925 s, frame
    // 38.
    ball->SetTime(33.0f / 40.0f);
    Manager().Update(0.1f);
    // Frame 34: the wave between its keys 28 and 35.
    const float scale = 76.0f + 6.0f / 7.0f * 6.0f;
    // Frame 34 is 6/7 of the way from 76 to 82, about 81.14.
    EXPECT_NEAR(ball->m_blastWave->GetScale(), scale, 1e-3f);
    ASSERT_TRUE(ball->IsActive());
    // The next step sees frame 38: off without animating.
    Manager().Update(0.1f);
    EXPECT_FALSE(ball->IsActive());
    // Parking also takes the ball out of the scene.
    EXPECT_EQ(ball->GetParent(), nullptr);
    // The scale is still that of frame 34, which shows that the ending step left the parts alone.
    EXPECT_NEAR(ball->m_blastWave->GetScale(), scale, 1e-3f);
    // Lent again it starts from the first key.
    ball = ovBallExplosionSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), 1.0f, 2, m_scene);
    Manager().Update(0.1f);
    // The scale is that of time zero, although the step was 0.1 s, because the clock moves only
    // after the parts are set.
    EXPECT_EQ(ball->m_blastWave->GetScale(), 1.0f);
}

TEST_F(ovSparkleKindsDrawingTest, TheMasterModelIsReadAgainAfterItsOwnerIsDestroyedAndAMissingFileDrawsNothing)
{
    spSceneNode* master = ovBallExplosionSparkle::GetMasterModel();
    ASSERT_NE(master, nullptr);
    auto* first = static_cast<ovBallExplosionSparkle*>(Manager().GetSparkle(S::SparkleType_BallExplosionSparkle, 0));
    auto* second = static_cast<ovBallExplosionSparkle*>(Manager().GetSparkle(S::SparkleType_BallExplosionSparkle, 1));
    // The first ball of the pool uses the master model itself, while later ones get copies. The
    // master therefore lives and dies with that first ball.
    EXPECT_EQ(first->m_model, master);
    EXPECT_NE(second->m_model, master);
    ASSERT_NE(second->m_sphere, nullptr);
    EXPECT_NE(second->m_sphere, first->m_sphere);
    // A copy carries the changed render states.
    EXPECT_EQ(second->m_sphere->GetElement(0).GetSurfaceProperties()->GetRenderStateGroup().GetPixelBlend(),
              spPixelBlendMode_Add);
    // The switcher between the sparkle and its model.
    ASSERT_NE(first->GetFirstChild(), nullptr);
    EXPECT_TRUE(first->GetFirstChild()->GetTypeInformation() == ovAdditiveStateSwitcher::GetStaticTypeInformation());
    EXPECT_EQ(first->GetFirstChild()->GetFirstChild(), master);

    // Shutdown destroys the ball that owns the master. The shared pointer has to become null with
    // it, or the next preload would copy from a destroyed model.
    ovSparkleManager::Shutdown();
    EXPECT_EQ(ovBallExplosionSparkle::GetMasterModel(), nullptr);
    ASSERT_TRUE(ovSparkleManager::Startup());
    Manager().PreloadSparkle(S::SparkleType_BallExplosionSparkle, 1);
    ASSERT_NE(ovBallExplosionSparkle::GetMasterModel(), nullptr);
    EXPECT_NE(static_cast<ovBallExplosionSparkle*>(Manager().GetSparkle(S::SparkleType_BallExplosionSparkle, 0))
                  ->m_sphere,
              nullptr);

    // Without the file the model is empty: the clock runs and nothing is drawn.
    ovSparkleManager::Shutdown();
    // A root that does not exist makes the model file impossible to find when the pool is filled
    // again.
    hrDirectory::SetRoot("\\NOWHERE\\");
    ASSERT_TRUE(ovSparkleManager::Startup());
    Manager().PreloadSparkle(S::SparkleType_BallExplosionSparkle, 2);
    ovBallExplosionSparkle* ball =
        ovBallExplosionSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), 1.0f, 63, m_scene);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->m_sphere, nullptr);
    EXPECT_EQ(ball->m_flare, nullptr);
    Manager().Update(0.25f);
    Manager().Update(0.25f);
    // Steps of 0.25 add up to 0.5 without rounding, so an exact comparison holds. That is frame
    // 21, well before the end at 35.
    EXPECT_EQ(ball->GetTime(), 0.5f);
    auto picture = DrawScene();
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 0)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0, 0.5f, 0.5f)), 0u);
}

TEST_F(ovSparkleKindsDrawingTest, RadialBoltsRunFromTheCentreToTheirGrowingRing)
{
    // Seen from above: the ring in the world's x-y plane.
    m_camera->SetPosition(mlVector3D(0, 0, 12));
    m_camera->SetOrientation(mlQuaternion(mlVector3D(0, 1, 0), c_halfPi));
    auto* radial = Request<ovRadialLightning>(S::SparkleType_RadialLightning);
    ASSERT_NE(radial, nullptr);
    EXPECT_TRUE(radial->HasAttribute(S::c_drawsItself));
    radial->m_radius = 20.0f;
    // With a life of one second, elapsed time equals progress: the ring radius is 20 × time and
    // the brightness 1 - time.
    radial->m_duration = 1.0f;
    // At life 0: fifteen bolts of no length at full brightness.
    Manager().Update(0.0f);
    EXPECT_FLOAT_EQ(radial->Brightness(), 1.0f);
    auto picture = DrawScene();
    for (const mlVector3D& point : radial->m_ringPoints)
        EXPECT_EQ(point.Magnitude(), 0.0f);
    EXPECT_EQ(At(*picture, mlVector3D(1.0f, 0, 0)), 0u);

    Manager().Update(0.1f);
    picture = DrawScene();
    // A tenth of the life gives 20 × 0.1 = 2 for the radius and 1 - 0.1 = 0.9 for the brightness.
    EXPECT_NEAR(radial->RingRadius(), 2.0f, 1e-5f);
    EXPECT_NEAR(radial->Brightness(), 0.9f, 1e-6f);
    EXPECT_NEAR(radial->m_ringPoints[0].x, 2.0f, 1e-3f);
    EXPECT_NEAR(radial->m_ringPoints[4].Magnitude(), 2.0f, 1e-3f);
    // Bolt 0 runs along x; nothing beyond the ring.
    EXPECT_TRUE(Lit(Near(*picture, mlVector3D(1.0f, 0, 0))));
    // Well outside the radius of 2, and Near looks at the neighbouring pixels too, so a bolt
    // overshooting the ring would be caught.
    EXPECT_EQ(Near(*picture, mlVector3D(3.5f, 0, 0)), 0u);
    EXPECT_EQ(Near(*picture, mlVector3D(0, -3.5f, 0)), 0u);
    // At the end of its life the ring has its full radius and no brightness.
    radial->m_lifeTime = 1.0f;
    // Both values follow from m_lifeTime when asked, so setting the clock by hand is enough and no
    // Update is needed.
    EXPECT_FLOAT_EQ(radial->RingRadius(), 20.0f);
    EXPECT_FLOAT_EQ(radial->Brightness(), 0.0f);
    radial->SetActive(false);
    EXPECT_FALSE(radial->HasAttribute(S::c_drawsItself));
}

TEST_F(ovSparkleKindsDrawingTest, CreatureLightningGlowsOnBoundedNodesAndChainsEveryStrideThNode)
{
    // The creature: a root bounded at (0, 0, 0) with children along +y, 1 apart, the odd ones bounded.
    auto* creature = new spSceneNode;
    creature->SetParent(m_scene);
    creature->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 5.0f));
    // Child i sits at y = 0.25 × i. Odd ones have bounds whose centre is one unit above the node,
    // which separates a glow on the bounds from one on the node's own place.
    for (int i = 1; i <= 24; ++i)
    {
        auto* node = new spSceneNode;
        node->SetParent(creature);
        node->SetPosition(mlVector3D(0, 0.25f * static_cast<float>(i), 0));
        if (i % 2 == 1)
            node->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 1), 2.0f));
    }
    // Requested without a parent, so no scene draws it; the test calls Render itself. The target
    // is set afterwards, before the first draw.
    auto* lightning = static_cast<ovCreatureLightning*>(
        Manager().RequestSparkle(S::SparkleType_CreatureLightning, mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0),
                                 1.0f, nullptr));
    ASSERT_NE(lightning, nullptr);
    // Switched on it draws itself.
    EXPECT_TRUE(lightning->HasAttribute(S::c_drawsItself));
    lightning->m_target = creature;
    // A phase of 0: full brightness.
    m_random.Seed(shRandomGenerator::StateBefore(0));
    auto picture = Draw([&] { lightning->Render(); });
    // A glow on the root (size 0.5) and on each bounded child, one above its place (size 0.2).
    EXPECT_TRUE(Lit(At(*picture, mlVector3D(0, 0, 0.3f))));
    EXPECT_TRUE(Lit(At(*picture, mlVector3D(0, 0.25f, 1.0f))));
    EXPECT_TRUE(Lit(At(*picture, mlVector3D(0, 0.75f, 1.15f))));
    // Child 2 has no bounds and gets no glow; its neighbours at 0.25 and 0.75 do not reach this
    // far.
    EXPECT_EQ(At(*picture, mlVector3D(0, 0.5f, 1.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0, -1.0f, 0)), 0u);
    // The root and its 24 children are all visited, with or without bounds.
    EXPECT_EQ(lightning->m_visitCount, 25);
    ASSERT_GE(lightning->m_pointStride, 10);
    ASSERT_LE(lightning->m_pointStride, 19);
    // The root and, for an odd stride, the bounded child of that visit number.
    const int stride = lightning->m_pointStride;
    // Chain points come from visits 0, stride, 2 × stride and so on, but only where the node has
    // bounds. Stride 11 picks visits 0, 11 and 22, and 22 is even and unbounded, which leaves two
    // points. Stride 10 picks 0, 10 and 20 and keeps only the root.
    ASSERT_EQ(lightning->m_pointCount, 1 + stride % 2);
    if (stride % 2 == 1)
    {
        // Visit numbers equal child numbers here, as the root is visit 0, so the point lies at
        // 0.25 × stride.
        EXPECT_NEAR(lightning->m_points[1].y, 0.25f * static_cast<float>(stride), 1e-5f);
        EXPECT_TRUE(Lit(Near(*picture, mlVector3D(0, 0.125f * static_cast<float>(stride), 0.5f))));
    }
    EXPECT_EQ(lightning->m_renderCount, 1);
    lightning->SetActive(false);
}

TEST_F(ovSparkleKindsDrawingTest, CreatureLightningWithoutBoundsOrWithFewNodesDrawsNoChain)
{
    struct Case
    {
        int children;
        bool bounded;
        int points;
    };
    // The stride is at least 10. Five children make six visits, so only the root, visit 0, can
    // become a point, and a single point has nothing to be joined to. Twelve children without
    // bounds give no points at all.
    const Case cases[] = {{12, false, 0}, {5, true, 1}, {0, true, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.children << (c.bounded ? " bounded" : ""));
        auto* creature = new spSceneNode;
        creature->SetParent(m_scene);
        for (int i = 0; i < c.children; ++i)
        {
            auto* node = new spSceneNode;
            node->SetParent(creature);
            node->SetPosition(mlVector3D(0, static_cast<float>(i), 0));
            if (c.bounded)
                node->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
        }
        if (c.bounded)
            creature->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
        auto* lightning = static_cast<ovCreatureLightning*>(Manager().RequestSparkle(
            S::SparkleType_CreatureLightning, mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), 1.0f, nullptr));
        ASSERT_NE(lightning, nullptr);
        lightning->m_target = creature;
        m_random.Seed(shRandomGenerator::StateBefore(0));
        auto picture = Draw([&] { lightning->Render(); });
        EXPECT_EQ(lightning->m_pointCount, c.points);
        // The root's glow depends on its bounds alone, so it appears even where there is no chain.
        EXPECT_EQ(Lit(At(*picture, mlVector3D(0, 0, 0))), c.bounded);
        // No bolt between the nodes.
        if (c.children > 1)
        {
            // The nodes lie along y, so a bolt between them would cross this point midway between
            // children 2 and 3.
            EXPECT_EQ(At(*picture, mlVector3D(0, 2.5f, 0)), 0u);
        }
        // The sparkle is switched off before its target is deleted, so it never draws with a
        // pointer to a destroyed node.
        lightning->SetActive(false);
        delete creature;
    }
}

TEST_F(ovSparkleKindsDrawingTest, TheWorldStrikeIsTestedEveryFourthDrawAndRedrawnBetween)
{
    auto* creature = new spSceneNode;
    creature->SetParent(m_scene);
    // The bounds are kept tiny so that the root's glow stays away from the strike's test point. In
    // the chain test a radius of 5 gives a glow of 0.5, so 0.1 gives about 0.01.
    creature->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 0.1f));
    auto* lightning = static_cast<ovCreatureLightning*>(Manager().RequestSparkle(
        S::SparkleType_CreatureLightning, mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), 1.0f, nullptr));
    ASSERT_NE(lightning, nullptr);
    lightning->m_target = creature;
    // The draw count outlives a loan, so the start is read instead of taken as zero.
    const int start = lightning->m_renderCount;
    // Strike draws come on multiples of four; without a collision scene nothing is hit there.
    for (int draw = 0; draw < 9; ++draw)
    {
        SCOPED_TRACE(draw);
        // From a start of 0, draws 0, 4 and 8 test for a strike and the other six reuse what is
        // stored.
        const bool strikeDraw = (start + draw) % 4 == 0;
        if (!strikeDraw)
        {
            // Plants a hit by hand, since nothing in this scene can be struck. It stays set until
            // the next strike draw, which finds nothing and clears it.
            lightning->m_strikeHit = true;
            lightning->m_strikePoint = mlVector3D(0, 0, 4);
        }
        // The same seed before each draw keeps random brightness from deciding whether a bolt
        // counts as lit.
        m_random.Seed(shRandomGenerator::StateBefore(0));
        auto picture = Draw([&] { lightning->Render(); });
        EXPECT_EQ(lightning->m_strikeHit, !strikeDraw);
        // The stored strike is drawn between strike draws only.
        EXPECT_EQ(Lit(Near(*picture, mlVector3D(0, 0, 2.5f))), !strikeDraw);
    }
    EXPECT_EQ(lightning->m_renderCount, start + 9);

    // A target that left its scene ends it at the next draw; the draw count goes on with the next lend.
    creature->SetParent(nullptr);
    Draw([&] { lightning->Render(); });
    EXPECT_FALSE(lightning->IsActive());
    // The draw that finds the target gone ends the sparkle before it is counted.
    EXPECT_EQ(lightning->m_renderCount, start + 9);
    auto* again = static_cast<ovCreatureLightning*>(Manager().RequestSparkle(
        S::SparkleType_CreatureLightning, mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), 1.0f, nullptr));
    ASSERT_EQ(again, lightning);
    // The creature goes back into the scene before the next draw; outside it, that draw would end
    // the sparkle again without a count.
    creature->SetParent(m_scene);
    Draw([&] { lightning->Render(); });
    EXPECT_EQ(lightning->m_renderCount, start + 10);
    lightning->SetActive(false);
}

TEST_F(ovSparkleKindsDrawingTest, CameraFacingRingsKeepTheirPlaceWhileOrientedRingsTurnWithTheSparkle)
{
    // Four sprites at a third of the life: radius 2, alpha 170; the sparkle turned 45 degrees about x.
    const mlQuaternion turn(mlVector3D(1, 0, 0), c_halfPi / 2.0f);
    // A sprite at radius 2 turned by 45 degrees lands at 2 × 0.7071 = 1.414 on both y and z.
    const float d = 2.0f * 0.7071068f;
    for (int32_t flags : {0, 1})
    {
        SCOPED_TRACE(flags);
        ovParticleRingSparkle* ring = ovParticleRingSparkle::Occur(mlVector3D(0, 0, 0), turn, nullptr, m_scene, 4.0f,
                                                                   1.0f, 0.0f, 4, 0.0f, 0.3f, flags);
        ASSERT_NE(ring, nullptr);
        Manager().Update(1.0f / 3.0f);
        auto picture = DrawScene();
        // Flag 1 makes the ring face the camera and ignore the sparkle's turn, so its four sprites
        // stay on the y and z axes. With 0 they turn with the sparkle onto the diagonals. Each
        // place is therefore lit in exactly one of the two runs.
        const bool oriented = flags == 0;
        EXPECT_EQ(Lit(At(*picture, mlVector3D(0, 0, 2))), !oriented);
        EXPECT_EQ(Lit(At(*picture, mlVector3D(0, 2, 0))), !oriented);
        EXPECT_EQ(Lit(At(*picture, mlVector3D(0, d, d))), oriented);
        EXPECT_EQ(Lit(At(*picture, mlVector3D(0, -d, -d))), oriented);
        EXPECT_EQ(At(*picture, mlVector3D(0, 0, 0)), 0u);
        EXPECT_EQ(At(*picture, mlVector3D(0, 0, 3.5f)), 0u);
        ring->SetActive(false);
    }
}

TEST_F(ovSparkleKindsDrawingTest, EachBurstDrawsItsPiecesAlongItsDirections)
{
    constexpr uint32_t c_seed = 11;
    constexpr int32_t c_count = 12;
    // Half-way through a life of 1 s with radius 4: tips at 2.
    auto* sprites = Request<ovSphereSpriteSparkle>(S::SparkleType_SphereSpriteSparkle);
    auto* lines = Request<ovSphereLineSparkle>(S::SparkleType_SphereLineSparkle);
    auto* streaks = Request<ovSphereStretchSpriteSparkle>(S::SparkleType_SphereStretchSpriteSparkle);
    auto* hemisphere = Request<ovHemiSphereStretchSpriteSparkle>(S::SparkleType_HemiSphereStretchSpriteSparkle);
    ASSERT_NE(hemisphere, nullptr);
    // The shared seed lets the test work out the same directions through ovSphereBurstDirection
    // that the sparkles draw along.
    sprites->m_seed = lines->m_seed = streaks->m_seed = hemisphere->m_seed = c_seed;
    sprites->m_count = lines->m_count = streaks->m_count = hemisphere->m_count = c_count;
    sprites->m_duration = lines->m_duration = streaks->m_duration = hemisphere->m_duration = 1.0f;
    sprites->m_radius = lines->m_radius = hemisphere->m_radius = 4.0f;
    streaks->m_radius = 2.0f;
    lines->m_colour = 0xFF00FF00u;
    const S* all[4] = {sprites, lines, streaks, hemisphere};
    for (const S* shown : all)
    {
        SCOPED_TRACE(shown->GetTypeInformation().m_name);
        // Leaves only one burst enabled, so a lit pixel can only belong to the kind under test.
        for (const S* other : all)
            const_cast<S*>(other)->SetAttribute(S::c_enabled, other == shown);
        Manager().Update(0.0f);
        // The clock is set after the zero step, so the drawing that follows sees exactly half of
        // the one-second life.
        for (const S* other : all)
            const_cast<S*>(other)->SetTime(0.5f);
        auto picture = DrawScene();
        int lit = 0;
        int pieces = 0;
        for (int32_t i = 0; i < c_count; ++i)
        {
            const bool hemi = shown == hemisphere;
            // Has to agree with what each kind uses for its own directions, or the points looked
            // at would miss the pieces.
            const float w = shown == lines || hemi ? 0.5f : 0.0f;
            const mlVector3D direction = ovSphereBurstDirection(c_seed, i, w, hemi);
            // Seen edge-on a piece leaves no mark.
            if (std::fabs(direction.x) > 0.9f)
                continue;
            // Directions close to the x axis point along the view and were skipped, so the limits
            // below are measured against the pieces counted here, not all twelve.
            ++pieces;
            // The sprite at the tip, the others along the way.
            const float along = shown == sprites ? 2.0f : 1.0f;
            const uint32_t pixel = Near(*picture, direction * along);
            lit += Lit(pixel) ? 1 : 0;
            if (shown == lines)
            {
                EXPECT_GT(Green(pixel), Red(pixel));
            }
        }
        // One piece may miss, as a thin piece can slip past even the patch that Near looks at.
        EXPECT_GE(lit, pieces - 1) << pieces;
        // Guards the check above: were most directions skipped, it would pass while proving
        // little.
        EXPECT_GT(pieces, 6);
        if (shown == hemisphere)
        {
            // The hemisphere opens towards +z, so nothing may show below the centre.
            for (float y : {-2.0f, 0.0f, 2.0f})
                EXPECT_EQ(At(*picture, mlVector3D(0, y, -2.5f)), 0u) << y;
        }
    }
}

TEST_F(ovSparkleKindsDrawingTest, AtTheStartOutwardPiecesSitAtTheCentreAndInwardOnesAtTheRadius)
{
    constexpr uint32_t c_seed = 4;
    constexpr int32_t c_count = 10;
    auto* sprites = Request<ovSphereSpriteSparkle>(S::SparkleType_SphereSpriteSparkle);
    ASSERT_NE(sprites, nullptr);
    sprites->m_seed = c_seed;
    sprites->m_count = c_count;
    sprites->m_radius = 3.0f;
    for (bool inward : {false, true})
    {
        SCOPED_TRACE(inward);
        sprites->m_inward = inward;
        // A zero step keeps the burst at its start, where the outward pieces have gone no distance
        // and the inward ones have the whole radius of 3 to go.
        Manager().Update(0.0f);
        auto picture = DrawScene();
        EXPECT_EQ(Lit(Near(*picture, mlVector3D(0, 0, 0))), !inward);
        for (int32_t i = 0; i < c_count; ++i)
        {
            const mlVector3D tip = ovSphereBurstDirection(c_seed, i, 0.0f, false) * 3.0f;
            // A tip that appears close to the centre on the screen cannot be told from the centre
            // itself, which is lit in the outward run, so such tips are left out.
            if (std::fabs(tip.y) + std::fabs(tip.z) > 0.5f)
            {
                EXPECT_EQ(Lit(Near(*picture, tip)), inward) << i;
            }
        }
    }
    // A ring of no sprites, or fewer, draws nothing.
    sprites->SetActive(false);
    // Zero is tried with the oriented ring and -3 with the camera-facing one, so both ways of
    // drawing meet a count without sprites.
    for (int32_t count : {0, -3})
    {
        ovParticleRingSparkle* ring = ovParticleRingSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0),
                                                                   nullptr, m_scene, 4.0f, 1.0f, 0.0f, count, 0.0f,
                                                                   0.3f, count == 0 ? 0 : 1);
        // A useless count does not refuse the request: the sparkle is still lent and takes its
        // steps.
        ASSERT_NE(ring, nullptr);
        Manager().Update(0.25f);
        auto picture = DrawScene();
        for (const mlVector3D& p : {mlVector3D(0, 0, 0), mlVector3D(0, 0, 1.5f), mlVector3D(0, 1.5f, 0)})
            EXPECT_EQ(At(*picture, p), 0u) << count;
        ring->SetActive(false);
    }
}

TEST_F(ovSparkleKindsDrawingTest, ACircleStripRunsFromItsSecondToItsFirstRingColour)
{
    // The circle's plane turned onto the world's y-z plane, half-way: rings of radius 0.5 and 2.5.
    ovGeometryCircleSparkle* circle = ovGeometryCircleSparkle::Occur(
        mlVector3D(0, 0, 0), mlQuaternion(mlVector3D(0, 1, 0), c_halfPi), nullptr, m_scene, 1.0f, 5.0f, 0.0f, 0.0f,
        1.0f, 0xFFFF0000u, 0xFF0000FFu, 30, c_catmullRomLinear, 1.0f, 0);
    ASSERT_NE(circle, nullptr);
    // Half of the one-second life brings the two radii to half their final 1 and 5, that is 0.5
    // and 2.5.
    Manager().Update(0.5f);
    auto picture = DrawScene();
    for (const mlVector3D& direction : {mlVector3D(0, 1, 0), mlVector3D(0, 0, 1), mlVector3D(0, -0.6f, 0.8f)})
    {
        SCOPED_TRACE(testing::Message() << direction.y << "," << direction.z);
        // The samples lie 0.2 inside either edge, a tenth of the 2.0 wide strip, so the nearer
        // ring's colour outweighs the other there.
        const uint32_t inner = At(*picture, direction * 0.7f);
        const uint32_t outer = At(*picture, direction * 2.3f);
        EXPECT_GT(Red(inner), Blue(inner)) << std::hex << inner;
        EXPECT_GT(Blue(outer), Red(outer)) << std::hex << outer;
        // Just inside the hole and just past the outer edge: the strip has to stop at both rings.
        EXPECT_EQ(At(*picture, direction * 0.3f), 0u);
        EXPECT_EQ(At(*picture, direction * 2.8f), 0u);
    }
}

namespace
{

// Generic model sparkles over model files in "host/sparkle/" and their animation prototypes.
class ovSparkleGenericTest : public ovTest::ActorModelFolder
{
protected:
    void SetUp() override
    {
        ActorModelFolder::SetUp();
        StartModels();
        spxEffectManager::Startup();
        // "boom" has an animation of its own name, "flare" only others, "plain" no prototype node.
        WriteModel("sparkle", "boom", "AnimProto_Boom");
        // The matching animation comes second on purpose; picking the first one regardless would
        // play "Spin" and fail the test.
        AddPrototype("AnimProto_Boom", "AnimSourceSet_Boom", {{"Spin", 1.0f}, {"boom", 1.0f}});
        WriteModel("sparkle", "flare", "animproto_flare");
        // This node name is spelt in lower case, unlike the one for "boom", so finding a prototype
        // must not depend on case.
        AddPrototype("animproto_flare", "AnimSourceSet_flare", {{"Spin", 1.0f}, {"Other", 1.0f}});
        WriteModel("sparkle", "plain", "mesh");
        ASSERT_TRUE(ovSparkleManager::Startup());
        // The order decides the places in the manager's list: "boom" takes 0 and 1, "flare" 2 and
        // 3, "plain" 4 and 5. The test of parked sparkles counts on it.
        for (const char* name : {"boom", "flare", "plain"})
            Manager().PreloadSparkle(ovSparkleIdentifier{"sparkle", name, ""}, 2);
        Manager().FinishPreloading();
    }
    void TearDown() override
    {
        // The sparkles go before the models and effects they were built from.
        ovSparkleManager::Shutdown();
        StopModels();
        spxEffectManager::Shutdown();
        ActorModelFolder::TearDown();
    }

    static ovSparkleManager& Manager() { return *ovSparkleManager::GetInstance(); }
    // Asks by folder and model name, without a parent node. The identifier has to match one of
    // those preloaded in SetUp.
    static ovSparkleGeneric* Request(const char* name)
    {
        return Manager().RequestSparkle(ovSparkleIdentifier{"sparkle", name, ""}, mlVector3D(0, 0, 0),
                                        mlQuaternion(1, 0, 0, 0), 1.0f, nullptr);
    }
};

} // namespace

TEST_F(ovSparkleGenericTest, TheAnimationNamedLikeTheModelPlaysElseTheFirstAndWithoutAPrototypeThereIsNoActor)
{
    struct Case
    {
        const char* name;
        bool actor;
        const char* animation;
    };
    // "boom" finds its own name, "flare" falls back to its first animation, and "plain" has no
    // prototype node, so it gets neither actor nor controller.
    const Case cases[] = {{"boom", true, "boom"}, {"flare", true, "Spin"}, {"plain", false, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovSparkleGeneric* sparkle = Request(c.name);
        ASSERT_NE(sparkle, nullptr);
        ASSERT_EQ(sparkle->GetActor() != nullptr, c.actor);
        if (!c.actor)
        {
            EXPECT_EQ(sparkle->GetController(), nullptr);
            // Nothing to wait for: it ends at its first update.
            Manager().Update(0.1f);
            // The sparkle lasts as long as its animation plays, so one without a controller is
            // already done.
            EXPECT_FALSE(sparkle->IsActive());
            continue;
        }
        EXPECT_EQ(sparkle->GetActor()->GetParent(), sparkle);
        ASSERT_NE(sparkle->GetController(), nullptr);
        // The controller's source names the animation that was really chosen.
        EXPECT_EQ(sparkle->GetController()->GetSource()->GetName(), c.animation);
        EXPECT_TRUE(sparkle->GetController()->IsPlaying());
        EXPECT_FALSE(sparkle->GetActor()->m_suspended);
        // Parked ones stay suspended.
        const ovSparkleGeneric* parked = Manager().GetGenericSparkles()[&c - cases == 0 ? 1 : 3];
        // The request lent the first of the pair, so the spare is at index 1 for "boom" and 3 for
        // "flare". Its actor exists but must stay suspended while nobody uses it.
        ASSERT_NE(parked->GetActor(), nullptr);
        EXPECT_TRUE(parked->GetActor()->m_suspended);
    }
}

TEST_F(ovSparkleGenericTest, AFinishedAnimationParksTheSparkleAndARequestRestartsItFromTimeZero)
{
    ovSparkleGeneric* sparkle = Request("boom");
    ASSERT_NE(sparkle, nullptr);
    bkAnimationController* controller = sparkle->GetController();
    ASSERT_NE(controller, nullptr);
    // Half of the one-second animation: an Update here must leave the sparkle running.
    controller->SetTime(0.5f);
    Manager().Update(0.1f);
    EXPECT_TRUE(sparkle->IsActive());
    // Played to its end (1 s, once).
    controller->SetTime(1.0f);
    // The controller reports its end by itself, before the manager steps; the following Update is
    // what parks the sparkle.
    ASSERT_TRUE(controller->IsFinished());
    Manager().Update(0.1f);
    EXPECT_FALSE(sparkle->IsActive());
    // Parking suspends the actor and stops its controller, so an idle sparkle in the pool does not
    // animate.
    EXPECT_TRUE(sparkle->GetActor()->m_suspended);
    EXPECT_FALSE(controller->IsPlaying());
    EXPECT_EQ(Request("boom"), sparkle);
    // The restart has to rewind the controller. Left at its end it would still count as finished,
    // and the next Update would park the sparkle at once.
    EXPECT_EQ(controller->GetTime(), 0.0f);
    EXPECT_TRUE(controller->IsPlaying());
    EXPECT_FALSE(controller->IsFinished());
}
