/*
 * Checks the projectile visuals in two ways: records, collision spheres, cloning and the kite's
 * geometry through direct calls, and drawing through a primitive device that keeps the vertices,
 * sprites and transforms it is given. The kite picks its texture mirroring from noise, so the
 * drawing fixture fills the noise table with one chosen draw, s_draw, which makes the output
 * predictable. A new s_draw takes effect only after the noise is shut down and started again. Kite
 * and sprite drawing also need BeginRender first, while a model is drawn by walking its node tree.
 */
#include "game/weapons/OV_ProjectileVisuals.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/support/OV_WeaponRecordText.h"
#include "tests/support/UT_NoiseTableGuard.h"

#include "platform/host/HOST_Settings.h"
#include "render/scene/SP_SceneNodeBehaviour.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr float c_pi = 3.14159265f;

// Every noise lattice value is -1 + 2 × draw / 65535 for the draw this gives.
uint32_t s_draw = 0;
// The noise source is a plain function, so a test passes its value through s_draw: 0 makes the
// noise -1 everywhere and 65535 makes it 1.
uint32_t Draw()
{
    return s_draw;
}

using ovProjectileVisualsTest = ovTest::WeaponRecordFolder;

TEST_F(ovProjectileVisualsTest, TraitsReadTheirBlocksAndMissingOnesGiveTheDefaults)
{
    ovSpriteKiteVisualStaticData kite;
    // A sprite block does not serve a kite: the read fails and the kite gets its defaults, not the
    // sprite's radius of 2.
    EXPECT_FALSE(ReadRecord(kite, "~SpriteVisualBlock\n{\n\tSpriteRadius:\t2\n}\n"));
    EXPECT_EQ(kite.m_traits.m_radius, 0.25f);
    EXPECT_EQ(kite.m_traits.m_tailLength, 3.5f);
    EXPECT_TRUE(ReadRecord(kite, "~KiteVisualBlock\n{\n\tKiteRadius:\t0.5\n\tKiteTailLength:\t6\n}\n"));
    EXPECT_EQ(kite.m_traits.m_radius, 0.5f);
    EXPECT_EQ(kite.m_traits.m_tailLength, 6.0f);

    ovSpriteBoltVisualStaticData sprite;
    EXPECT_TRUE(ReadRecord(sprite, "~SpriteVisualBlock\n{\n\tSpriteRadius:\t2\n}\n"));
    EXPECT_EQ(sprite.m_traits.m_radius, 2.0f);

    ovProjectileModelVisualStaticData model;
    EXPECT_TRUE(ReadRecord(model, "~ModelVisualBlock\n{\n\tModelDirectory:\t\"weapons/x\"\n"
                                  "\tModelFile:\t\"shell\"\n\tModelScale:\t3\n}\n"));
    EXPECT_STREQ(model.m_traits.GetDirectory().c_str(), "weapons/x");
    EXPECT_STREQ(model.m_traits.GetFileName().c_str(), "shell");
    EXPECT_EQ(model.m_traits.m_scale, 3.0f);
    // The block lacks its closing brace. The failed read resets the whole record, so the scale
    // returns to 1 and the 3 read before is lost.
    EXPECT_FALSE(ReadRecord(model, "~ModelVisualBlock\n{\n\tModelDirectory:\t\"weapons/x\"\n"));
    EXPECT_STREQ(model.m_traits.GetFileName().c_str(), "");
    EXPECT_EQ(model.m_traits.m_scale, 1.0f);

    // Written as key, tab and value lines, and read back the same.
    kite.m_traits.m_tailLength = 9.0f;
    const std::string text = WriteRecord(kite);
    // Keys are written with padding before the tab, while the hand-made blocks above have none;
    // the reader takes both forms.
    EXPECT_NE(text.find("KiteTailLength: \t9"), std::string::npos) << text;
    ovSpriteKiteVisualStaticData again;
    EXPECT_TRUE(ReadRecord(again, text));
    EXPECT_EQ(again.m_traits.m_tailLength, 9.0f);
}

TEST_F(ovProjectileVisualsTest, VisualsMakeTheirRecordsAndCollisionSpheres)
{
    ovSpriteBoltVisual sprite;
    ovSpriteKiteBoltVisual kite;
    ovProjectileModelVisual model;
    ovSpriteBoltVisualStaticData spriteRecord;
    spriteRecord.m_traits.m_radius = 0.75f;
    ovSpriteKiteVisualStaticData kiteRecord;
    kiteRecord.m_traits.m_radius = 1.5f;
    sprite.SetStaticData(&spriteRecord);
    kite.SetStaticData(&kiteRecord);
    const struct
    {
        ovWeaponVisualBase* visual;
        float radius;
    } c_cases[] = {{&sprite, 0.75f}, {&kite, 1.5f}, {&model, 0.1f}};
    // The model has no record set and answers with a radius of 0.1, while the other two take the
    // radius from their traits.
    for (const auto& c : c_cases)
    {
        // Starts away from zero, so a visual that leaves the offset untouched fails the check.
        mlVector3D offset(1.0f, 1.0f, 1.0f);
        float radius = 0.0f;
        c.visual->CalculateCollisionSphereAndOffset(offset, radius);
        EXPECT_EQ(offset.x + offset.y + offset.z, 0.0f);
        EXPECT_EQ(radius, c.radius);
        // Both calls make new objects that belong to the caller. They are deleted through their
        // base types here.
        ovWeaponVisualStaticData* record = c.visual->GetStaticStruct();
        ovWeaponVisualTraitsBase* traits = c.visual->GetTraitStruct();
        EXPECT_NE(record, nullptr);
        EXPECT_NE(traits, nullptr);
        delete record;
        delete traits;
    }
}

TEST_F(ovProjectileVisualsTest, CloneCopiesOnlyTheBoundingVolume)
{
    ovSpriteBoltVisual b;
    ovSpriteBoltVisualStaticData recordA;
    ovSpriteBoltVisualStaticData recordB;
    b.SetStaticData(&recordB);
    const spBoundingVolume volume(mlVector3D(1.0f, 2.0f, 3.0f), 4.0f);
    // The base's volume is protected: reach it through a visual of the test's.
    struct Visual : ovSpriteBoltVisual
    {
        void SetVolume(const spBoundingVolume& v) { m_boundingVolume = v; }
    } source;
    source.SetVolume(volume);
    source.SetStaticData(&recordA);
    // The two visuals have different records, so a copied record pointer would show: the target
    // has to keep recordB while it takes over the sphere of radius 4 around (1, 2, 3).
    b.Clone(source);
    EXPECT_EQ(b.GetStaticData(), &recordB);
    EXPECT_EQ(b.GetBoundingVolume().GetSphereRadius(), 4.0f);
    EXPECT_EQ(b.GetBoundingVolume().GetSphereCentre().y, 2.0f);
}

TEST(ovSpriteKiteBoltVisualTest, NoiseMirrorsTheTextureOneOfFourWaysAndOneCollapses)
{
    // The rows match (noise + 1) × 2 rounded down: 0 leaves the texture as it is, 1 mirrors u, 2
    // mirrors v and 3 mirrors both. So 0.99 gives 3.98 and still falls under 3, but 1.0 gives 4
    // and -1.5 gives -1, and outside 0 to 3 all four coordinates become 0.
    const struct
    {
        float noise;
        float ua, va, ub, vb;
    } c_cases[] = {
        {-1.0f, 0, 0, 1, 1}, {-0.5f, 1, 0, 0, 1}, {0.0f, 0, 1, 1, 0}, {0.5f, 1, 1, 0, 0}, {0.99f, 1, 1, 0, 0},
        {1.0f, 0, 0, 0, 0},  {-1.5f, 0, 0, 0, 0},
    };
    for (const auto& c : c_cases)
    {
        // No case expects -1, so an output left unwritten is noticed.
        float ua = -1, va = -1, ub = -1, vb = -1;
        ovSpriteKiteBoltVisual::TextureCorners(c.noise, ua, va, ub, vb);
        EXPECT_EQ(ua, c.ua) << c.noise;
        EXPECT_EQ(va, c.va) << c.noise;
        EXPECT_EQ(ub, c.ub) << c.noise;
        EXPECT_EQ(vb, c.vb) << c.noise;
    }
}

TEST(ovSpriteKiteBoltVisualTest, AKiteSeenAlongItsFlightTakesItsWidthFromTheCamerasZAxis)
{
    // Two strips of four vertices: the first runs from the kite's position to its tail, the second
    // from its head to its position.
    spPrimitiveVertex v[8];
    // Flying straight away from the camera.
    ovSpriteKiteBoltVisual::BuildVertices(mlVector3D(10.0f, 0.0f, 0.0f), mlQuaternionIdentity, 0.5f, 2.0f,
                                          mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f), -1.0f, v);
    // The camera at the origin looks along +x and the kite flies along +x, so the cross product
    // that normally gives the width is zero. The camera's z axis replaces it, which spreads the
    // edges to -0.5 and 0.5 in z; the tail ends at 10 - 2 = 8.
    EXPECT_FLOAT_EQ(v[0].z, -0.5f);
    EXPECT_FLOAT_EQ(v[2].z, 0.5f);
    EXPECT_FLOAT_EQ(v[1].x, 8.0f) << "the tail behind";
    // Normalising the zero cross product would leave NaN in the vertices, so all eight are
    // checked.
    for (const spPrimitiveVertex& vertex : v)
    {
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.z));
        EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
    }
}

// The primitive device's camera at (-50, 0, 0) looking along +x, left +y, up +z.
class ovProjectileVisualsDrawingTest : public ovTest::PrimitiveFixture
{
protected:
    // s_draw is shared by the whole file and one test leaves 65535 in it, so it is set back before
    // Startup fills the table.
    void SetUp() override
    {
        ovTest::PrimitiveFixture::SetUp();
        s_draw = 0;
        utNoise::Startup(&Draw);
    }
    // Undoes SetUp in reverse order. The guard below is a member, so it is built before SetUp runs
    // and destroyed only after this.
    void TearDown() override
    {
        utNoise::Shutdown();
        ovTest::PrimitiveFixture::TearDown();
    }

    // The tests fill the noise table with their own draws.
    utTest::NoiseTableGuard m_noise;
};

TEST_F(ovProjectileVisualsDrawingTest, TheKitesTwoStripsAsAGoldenList)
{
    ovSpriteKiteVisualStaticData record;
    record.m_traits.m_radius = 0.5f;
    record.m_traits.m_tailLength = 4.0f;
    ovSpriteKiteBoltVisual kite;
    kite.SetStaticData(&record);
    // Turned to fly along +y, the kite crosses the camera's view from the side, so head, tail and
    // both edges all show in the vertices.
    const mlQuaternion alongY(mlVector3D(0.0f, 0.0f, 1.0f), c_pi / 2.0f);
    ovRegulatedRenderStateEnvironment environment;
    BeginRender();
    // Noise -1 everywhere: the texture unmirrored.
    kite.Render(mlVector3D(0.0f, 0.0f, 0.0f), alongY);
    // The kite is split at its position so that each part gets half the texture: u from 0 to 0.5
    // covers the 0.5 units ahead, and u from 0.5 to 1 is stretched over the 4 units of tail.
    ASSERT_EQ(m_device->m_primitives.size(), 2u);
    for (const auto& primitive : m_device->m_primitives)
    {
        EXPECT_EQ(primitive.type, spRenderPrimitive_TriangleStrip);
        for (const spPrimitiveVertex& vertex : primitive.vertices)
            EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
    }
    // Side along +z (view × forward), up along +y (side × view): the head ahead across the screen,
    // the tail behind along -y.
    ovTest::ExpectCorners(m_device->m_primitives[0].vertices, {{0.0f, 0.0f, -0.5f, 0.5f, 0.0f},
                                                               {0.0f, -4.0f, -0.5f, 1.0f, 0.0f},
                                                               {0.0f, 0.0f, 0.5f, 0.5f, 1.0f},
                                                               {0.0f, -4.0f, 0.5f, 1.0f, 1.0f}});
    // The head lies one radius ahead, at y = 0.5. Both strips share the edge at y = 0 with u =
    // 0.5, so the texture runs on without a seam.
    ovTest::ExpectCorners(m_device->m_primitives[1].vertices, {{0.0f, 0.5f, -0.5f, 0.0f, 0.0f},
                                                               {0.0f, 0.0f, -0.5f, 0.5f, 0.0f},
                                                               {0.0f, 0.5f, 0.5f, 0.0f, 1.0f},
                                                               {0.0f, 0.0f, 0.5f, 0.5f, 1.0f}});
}

TEST_F(ovProjectileVisualsDrawingTest, NoiseOfOneCollapsesTheKitesTextureToOneCorner)
{
    // SetUp has already filled the table with noise of -1. It has to be shut down before the new
    // draw can fill it again, and TearDown then ends this second start.
    utNoise::Shutdown();
    s_draw = 65535;
    utNoise::Startup(&Draw);
    ovSpriteKiteVisualStaticData record;
    ovSpriteKiteBoltVisual kite;
    kite.SetStaticData(&record);
    BeginRender();
    // Unturned, the kite flies straight away from the camera, so this also takes the replacement
    // width through the whole of Render. Both strips are still drawn; only their texture
    // coordinates collapse.
    kite.Render(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
    ASSERT_EQ(m_device->m_primitives.size(), 2u);
    for (const auto& primitive : m_device->m_primitives)
        for (const spPrimitiveVertex& vertex : primitive.vertices)
        {
            EXPECT_EQ(vertex.u, 0.0f);
            EXPECT_EQ(vertex.v, 0.0f);
        }
}

TEST_F(ovProjectileVisualsDrawingTest, TheSpriteBoltIsOneWhiteSpriteOfItsRadius)
{
    ovSpriteBoltVisualStaticData record;
    record.m_traits.m_radius = 0.75f;
    ovSpriteBoltVisual sprite;
    sprite.SetStaticData(&record);
    BeginRender();
    // The turn of one radian leaves no trace in the recorded sprite, which has just a place, a
    // colour and a size.
    sprite.Render(mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.0f));
    ASSERT_EQ(m_device->m_recorder.m_sprites.size(), 1u);
    const ovTest::StreamVertex& s = m_device->m_recorder.m_sprites[0];
    EXPECT_EQ(s.x, 1.0f);
    EXPECT_EQ(s.y, 2.0f);
    EXPECT_EQ(s.z, 3.0f);
    EXPECT_EQ(s.nativeColour, 0x7F7F7F7Fu);
    // For a sprite the recorded u holds the radius, not a texture coordinate.
    EXPECT_EQ(s.u, 0.75f);
}

// The point through a 4 × 4 matrix of row vectors.
mlVector3D Through(const mlMatrix4x4& m, const mlVector3D& p)
{
    // Rows 0 to 2 hold where the axes go and row 3 the translation. The fourth component is
    // dropped, so this suits placements and camera transforms but not a projection.
    mlVector3D r;
    r.x = p.x * m[0].x + p.y * m[1].x + p.z * m[2].x + m[3].x;
    r.y = p.x * m[0].y + p.y * m[1].y + p.z * m[2].y + m[3].y;
    r.z = p.x * m[0].z + p.y * m[1].z + p.z * m[2].z + m[3].z;
    return r;
}

// A node that notes its drawing, and a render behaviour that notes its calls around it.
class NotingNode : public spSceneNode
{
public:
    // Nodes and behaviour write to one list through a reference, which keeps the order of calls
    // between them visible.
    NotingNode(std::vector<std::string>& log, const char* name) : m_log(log) { SetName(name); }
    void Render() override { m_log.push_back(std::string("render ") + GetName()); }
    std::vector<std::string>& m_log;
};

class NotingBehaviour : public spSceneNodeRenderBehaviour
{
public:
    explicit NotingBehaviour(std::vector<std::string>& log) : m_log(log) {}
    void PreRender() override { m_log.push_back("pre"); }
    void PostRender() override { m_log.push_back("post"); }
    std::vector<std::string>& m_log;
};

TEST_F(ovProjectileVisualsDrawingTest, AModelTreeDrawsItsVisibleNodesWithTheModelsPlacementAndPutsItBack)
{
    // Declared first so that it is destroyed last, as the nodes and the behaviour hold references
    // to it.
    std::vector<std::string> log;
    NotingNode root(log, "root");
    auto* shown = new NotingNode(log, "shown");
    auto* hidden = new NotingNode(log, "hidden");
    auto* below = new NotingNode(log, "below");
    shown->SetParent(&root);
    hidden->SetParent(&root);
    below->SetParent(hidden);
    // Bit 0 clear on the root and one child (as a new node has it), set on the others.
    root.SetAttribute(spSceneNodeAttribute_Visible, false);
    hidden->SetAttribute(spSceneNodeAttribute_Visible, false);
    shown->SetAttribute(spSceneNodeAttribute_Visible, true);
    // This node is visible below a hidden parent. It still has to be drawn, so a walk that leaves
    // out a hidden node must go on to its children.
    below->SetAttribute(spSceneNodeAttribute_Visible, true);
    NotingBehaviour behaviour(log);
    shown->SetRenderBehaviour(&behaviour, spSceneNodeBehaviourUsage_Shared);

    ovProjectileModelVisualStaticData record;
    record.m_traits.m_scale = 2.0f;
    record.m_model = &root;
    ovProjectileModelVisual model;
    model.SetStaticData(&record);
    mlMatrix4x4 before;
    m_device->GetTransform(spRenderTransform_ModelToCamera, &before);
    model.Render(mlVector3D(1.0f, 0.0f, 0.0f), mlQuaternionIdentity);
    // Children are drawn whatever their parent's bit.
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "render shown", "post", "render below"}));
    mlMatrix4x4 after;
    m_device->GetTransform(spRenderTransform_ModelToCamera, &after);
    // Comparing the bytes asks for the very matrix that was there before; undoing the placement by
    // multiplying back could leave rounding errors and fail.
    EXPECT_EQ(std::memcmp(&after, &before, sizeof(mlMatrix4x4)), 0) << "the device's transform put back";
    // The behaviour is a local declared after the root and so is destroyed before it. Detaching it
    // here keeps the node from holding a pointer to a dead object.
    shown->SetRenderBehaviour(nullptr, spSceneNodeBehaviourUsage_Shared);
    // Nothing loaded: nothing drawn.
    record.m_model = nullptr;
    // Without clearing, the entries of the first drawing would hide whether the second one added
    // any.
    log.clear();
    model.Render(mlVector3D(1.0f, 0.0f, 0.0f), mlQuaternionIdentity);
    EXPECT_TRUE(log.empty());
}

TEST_F(ovProjectileVisualsDrawingTest, ThePlacementIsTheCameraAfterTheModelsTransform)
{
    mlMatrix4x4 worldToCamera;
    m_device->GetTransform(spRenderTransform_WorldToCamera, &worldToCamera);
    mlMatrix4x4 out;
    // The scale comes first, then the translation, then the camera: a local x of 1 becomes 2 and
    // then 3. Scaling after the translation would move the origin to (2, 4, 6) instead.
    ovWeaponVisualUtility::ConstructLocalToCameraMatrix(out, mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity,
                                                        2.0f, *m_device);
    // The local origin lands where the world point (1, 2, 3) does; a local unit x where (3, 2, 3) does.
    const struct
    {
        mlVector3D local;
        mlVector3D world;
    } c_cases[] = {{mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 2.0f, 3.0f)},
                   {mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(3.0f, 2.0f, 3.0f)}};
    for (const auto& c : c_cases)
    {
        const mlVector3D got = Through(out, c.local);
        // The expected point goes through the device's own camera matrix, so the check holds
        // wherever the fixture puts the camera.
        const mlVector3D expected = Through(worldToCamera, c.world);
        EXPECT_NEAR(got.x, expected.x, 1e-4f);
        EXPECT_NEAR(got.y, expected.y, 1e-4f);
        EXPECT_NEAR(got.z, expected.z, 1e-4f);
    }
}

using ovProjectileVisualsDeathTest = ovProjectileVisualsDrawingTest;

// BeginRender is left out on purpose: without it no rendering info exists, and the kite's Render
// has to stop with the message below.
TEST_F(ovProjectileVisualsDeathTest, AKiteWithoutRenderingInfoStopsTheGame)
{
    ovSpriteKiteVisualStaticData record;
    ovSpriteKiteBoltVisual kite;
    kite.SetStaticData(&record);
    // GoogleTest runs the statement in a child process and matches what that writes to stderr, so
    // the trace has to be sent there. The changed setting ends with the child and does not reach
    // other tests.
    EXPECT_DEATH(
        {
            hostSettings::Current().trace = hostTraceTarget::Stderr;
            kite.Render(mlVector3DZero, mlQuaternionIdentity);
        },
                 "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}

} // namespace
