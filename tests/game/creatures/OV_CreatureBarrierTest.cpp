// The laser and tape barriers built from placement objects: where the laser segments and posts stand
// for beams of several lengths, a wall shortening one side, the mirror visuals, switching on and off by
// the events with the hum and the switch-off sound, a placement without "Width"; the tape's band, its
// layers, its mirror image and its scrolling.

#include "game/creatures/OV_CreatureBarrier.h"

#include "tests/game/support/OV_CommandNodeLevel.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_BarrierVisual.h"
#include "game/creatures/OV_CreatureFactory.h"
#include "game/creatures/OV_CreatureOrvTape.h"
#include "game/creatures/OV_OrvTape.h"
#include "game/core/OV_Game.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/sound/OV_LoopingSoundPlayer.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/files/HR_TestFolder.h"

#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace creatureBarrierTest
{

// A wall across the y axis: a segment crossing it stops there.
class CrossWall : public plCollisionSceneDatabase
{
public:
    // The base class takes the material, so a segment stopped by the wall counts as hitting a
    // surface of the type SetUp gives that material.
    explicit CrossWall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    bool HasRayTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) override
    {
        // The product is zero or more when both ends lie on one side of the wall or an end touches
        // it, so just a true crossing goes on. That also keeps the division below from meeting a
        // segment that runs parallel to the wall, where b.y - a.y would be zero.
        if ((a.y - m_wallY) * (b.y - m_wallY) >= 0.0f)
            return;
        // The hit is a fraction of the segment: from y 0 to y 2 with the wall at 1, t is 0.5. The
        // result is lowered but not raised, so a nearer hit already found by another database
        // stays.
        const float t = (m_wallY - a.y) / (b.y - a.y);
        if (t < result.m_time)
            result.m_time = t;
    }
    // Starts out of reach, so beams keep their full length until a test moves the wall. It is read
    // at each ray, which means a test has to set it before it builds the barrier.
    float m_wallY = 1.0e30f;
};

// The shared model of the barrier's look: a root with the two parts, as plain nodes.
std::string ShieldEmitterZip()
{
    // The names matter here: the barrier tests look for "laserfield" on the segments and "emitter"
    // on the posts.
    spSceneNode root;
    root.SetName("shieldemitter");
    for (const char* name : {"laserfield", "emitter"})
    {
        auto* part = new spSceneNode;
        part->SetName(name);
        part->SetParent(&root, spSceneNode::c_last);
    }
    // A fixed buffer of 4096 bytes is enough for three plain nodes. The string is cut to the
    // stream's position afterwards, so the archive holds the written bytes and no trailing zeros.
    std::string tree(1 << 12, '\0');
    hrBinaryMemoryOutputStream stream(tree.data(), static_cast<int>(tree.size()));
    {
        // The inner block ends the serialiser's life before the stream's position is read for the
        // size.
        hrSerialiser s(&stream);
        root.Serialise(s);
    }
    tree.resize(static_cast<size_t>(stream.Tell()));
    return hrTest::MakeZip({{"shieldemitter.sbin", tree}});
}

// Brings up what a barrier needs to be built and switched without a whole level: collision with
// one movable wall, the scene node types, the model archive, a sound list with the hum and the
// switch-off sound, and the events. The barriers made by a test are held here, so they live until
// the test clears them or TearDown does.
class ovCreatureBarrierTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        // Sub-level 15 brings mirror visuals by itself, so the tests start on another one;
        // otherwise the null checks on visuals 2 and 3 would fail.
        ovMetaGameTransientData::SetSubLevel(7);
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        // The type marks the wall as a scene face. The wall takes this material when it is made,
        // and it is registered before any barrier exists, so the first beam can already meet it.
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new CrossWall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        Write("host/fxmdl/shieldemitter.zip", ShieldEmitterZip());
        m_models = std::make_unique<ovModelArchive>();
        // The list goes to disk before the sound system starts below. Both entries play "tone" at
        // a constant pitch and volume; what the tests tell apart is the sound's id in the list.
        Write("host/soundlst.txt", "~SoundList\n{\n2\n~Barrier_Hum\n{\nMinDist:         \t0\nVolume:          \t1\n"
                                   "MinPitchBend:    \t1\nMaxPitchBend:    \t1\n\"tone\"\n}\n~Barrier_Off\n{\n"
                                   "MinDist:         \t0\nVolume:          \t1\nMinPitchBend:    \t1\n"
                                   "MaxPitchBend:    \t1\n\"tone\"\n}\n}\n");
        m_config.m_enableCantor = false;
        ovSoundSystem3::Startup(60.0f);
        ovSoundSystem3::PostStartup();
    }
    void TearDown() override
    {
        // The barriers go first, while the events, the collision scene and the models are still
        // up: a barrier gives back its event waits and owns a collision node and visuals made from
        // the models. The rest follows roughly in the reverse order of SetUp.
        m_barriers.clear();
        m_models.reset();
        spSceneNodeFactory::Shutdown();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovTest::CommandNodeLevel::TearDown();
    }

    // The placement of a barrier of the half length at the point facing along x, with the events "On"
    // and "Off".
    dkObject& BarrierPlacement(float width, const mlVector3D& at, bool hasMirror)
    {
        // The id grows with the number of objects held, so several barriers in one test get
        // placements of their own.
        dkObject& placement = Placement(static_cast<int>(m_objects.size()) + 20);
        placement.AddData("Position", at);
        placement.AddData("ActivationEvent", kswString("On"));
        placement.AddData("DeactivationEvent", kswString("Off"));
        placement.AddData("Height", 3.0f);
        // "Width" is half the beam: 1.5 at y 3 gives a beam from 1.5 to 4.5, 3.0 long.
        placement.AddData("Width", width);
        AddBool(placement, "HasMirror", hasMirror);
        return placement;
    }
    ovCreatureBarrier& Build(float width, const mlVector3D& at, bool hasMirror = false)
    {
        auto barrier = std::make_unique<ovCreatureBarrier>(&BarrierPlacement(width, at, hasMirror));
        // The reference is taken before the pointer moves into the list. The barrier itself stays
        // where it is on the heap, also when the list grows, so the reference holds until
        // m_barriers is cleared.
        ovCreatureBarrier& made = *barrier;
        m_barriers.push_back(std::move(barrier));
        return made;
    }
    ovCreatureOrvTape& BuildTape(float width, const mlVector3D& at, bool hasMirror = false)
    {
        auto tape = std::make_unique<ovCreatureOrvTape>(&BarrierPlacement(width, at, hasMirror));
        ovCreatureOrvTape& made = *tape;
        // Tapes and lasers share one list through their common base, so TearDown clears both
        // alike.
        m_barriers.push_back(std::move(tape));
        return made;
    }
    static int HumsPlaying()
    {
        int count = 0;
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            // inUse is tested first, so the node of a free slot is not looked at. Counting slots
            // over the whole player shows a second hum that the barrier's own voice handle could
            // not reveal.
            count += slot.inUse && slot.node->GetSoundID() == ovSoundList::Barrier_Hum ? 1 : 0;
        }
        return count;
    }
    // The y of each part of the visual and whether each faces along +y.
    static std::vector<float> PartYs(const ovBarrierVisual2& visual)
    {
        std::vector<float> ys;
        for (const ovBarrierVisualComponent& part : visual.GetComponents())
            ys.push_back(part.GetTransform().GetTranslation().y);
        return ys;
    }
    static void ExpectYs(const std::vector<float>& actual, const std::vector<float>& expected)
    {
        // The sizes have to agree before the loop indexes both lists. ASSERT leaves just this
        // helper: the failure is recorded, but the calling test goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-4f) << i;
    }

    // Set in SetUp and registered with the collision scene; the tests reach the wall through it to
    // move it.
    CrossWall* m_wall = nullptr;
    std::unique_ptr<ovModelArchive> m_models;
    std::vector<std::unique_ptr<ovCreatureBarrierBase>> m_barriers;
};

TEST_F(ovCreatureBarrierTest, SegmentsAreCentredAndPostsStandInFromTheEndsOfALongEnoughBeam)
{
    const struct
    {
        float width;
        std::vector<float> segments; // y of each segment's start, the barrier at y = 3
        std::vector<float> posts;
    } cases[] = {
        {1.2f, {2.0f, 3.0f}, {}},
        {1.5f, {1.5f, 2.5f, 3.5f}, {2.3f, 3.7f}},
        {1.85f, {1.5f, 2.5f, 3.5f}, {1.95f, 4.05f}},
        {0.4f, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        const ovCreatureBarrier& barrier = Build(c.width, mlVector3D(2.0f, 3.0f, 0.0f));
        const ovBarrierVisual2& field = *barrier.GetVisual(0);
        const ovBarrierVisual2& posts = *barrier.GetVisual(1);
        ExpectYs(PartYs(field), c.segments);
        ExpectYs(PartYs(posts), c.posts);
        for (const ovBarrierVisualComponent& part : field.GetComponents())
        {
            EXPECT_STREQ(part.GetNode()->GetName(), "laserfield");
            EXPECT_TRUE(part.IsBrightControlled());
            EXPECT_TRUE(part.IsHiddenWhenOff());
            EXPECT_NEAR(part.GetTransform().GetTranslation().x, 2.0f, 1e-5f);
            EXPECT_NEAR(part.GetTransform().GetTranslation().z, 0.0f, 1e-5f);
            // The part's own x axis has to lie along the beam, world +y, while its z axis stays
            // up. Both are checked, because a roll about the beam would leave the first one right.
            const mlVector3D along = part.GetTransform().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
            EXPECT_NEAR(along.y, 1.0f, 1e-5f);
            EXPECT_NEAR(part.GetTransform().TransformVector(mlVector3D(0.0f, 0.0f, 1.0f)).z, 1.0f, 1e-5f);
        }
        // The posts face each other and are always drawn at full brightness.
        for (size_t i = 0; i < posts.GetComponents().size(); ++i)
        {
            // The first post looks along +y and the second back along -y. For the beams without
            // posts this loop has nothing to check.
            const ovBarrierVisualComponent& part = posts.GetComponents()[i];
            EXPECT_STREQ(part.GetNode()->GetName(), "emitter");
            EXPECT_FALSE(part.IsBrightControlled());
            EXPECT_FALSE(part.IsHiddenWhenOff());
            EXPECT_NEAR(part.GetTransform().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)).y, i == 0 ? 1.0f : -1.0f, 1e-5f);
        }
        // Visual 0 is the laser field and 1 the posts; 2 and 3 are their mirror images, left null
        // when there is no mirror.
        EXPECT_EQ(barrier.GetVisual(2), nullptr);
        EXPECT_EQ(barrier.GetVisual(3), nullptr);
        // A new barrier is at full brightness yet switched off, and its collision box is disabled,
        // so it blocks nothing until its activation event comes.
        EXPECT_TRUE(field.IsBright());
        EXPECT_FALSE(field.IsActive());
        EXPECT_TRUE(static_cast<plxCollisionNode*>(barrier.GetCollisionNode())->IsDisabled());
        EXPECT_EQ(barrier.GetSoundBox().y, c.width);
    }
}

TEST_F(ovCreatureBarrierTest, AWallOnOneSideShortensThatSideOnly)
{
    // A beam from y -2 to 2, cut by the wall at y 1: 3 long, from -2 to 1.
    m_wall->m_wallY = 1.0f;
    // The wall is already in place here, as the visuals are checked straight after the barrier is
    // built. The posts follow the shortened beam: 0.8 in from -2 and from 1 gives -1.2 and 0.2.
    const ovCreatureBarrier& barrier = Build(2.0f, mlVector3D(0.0f, 0.0f, 0.0f));
    ExpectYs(PartYs(*barrier.GetVisual(0)), {-2.0f, -1.0f, 0.0f});
    ExpectYs(PartYs(*barrier.GetVisual(1)), {-1.2f, 0.2f});
    // The box keeps its full width.
    EXPECT_EQ(barrier.GetSoundBox().y, 2.0f);
}

// Either condition is enough: the placement's "HasMirror", or sub-level 15 without it. The first
// case has neither and must leave both mirror slots null.
TEST_F(ovCreatureBarrierTest, MirrorVisualsComeWithTheFieldOrOnSubLevelFifteen)
{
    const struct
    {
        int subLevel;
        bool hasMirror;
        bool mirrored;
    } cases[] = {{7, false, false}, {7, true, true}, {15, false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.subLevel);
        // Set before Build, since the mirror visuals are already looked for on the freshly built
        // barrier.
        ovMetaGameTransientData::SetSubLevel(c.subLevel);
        const ovCreatureBarrier& barrier = Build(1.5f, mlVector3D(0.0f, 0.0f, 0.0f), c.hasMirror);
        ASSERT_EQ(barrier.GetVisual(2) != nullptr, c.mirrored);
        ASSERT_EQ(barrier.GetVisual(3) != nullptr, c.mirrored);
        if (!c.mirrored)
            continue;
        // Upside down, in the same places.
        ExpectYs(PartYs(*barrier.GetVisual(2)), PartYs(*barrier.GetVisual(0)));
        ExpectYs(PartYs(*barrier.GetVisual(3)), PartYs(*barrier.GetVisual(1)));
        for (int v = 2; v < 4; ++v)
            for (const ovBarrierVisualComponent& part : barrier.GetVisual(v)->GetComponents())
            {
                // Turned over, the z axis points down. The x axis still lies along the beam, but
                // fabs accepts either sense, as turning a part over may reverse it and the two
                // posts face opposite ways anyway.
                EXPECT_NEAR(part.GetTransform().TransformVector(mlVector3D(0.0f, 0.0f, 1.0f)).z, -1.0f, 1e-5f);
                EXPECT_NEAR(std::fabs(part.GetTransform().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)).y), 1.0f, 1e-5f);
            }
    }
}

TEST_F(ovCreatureBarrierTest, ItsEventsSwitchTheBoxTheHumAndTheLaser)
{
    ovCreatureBarrier& barrier = Build(1.5f, mlVector3D(4.0f, 5.0f, 0.0f));
    auto* box = static_cast<plxCollisionNode*>(barrier.GetCollisionNode());
    EXPECT_STREQ(box->GetTypeName().c_str(), "DynamicBackground_Grill");

    // Switching off a barrier never switched on still plays the switch-off sound at it.
    uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
    ovEvent::TriggerEvent("Off", nullptr);
    EXPECT_EQ(OneShotsSince(mark), std::vector<int>{ovSoundList::Barrier_Off});
    EXPECT_EQ(HumsPlaying(), 0);

    // On twice: one hum.
    for (int i = 0; i < 2; ++i)
    {
        ovEvent::TriggerEvent("On", nullptr);
        EXPECT_FALSE(box->IsDisabled());
        EXPECT_NE(barrier.GetHumVoice(), 0u);
        EXPECT_EQ(HumsPlaying(), 1);
        EXPECT_TRUE(barrier.GetVisual(0)->IsActive());
        EXPECT_TRUE(barrier.GetVisual(1)->IsActive());
    }
    // An event the placement does not name leaves the barrier as it was.
    ovEvent::TriggerEvent("Elsewhere", nullptr);
    EXPECT_EQ(HumsPlaying(), 1);

    mark = ovOneShotSoundPlayer::s_uniqueID;
    ovEvent::TriggerEvent("Off", nullptr);
    EXPECT_TRUE(box->IsDisabled());
    EXPECT_EQ(barrier.GetHumVoice(), 0u);
    EXPECT_EQ(HumsPlaying(), 0);
    EXPECT_FALSE(barrier.GetVisual(0)->IsActive());
    const std::vector<int> sounds = OneShotsSince(mark);
    ASSERT_EQ(sounds, std::vector<int>{ovSoundList::Barrier_Off});
    for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
    {
        if (ovOneShotSoundPlayer::Node(i).GetUniqueID() == mark)
        {
            // The switch-off sound is played at the barrier's place, x 4, not at the listener or
            // the origin.
            EXPECT_EQ(ovOneShotSoundPlayer::Node(i).GetPosition().x, 4.0f);
        }
    }

    // Taken out of play while on, the hum stops; a barrier gone leaves its events.
    ovEvent::TriggerEvent("On", nullptr);
    // Reset has to do the work of "Off" by itself here: no event is sent, and the barrier has no
    // body to take out of play.
    barrier.Initialise(nullptr);
    barrier.Reset();
    EXPECT_TRUE(box->IsDisabled());
    EXPECT_EQ(HumsPlaying(), 0);
    // The barrier holds one wait for "On" and one for "Off". Destroying it gives both back, hence
    // two more free waits; a wait left behind would call into a destroyed barrier at the next
    // event.
    const int waits = ovEvent::FreeWaitCount();
    m_barriers.clear();
    EXPECT_EQ(ovEvent::FreeWaitCount(), waits + 2);
}

// First the class name is turned into the barrier's type, then a barrier is built from a placement
// with an event but no "Width".
TEST_F(ovCreatureBarrierTest, TheFactoryMakesItAndAPlacementWithoutWidthIsFatal)
{
    StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
    EXPECT_EQ(ovCreatureFactory::GetTypeFromCreatureName("ovCreatureBarrier"), OV_TYPEID(ovCreatureBarrier));
    dkObject& placement = Placement(33);
    placement.AddData("ActivationEvent", kswString("On"));
    // The death test runs its block in a process of its own, so the fatal error does not end this
    // one. The message must name the placement's id, 33, and the absent field; the brackets are
    // escaped because the text is a regular expression.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCreatureBarrier barrier(&placement);
        },
        "\\(Marrow ID: 33\\) has no \"Width\" field");
}

// The tape is a band of four quads lying on one another: three field layers and the text in front
// of them in the table. Over 6.0 the field's u runs from 0 to 1, the text's from 0 to 0.4.
TEST_F(ovCreatureBarrierTest, ASixMetreTapeRepeatsItsFieldOnceAndItsTextFourTenths)
{
    // Ends at y -3.15 and 3.15, one above the floor; the band inset 0.15 from each: 6.0 long.
    const ovCreatureOrvTape& tape = BuildTape(3.15f, mlVector3D(0.0f, 0.0f, 0.0f));
    ovOrvTapeVisual& band = *tape.GetVisual(0);
    ASSERT_EQ(band.GetComponents().size(), 1u);
    // The band is itself the scene node of the visual's single component, so changes to its
    // vertices show without a part being replaced.
    EXPECT_EQ(band.GetComponents()[0].GetNode(), &band.GetBand());
    const ovOrvTape& quads = band.GetBand();
    EXPECT_EQ(quads.GetSpeed(), 1.0f);
    // 2h / 6 with h 0.33.
    const float layer = 0.11f;
    const struct
    {
        uint32_t alpha;
        float uEnd;
        float vBottom;
        float vTop;
    } layers[ovOrvTape::c_quadCount] = {{102, 1.0f, layer, 0.0f},
                                         {102, 1.0f, layer + 0.15f * layer, 0.15f * layer},
                                         {102, 1.0f, layer + 0.3f * layer, 0.3f * layer},
                                         {76, 0.4f, 0.07421875f, 0.015625f}};
    for (int q = 0; q < ovOrvTape::c_quadCount; ++q)
    {
        SCOPED_TRACE(q);
        // Bottom-left, bottom-right, top-left, top-right.
        const float ys[4] = {-3.0f, 3.0f, -3.0f, 3.0f};
        // The band's middle is 1.0 above the floor and reaches 0.33 to either side, from 0.67 to
        // 1.33.
        const float zs[4] = {0.67f, 0.67f, 1.33f, 1.33f};
        const float us[4] = {0.0f, layers[q].uEnd, 0.0f, layers[q].uEnd};
        const float vs[4] = {layers[q].vBottom, layers[q].vBottom, layers[q].vTop, layers[q].vTop};
        for (int k = 0; k < 4; ++k)
        {
            const spPrimitiveVertex& v = quads.GetVertex(q, k);
            EXPECT_NEAR(v.y, ys[k], 1e-5f) << k;
            EXPECT_NEAR(v.z, zs[k], 1e-5f) << k;
            EXPECT_NEAR(v.u, us[k], 1e-5f) << k;
            EXPECT_NEAR(v.v, vs[k], 1e-5f) << k;
            // The alpha sits in the top byte over plain white, so 102 gives 0x66FFFFFF.
            EXPECT_EQ(v.colour, layers[q].alpha << 24 | 0xFFFFFFu) << k;
        }
    }
    // The units stand at the ends facing each other; all of it hides while the tape is off.
    const ovOrvTapeVisual& units = *tape.GetVisual(1);
    ASSERT_EQ(units.GetComponents().size(), 2u);
    // The units stand at the full ends, ±3.15; the inset of 0.15 applies to the band alone.
    EXPECT_NEAR(units.GetComponents()[0].GetTransform().GetTranslation().y, -3.15f, 1e-5f);
    EXPECT_NEAR(units.GetComponents()[1].GetTransform().GetTranslation().y, 3.15f, 1e-5f);
    EXPECT_NEAR(units.GetComponents()[1].GetTransform().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)).y, -1.0f, 1e-5f);
    for (const ovOrvTapeVisual* visual : {static_cast<const ovOrvTapeVisual*>(&band), &units})
        for (const ovBarrierVisualComponent& part : visual->GetComponents())
        {
            // Unlike the laser's posts, which stay visible, the tape's units vanish with the band
            // when it is off.
            EXPECT_TRUE(part.IsHiddenWhenOff());
            EXPECT_FALSE(part.IsBrightControlled());
        }
}

TEST_F(ovCreatureBarrierTest, ATapesMirrorLiesTwoBelowUpsideDownAndSwitchingKeepsItsParts)
{
    ovCreatureOrvTape& tape = BuildTape(3.15f, mlVector3D(0.0f, 0.0f, 0.0f), true);
    ASSERT_NE(tape.GetVisual(2), nullptr);
    ASSERT_NE(tape.GetVisual(3), nullptr);
    const ovOrvTape& upright = tape.GetVisual(0)->GetBand();
    const ovOrvTape& mirror = tape.GetVisual(2)->GetBand();
    for (int q = 0; q < ovOrvTape::c_quadCount; ++q)
        for (int k = 0; k < 4; ++k)
        {
            // Reflected in the floor: the band's line 2.0 lower, its bottom row above its top.
            const spPrimitiveVertex& a = upright.GetVertex(q, k);
            const spPrimitiveVertex& b = mirror.GetVertex(q, k);
            // Row by row z changes sign: 0.67 becomes -0.67 and 1.33 becomes -1.33, so the middle
            // goes from 1 to -1. The texture coordinates stay with their corners, which makes the
            // picture appear upside down.
            EXPECT_NEAR(b.z, -a.z, 1e-5f) << q << ", " << k;
            EXPECT_EQ(b.u, a.u);
            EXPECT_EQ(b.v, a.v);
        }
    for (const ovBarrierVisualComponent& part : tape.GetVisual(3)->GetComponents())
    {
        EXPECT_NEAR(part.GetTransform().GetTranslation().z, -1.0f, 1e-5f);
        EXPECT_NEAR(part.GetTransform().TransformVector(mlVector3D(0.0f, 0.0f, 1.0f)).z, -1.0f, 1e-5f);
    }

    // The address of the part list is kept to compare after the switching. The same address and
    // still two parts mean that going on, off and on again changed the state of the parts and did
    // not rebuild them.
    const ovBarrierVisualComponent* before = tape.GetVisual(1)->GetComponents().data();
    ovEvent::TriggerEvent("On", nullptr);
    for (int v = 0; v < 4; ++v)
        EXPECT_TRUE(tape.GetVisual(v)->IsActive()) << v;
    EXPECT_EQ(HumsPlaying(), 1);
    const uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
    ovEvent::TriggerEvent("Off", nullptr);
    for (int v = 0; v < 4; ++v)
        EXPECT_FALSE(tape.GetVisual(v)->IsActive()) << v;
    EXPECT_EQ(HumsPlaying(), 0);
    EXPECT_EQ(OneShotsSince(mark), std::vector<int>{ovSoundList::Barrier_Off});
    EXPECT_TRUE(static_cast<plxCollisionNode*>(tape.GetCollisionNode())->IsDisabled());
    ovEvent::TriggerEvent("On", nullptr);
    EXPECT_EQ(tape.GetVisual(1)->GetComponents().data(), before);
    EXPECT_EQ(tape.GetVisual(1)->GetComponents().size(), 2u);
}

TEST_F(ovCreatureBarrierTest, TheBandScrollsItsLayersUnlessPaused)
{
    const ovCreatureOrvTape& tape = BuildTape(3.15f, mlVector3D(0.0f, 0.0f, 0.0f));
    ovOrvTape& band = tape.GetVisual(0)->GetBand();
    // The step time is global to the game, so it is saved here and put back at the end for the
    // tests that follow.
    const float saved = ovGame::GetStepTime();
    ovGame::SetStepTime(0.5f);
    const float text = band.GetVertex(3, 0).u;
    const float field = band.GetVertex(0, 1).v;
    // The device has to exist before the first Render, and its log collects the draw calls of
    // both.
    spTest::TestRenderDevice device;
    band.Render();
    // One step of 0.5 adds 0.0125 to the scroll time, a fortieth of the step at speed 1.
    EXPECT_NEAR(band.GetScrollTime(), 0.0125f, 1e-6f);
    // The text layer moves along by 0.05 × speed × step; the field layers in their circles.
    EXPECT_NEAR(band.GetVertex(3, 0).u, text + 0.025f, 1e-6f);
    EXPECT_NE(band.GetVertex(0, 1).v, field);
    // A pause stops the scrolling but not the drawing: the scroll time stays at 0.0125 while the
    // quads are drawn once more. The flag is global and is cleared at once.
    ovGame::SetPaused(true);
    band.Render();
    ovGame::SetPaused(false);
    EXPECT_NEAR(band.GetScrollTime(), 0.0125f, 1e-6f);
    // The four quads as strips, each with its layer's block.
    const std::vector<std::string> log = device.GetLog();
    // rfind from position 0 matches just the start of a log line. Four quads in each of two
    // renders make 8 calls.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("RenderPrimitive 4 4 ", 0) == 0; }),
              8);
    ovGame::SetStepTime(saved);
    // The first and third field layers share one render state block; the text layer has another.
    EXPECT_EQ(ovOrvTape::GetStateBlock(0), ovOrvTape::GetStateBlock(2));
    EXPECT_NE(ovOrvTape::GetStateBlock(0), ovOrvTape::GetStateBlock(3));
}

} // namespace creatureBarrierTest
