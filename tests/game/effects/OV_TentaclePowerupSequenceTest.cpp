// The tentacle power-up over a tentacle of cube meshes on the console device: its edge glows, the
// shared blue light of domain 32, the peak flag and the run's end, its character glow and its energy
// sucks; and a glow drawn at full opacity.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_SimpleCharacterGlow.h"
#include "game/effects/OV_TentaclePowerupSequence.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_EdgeGlow.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_EnergySuckBehaviours.h"

#include "render/extras/effects/SP_EffectManager.h"

#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "shell/SH_Random.h"

#include "tests/game/materials/OV_EdgeMeshes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Runs the tentacle power-up over a small scene of cube meshes and checks its state frame by
// frame, and once its drawn pixels. SetUp fixes the game step at 1/30 s, so n updates of a
// one-second run stand at p = n/30, the progress that the expected numbers are worked from.
// Tentacle builds the node tree, Updates plays frames and counts peaks, and Light looks up the one
// light that the sequences share. The step time and the vertex set maker are global state, so
// SetUp saves both and TearDown puts them back.
class ovTentaclePowerupSequenceTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_camera->SetPosition(mlVector3D(-12.0f, 0.0f, 0.0f));
        // The step is shared by the whole program; without the saved value a later test would run
        // at this fixture's 1/30 s.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        StartWithFormat(4);
        // The earlier maker has to be read before the install replaces it, since TearDown hands it
        // back.
        m_previousMaker = spPS2GetVertexSetMaker();
        spPS2InstallVertexSetMaker();
        m_lighting = std::make_unique<ovDynamicLightingControl>();
    }
    void TearDown() override
    {
        // The lighting goes first, undoing SetUp in reverse, while the maker and the scene that it
        // was created under still stand.
        m_lighting.reset();
        spPS2SetVertexSetMaker(m_previousMaker);
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }

    // A tentacle root with the geometry node (named so or not) holding cubes of half size 1 at the points.
    static std::unique_ptr<spSceneNode> Tentacle(const char* geometryName, std::initializer_list<mlVector3D> cubes)
    {
        auto root = std::make_unique<spSceneNode>();
        root->SetName("tentacle");
        // The helper keeps no hold on the nodes and cubes it allocates; after SetParent they are
        // reached through root, which the caller holds and which must outlive a sequence built on
        // it.
        auto* geometry = new spSceneNode;
        geometry->SetName(geometryName);
        geometry->SetParent(root.get());
        // Numbers the cubes in list order, segment0, segment1 and so on, so that siblings have
        // different names.
        int n = 0;
        for (const mlVector3D& centre : cubes)
        {
            spMeshSurface* cube = ovTest::Cube(centre, 1.0f);
            const std::string name = "segment" + std::to_string(n++);
            cube->SetName(name.c_str());
            cube->SetParent(geometry);
        }
        return root;
    }
    // Frames of the lighting, then the sequence; the peaks among them.
    int Updates(ovTentaclePowerupSequence& sequence, int count)
    {
        // PeakedThisUpdate speaks for the latest update alone, so it is polled after each one and
        // summed. A single look at the end would miss a peak that came earlier in the batch.
        int peaks = 0;
        for (int i = 0; i < count; ++i)
        {
            // The lighting must tick before the sequence: it makes the light fresh for the frame,
            // and the sequence then gives it its colour. The other way round, the colour read
            // after the loop would already have been renewed.
            m_lighting->Update();
            sequence.Update();
            peaks += sequence.PeakedThisUpdate() ? 1 : 0;
        }
        return peaks;
    }
    static ovTentaclePowerupIlluminationGeometryBehaviour* Light()
    {
        return ovTentaclePowerupIlluminationGeometryBehaviour::Find();
    }

    shRandom m_random;
    std::unique_ptr<ovDynamicLightingControl> m_lighting;
    float m_savedStep = 0.0f;
    spPS2VertexSetMaker m_previousMaker;
};

} // namespace

TEST_F(ovTentaclePowerupSequenceTest, EachMeshUnderTheGeometryNodeGetsAGlowOfGrowingSize)
{
    auto tentacle = Tentacle("T6_geo", {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 3.0f)});
    {
        // The inner scope destroys the sequence while the tentacle lives on, so the meshes can be
        // searched for leftovers afterwards.
        ovTentaclePowerupSequence sequence(*tentacle);
        ASSERT_EQ(sequence.GetGlows().size(), 2u);
        for (ovGeometricEnergySuck* glow : sequence.GetGlows())
        {
            // The first child of its mesh, invisible until a run.
            EXPECT_EQ(glow->GetParent()->GetFirstChild(), glow);
            // The top byte of the packed colour is its alpha; zero there means that nothing shows
            // yet.
            EXPECT_EQ(glow->GetInnerColor() >> 24, 0u);
        }
        // The light exists from construction on; no run has been started here.
        EXPECT_NE(Light(), nullptr);
    }
    // Gone with the sequence.
    const spSceneNode* geometry = tentacle->FindNode("T6_geo");
    // The cubes have no children of their own, so any first child found here would be a glow left
    // behind by the destructor.
    for (const spSceneNode* mesh = geometry->GetFirstChild(); mesh != nullptr; mesh = mesh->GetNextSibling())
        EXPECT_EQ(mesh->GetFirstChild(), nullptr);
}

TEST_F(ovTentaclePowerupSequenceTest, WithoutTheGeometryNodeThereAreNoGlowsButStillTheLight)
{
    // The meshes are present and only the name of their parent differs, so the missing glows come
    // down to the name.
    auto tentacle = Tentacle("other_geo", {mlVector3D(0.0f, 0.0f, 0.0f)});
    ovTentaclePowerupSequence sequence(*tentacle);
    EXPECT_TRUE(sequence.GetGlows().empty());
    sequence.StartPowerup(1.0f);
    // One update past the full duration, so the light is read just after it has begun to fade.
    Updates(sequence, 31);
    // Fading at p = 31/30: q = 1 − (1/30)/0.15.
    const float q = 1.0f - (31.0f / 30.0f - 1.0f) / 0.15f;
    // q is 1 - 0.0333 / 0.15 = 0.778, so blue is 0.778 and red, at half strength, 0.389. Alpha
    // stays at 1 throughout the fade.
    EXPECT_NEAR(Light()->GetColor().b, q, 1e-4f);
    EXPECT_NEAR(Light()->GetColor().r, 0.5f * q, 1e-4f);
    EXPECT_EQ(Light()->GetColor().a, 1.0f);
}

TEST_F(ovTentaclePowerupSequenceTest, ARunPeaksOnceBrightensFadesAndEndsAfterOnePointOneFiveOfItsDuration)
{
    auto tentacle = Tentacle("T6_geo", {mlVector3D(0.0f, 0.0f, 0.0f)});
    ovTentaclePowerupSequence sequence(*tentacle);
    ovGeometricEnergySuck* glow = sequence.GetGlows()[0];
    // The second pass reuses the same sequence, which shows that a new start clears the peak flag
    // and the elapsed time of the run before.
    for (int run = 0; run < 2; ++run)
    {
        sequence.StartPowerup(1.0f);
        EXPECT_TRUE(sequence.IsActive());
        // p 0.8 is passed at update 24 or 25: one peak in the first 26 updates.
        EXPECT_EQ(Updates(sequence, 23), 0) << run;
        // Updates 24 to 26. Twenty-four float additions of 1/30 may land on either side of 0.8, so
        // the window covers both possible frames. HasPeaked still holds after the frame of the
        // peak itself.
        EXPECT_EQ(Updates(sequence, 3), 1) << run;
        EXPECT_TRUE(sequence.HasPeaked());
        EXPECT_NEAR(sequence.GetGlowOpacity(), 26.0f / 30.0f, 1e-4f);
        // While the run rises, the opacity is p itself: 26/30 = 0.867, and 255 times that, cut to
        // a whole number, is 221.
        EXPECT_EQ(glow->GetInnerColor() >> 24, static_cast<uint32_t>(255.0f * 26.0f / 30.0f));
        // The rest of the run: no second peak; over at p ≥ 1.15 (update 35).
        EXPECT_EQ(Updates(sequence, 8), 0) << run;
        // Update 34 stands at p = 1.133, still short of 1.15; update 35 reaches 1.167 and ends the
        // run, with both the glow and the light back at zero.
        EXPECT_TRUE(sequence.IsActive());
        EXPECT_EQ(Updates(sequence, 1), 0) << run;
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_EQ(sequence.GetGlowOpacity(), 0.0f);
        EXPECT_EQ(Light()->GetColor().b, 0.0f);
    }
}

TEST_F(ovTentaclePowerupSequenceTest, ARunWithoutADurationEndsAtItsFirstUpdate)
{
    auto tentacle = Tentacle("T6_geo", {mlVector3D(0.0f, 0.0f, 0.0f)});
    ovTentaclePowerupSequence sequence(*tentacle);
    // Progress is elapsed time over duration, which 0 would make a division by zero and -1 would
    // make negative, never reaching 1.15. Both must therefore end at once instead of running on.
    for (float duration : {0.0f, -1.0f})
    {
        sequence.StartPowerup(duration);
        sequence.Update();
        EXPECT_FALSE(sequence.IsActive()) << duration;
        EXPECT_EQ(sequence.GetGlowOpacity(), 0.0f) << duration;
    }
}

TEST_F(ovTentaclePowerupSequenceTest, TwoTentaclesLightTheSceneWithTheLargerColourNotTheSum)
{
    auto first = Tentacle("T6_geo", {mlVector3D(0.0f, 0.0f, 0.0f)});
    auto second = Tentacle("T6_geo", {mlVector3D(0.0f, 3.0f, 0.0f)});
    ovTentaclePowerupSequence a(*first);
    ovTentaclePowerupSequence b(*second);
    // One behaviour for both.
    ovTentaclePowerupIlluminationGeometryBehaviour* light = Light();
    ASSERT_NE(light, nullptr);
    a.StartPowerup(1.0f);
    // The shorter run is further into its fade at the same frame: 1.0333 / 0.96 = 1.076, so q = 1
    // - 0.076 / 0.15 = 0.491.
    b.StartPowerup(0.96f);
    for (int i = 0; i < 31; ++i)
    {
        // One lighting tick serves both sequences, which is why Updates is not used here: calling
        // it for a and then b would tick the lighting between them and lose the first colour.
        m_lighting->Update();
        a.Update();
        b.Update();
    }
    // Both fading: a at q = 0.778, b at q = 0.491.
    const float qa = 1.0f - (31.0f / 30.0f - 1.0f) / 0.15f;
    // A sum would give 0.778 + 0.491 = 1.269 in blue; the larger value alone is 0.778.
    EXPECT_NEAR(light->GetColor().b, qa, 1e-4f);
    EXPECT_NEAR(light->GetColor().g, 0.5f * qa, 1e-4f);
    // The order does not matter.
    m_lighting->Update();
    // Fresh means that the lighting has ticked and no sequence has yet given its colour for this
    // frame.
    EXPECT_TRUE(light->IsFresh());
    // Both runs are restarted while still fading, with the starts and the updates swapped, so the
    // weaker colour now arrives first and must give way to the stronger.
    b.StartPowerup(0.96f);
    a.StartPowerup(1.0f);
    for (int i = 0; i < 31; ++i)
    {
        m_lighting->Update();
        b.Update();
        a.Update();
    }
    EXPECT_NEAR(light->GetColor().b, qa, 1e-4f);
}

TEST_F(ovTentaclePowerupSequenceTest, AtFullOpacityTheGlowLinesTheMeshOutlineInWhite)
{
    auto tentacle = Tentacle("T6_geo", {mlVector3D(0.0f, 0.0f, 0.0f)});
    ovTentaclePowerupSequence sequence(*tentacle);
    ovGeometricEnergySuck* glow = sequence.GetGlows()[0];
    auto dark = Draw([&] { glow->Render(); });
    // The point lies 0.02 above the top edge of the face at x = -1, where the lit glow would show.
    // Before a run its alpha is zero, so the picture stays black there.
    EXPECT_EQ(At(*dark, mlVector3D(-1.0f, 1.02f, 0.0f)), 0u);
    sequence.StartPowerup(1.0f);
    // Thirty updates bring p to 1, the turn between rising and fading, where the opacity is
    // greatest. The tolerance below takes up the rounding of thirty additions.
    Updates(sequence, 30);
    ASSERT_NEAR(sequence.GetGlowOpacity(), 1.0f, 1e-3f);
    auto lit = Draw([&] { glow->Render(); });
    // Along the outline of the face towards the view.
    for (const mlVector3D& p : {mlVector3D(-1.0f, 1.0f, 0.0f), mlVector3D(-1.0f, -1.0f, 0.0f), mlVector3D(-1.0f, 0.0f, 1.0f)})
    {
        // The brightest of the points just outside the edge.
        uint32_t pixel = 0;
        // The line may fall a pixel or so off the exact edge, so the search walks outwards in the
        // plane of the face. For the first point y goes from 1.0 to 1.06, while a coordinate of
        // zero stays zero.
        for (float out : {0.0f, 0.02f, 0.04f, 0.06f})
        {
            const uint32_t here = At(*lit, p + mlVector3D(0.0f, p.y * out, p.z * out));
            pixel = (here & 0xFFu) > (pixel & 0xFFu) ? here : pixel;
        }
        EXPECT_GT(pixel & 0xFFu, 0x40u) << std::hex << pixel;
        // Equal lowest and third colour bytes stand for white; a tinted line would set them apart.
        EXPECT_EQ(pixel & 0xFFu, pixel >> 16 & 0xFFu) << std::hex << pixel;
    }
    // Inside the outline and beyond the glow's half-unit band: nothing.
    EXPECT_EQ(At(*lit, mlVector3D(0.0f, 0.0f, 0.0f)), 0u);
    // The edge is at y = 1 and the band ends at 1.5, so y = 2 is well outside.
    EXPECT_EQ(At(*lit, mlVector3D(0.0f, 2.0f, 0.0f)), 0u);
}

namespace
{

// The power-up with the pools it draws on: character glows and the energy sucks of event 57 with
// their stems.
class ovTentaclePowerupPoolsTest : public ovTentaclePowerupSequenceTest
{
protected:
    void SetUp() override
    {
        ovTentaclePowerupSequenceTest::SetUp();
        spxEffectManager::Startup();
        // The particle emitters keep a step of their own; it is set equal to the game step so that
        // one update means the same time to both.
        spxParticleEmitterBase::SetTimeStep(1.0f / 30.0f);
        spxEffectBase::s_isRootLevel = true;
    }
    void TearDown() override
    {
        m_objects.reset();
        m_stems.reset();
        // Either manager may be absent, as Pools is what starts them, so both are checked before
        // their shutdown. The archives are released before this, while the managers still exist.
        if (ovGraphicsEventsManager::s_instance != nullptr)
            ovGraphicsEventsManager::Shutdown();
        if (ovDependancyManager::Instance() != nullptr)
            ovDependancyManager::Shutdown();
        spxEffectManager::Startup();
        ovTentaclePowerupSequenceTest::TearDown();
    }
    // Must run before a sequence is built: the constructor takes its character glow from the
    // archive, and StartPowerup draws the sucks and stems.
    void Pools(int glows, int sucks, int stems)
    {
        const ovScheduledObjectDistribution objects[] = {
            {&ovEnergySuckCharacterGlow::CreationMethod, "ovEnergySuckCharacterGlow", glows, nullptr}};
        m_objects = std::make_unique<ovScheduledObjectArchive>(objects, 1);
        ovDependancyManager::Startup();
        // The reservation is made before the events manager starts, so the count is already in
        // place when it does.
        ovDependancyManager::Instance()->ReserveEventEffects(ovGraphicsEventsManager::EventType_QueenTentacleEnergySuck,
                                                             sucks);
        ovGraphicsEventsManager::Startup();
        const ovEmitterStemDistribution table[] = {{50, stems, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(table, 1);
    }
    // A free stem has no owner, so the owners found are the running sucks, in stem order. The cast
    // holds because these tests give the stems to no other kind of behaviour.
    std::vector<ovParticleEmitterBehaviour_QueenTentacleEnergySuck*> Running() const
    {
        std::vector<ovParticleEmitterBehaviour_QueenTentacleEnergySuck*> running;
        for (int i = 0; i < m_stems->GetStemCount(ovParticleEmitterType_Standard); ++i)
            if (auto* owner = m_stems->GetStem(ovParticleEmitterType_Standard, i)->GetOwner())
                running.push_back(static_cast<ovParticleEmitterBehaviour_QueenTentacleEnergySuck*>(owner));
        return running;
    }

    std::unique_ptr<ovScheduledObjectArchive> m_objects;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
};

} // namespace

TEST_F(ovTentaclePowerupPoolsTest, EveryMeshGetsAnEnergySuckWhileBehavioursAndStemsLast)
{
    // Four sucks but three stems: the stems are what runs out at the second start.
    Pools(1, 4, 3);
    // No geometry node: no edge glows, but the sucks all the same.
    auto tentacle = Tentacle("other_geo", {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 3.0f)});
    ovTentaclePowerupSequence sequence(*tentacle);
    EXPECT_TRUE(sequence.GetGlows().empty());
    sequence.StartPowerup(2.0f);
    std::vector<ovParticleEmitterBehaviour_QueenTentacleEnergySuck*> sucks = Running();
    ASSERT_EQ(sucks.size(), 2u);
    spSceneNode* geometry = tentacle->FindNode("other_geo");
    spSceneNode* meshes[2] = {geometry->GetFirstChild(), geometry->GetFirstChild()->GetNextSibling()};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const auto* suck = sucks[static_cast<size_t>(i)];
        const ovParticleEmitterStem* stem = suck->GetStem();
        EXPECT_EQ(suck->m_node, meshes[i]);
        EXPECT_FLOAT_EQ(stem->GetReleaseInterval(), 0.02f);
        EXPECT_EQ(stem->GetRadius(), 1.5f);
        // The change equals the radius with its sign turned, so particles starting at 1.5 are
        // drawn in to the centre.
        EXPECT_EQ(stem->GetRadiusDelta(), -1.5f);
        EXPECT_EQ(stem->GetColor().a, 0.7f);
        EXPECT_EQ(stem->GetColor().g, 0.2f);
        EXPECT_EQ(stem->GetColor().b, 0.7f);
        // trunc(0.65 x 2 x 30).
        EXPECT_EQ(suck->m_framesLeft, 39);
        EXPECT_EQ(suck->m_totalFrames, 39);
        EXPECT_EQ(suck->m_spread, 20.0f);
        EXPECT_FLOAT_EQ(stem->GetAgeRate(), 2.0f);
    }
    // The suck follows its mesh, fading.
    meshes[1]->SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 3.0f), 1.0f));
    sucks[1]->GetStem()->Update();
    EXPECT_EQ(sucks[1]->GetStem()->GetPosition().z, 3.0f);
    // After one of 39 frames the alpha is 1 - (1/39)², about 0.9993, replacing the starting 0.7.
    EXPECT_NEAR(sucks[1]->GetStem()->GetColor().a, 1.0f - (1.0f / 39.0f) * (1.0f / 39.0f), 1e-5f);
    // A second start finds one stem left.
    auto other = Tentacle("T6_geo", {mlVector3D(0.0f, 3.0f, 0.0f), mlVector3D(0.0f, 3.0f, 3.0f)});
    ovTentaclePowerupSequence second(*other);
    // Two more meshes ask for a suck; the first takes the third stem and the second goes without,
    // leaving three running.
    second.StartPowerup(1.0f);
    EXPECT_EQ(Running().size(), 3u);
}

TEST_F(ovTentaclePowerupPoolsTest, TheCharacterGlowRisesWithTheRunFadesAtTwiceTheRateAndEndsWithTheSequence)
{
    Pools(1, 0, 1);
    auto tentacle = Tentacle("T6_geo", {mlVector3D(0.0f, 0.0f, 0.0f)});
    // Declared outside the scope because it is read after the sequence is gone; the archive still
    // holds the object then.
    ovEnergySuckCharacterGlow* glow = nullptr;
    {
        ovTentaclePowerupSequence sequence(*tentacle);
        glow = sequence.GetCharacterGlow();
        ASSERT_NE(glow, nullptr);
        EXPECT_TRUE(glow->IsActive());
        EXPECT_EQ(glow->GetNode(), tentacle.get());
        // No energy-suck pool: the run goes on without its sucks.
        sequence.StartPowerup(1.0f);
        Updates(sequence, 15);
        EXPECT_NEAR(glow->GetIntensity(), 0.5f, 1e-4f);
        Updates(sequence, 16);
        // Fading at q = 1 - (1/30) / 0.15: twice q, at most 1.
        const float q = 1.0f - (31.0f / 30.0f - 1.0f) / 0.15f;
        // Here q is 0.778, so twice q is 1.556 and is held at 1. Two updates later q is 1/3 and
        // the glow shows 0.667.
        EXPECT_NEAR(glow->GetIntensity(), 2.0f * q > 1.0f ? 1.0f : 2.0f * q, 1e-4f);
        Updates(sequence, 2);
        EXPECT_NEAR(glow->GetIntensity(), 2.0f * (1.0f - (33.0f / 30.0f - 1.0f) / 0.15f), 1e-4f);
        Updates(sequence, 2);
        EXPECT_FALSE(sequence.IsActive());
        // The end of a run darkens the glow but does not give it back; the sequence keeps it until
        // destroyed, which is why the second tentacle finds none.
        EXPECT_EQ(glow->GetIntensity(), 0.0f);
        // The only glow is taken: a second tentacle runs without one.
        auto other = Tentacle("T6_geo", {mlVector3D(0.0f, 3.0f, 0.0f)});
        ovTentaclePowerupSequence second(*other);
        EXPECT_EQ(second.GetCharacterGlow(), nullptr);
        second.StartPowerup(1.0f);
        // Forty updates are more than the 35 that a one-second run needs.
        Updates(second, 40);
        EXPECT_FALSE(second.IsActive());
    }
    EXPECT_FALSE(glow->IsActive());
}
