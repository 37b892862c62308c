// The explosive logics: a weapon hit blows the object into burning pieces sharing its mass, a quarter
// of them (those whose draw is below 0.25) thrown at the camera, with the circle smoke on the ground;
// without a broken scene it only vanishes; the barrel and the filter sound on every event; the
// anti-matter vanishes in ten plumes whose draws are made even without a plume to start; the speaker
// stays, smoking and sparking, every hit smoking and sounding again.

#include "game/incidentals/OV_IncidentalCollisionLogic_Explosion.h"

#include "tests/game/incidentals/OV_IncidentalBreakFixture.h"

#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/particles/behaviours/OV_SmolderBehaviour.h"

namespace incidentalExplosiveTest
{

class ovIncidentalExplosiveTest : public ovTest::IncidentalBreakFixture
{
protected:
    ovParticleEmitterBehaviour* CircleSmoke() const { return E::GetBehaviour(E::EventType_CircleSmoke); }
    // Empties the pyramid smoke's pool.
    static void WithoutPyramidSmoke()
    {
        E::Shutdown();
        ovDependancyManager::Shutdown();
        ovDependancyManager::Startup();
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_Smolder, 1);
        E::Startup();
    }
};

} // namespace incidentalExplosiveTest

using namespace incidentalExplosiveTest;
using Sounds = std::vector<ovSoundList::soundIDlist>;

TEST_F(ovIncidentalExplosiveTest, AWeaponHitBlowsTheObjectIntoBurningPiecesThatShareItsMass)
{
    spSceneNode* broken = Pieces(10);
    ovIncidentalObject& barrel = Place(Prototype("barrel", {broken}), "DemolishExplosion");
    ovParticleEmitterBehaviour* smoke = CircleSmoke();
    ASSERT_NE(smoke, nullptr);
    Execute(barrel, Event(m_weapon));
    EXPECT_FALSE(barrel.IsActive());
    EXPECT_EQ(barrel.m_collisionEntity, nullptr);
    const std::vector<ovIncidentalObject*> pieces = Others(barrel);
    ASSERT_EQ(pieces.size(), 10u);
    spSceneNode* child = broken->GetFirstChild();
    for (const ovIncidentalObject* piece : pieces)
    {
        EXPECT_EQ(piece->m_sceneNode, child);
        EXPECT_FLOAT_EQ(piece->m_body.GetMass(), 10.0f);
        EXPECT_EQ(piece->m_updaterIndex, Name("FlamingGib"));
        EXPECT_EQ(piece->m_reactorIndex[ovIncidentalEvent_Collision], -1);
        EXPECT_EQ(piece->m_collisionEntity, nullptr);
        EXPECT_EQ(piece->m_cullerIndex, 0);
        EXPECT_EQ(piece->m_lodIndex, 2);
        EXPECT_EQ(ovTest::Text(piece->m_body.GetPosition()), ovTest::Text(piece->m_transform.GetTranslation()));
        // The forces wait for the burning logic's first step.
        EXPECT_GT(piece->m_body.GetForce().MagnitudeSquared(), 0.0f);
        child = child->GetNextSibling();
    }
    EXPECT_EQ(ovTest::Text(pieces[3]->m_transform.GetTranslation()), ovTest::Text(mlVector3D(5, 0, 3)));
    ASSERT_NE(smoke->GetStem(), nullptr);
    EXPECT_EQ(ovTest::Text(smoke->GetStem()->GetPosition()), ovTest::Text(mlVector3D(5, 0, 0)));
}

TEST_F(ovIncidentalExplosiveTest, ThePiecesThrownAtTheCameraAreThoseWhoseDrawIsBelowAQuarter)
{
    const int barrel = Prototype("barrel", {Pieces(10)});
    int mixed = 0;
    for (uint32_t seed = 1; mixed < 3 && seed < 50; ++seed)
    {
        SCOPED_TRACE(seed);
        m_random->Seed(seed);
        // The draws replayed: the scene's pick, then per piece the throw's draw and its force's and
        // spin's draws.
        shRandomGenerator replay(seed);
        replay.Get();
        std::vector<bool> atCamera;
        for (int i = 0; i < 10; ++i)
        {
            const bool towards = static_cast<float>(replay.Get()) * shRandom::s_reciprocalMax < 0.25f;
            atCamera.push_back(towards);
            for (int d = 0; d < (towards ? 4 : 3) + 3; ++d)
                replay.Get();
        }
        ovIncidentalObject& object = Place(barrel, "DemolishExplosion");
        Execute(object, Event(m_weapon));
        EXPECT_EQ(State(), replay.GetState());
        const std::vector<ovIncidentalObject*> pieces = Others(object);
        ASSERT_EQ(pieces.size(), 10u);
        int towards = 0;
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            const mlVector3D force = pieces[i]->m_body.GetForce();
            // At the camera: 50 up and a jitter of at most 0.15 x 300; else 150 to 230 up.
            EXPECT_EQ(force.z < 100.0f, atCamera[i]) << i << " " << ovTest::Text(force);
            if (!atCamera[i])
            {
                EXPECT_GE(force.z, 150.0f);
                EXPECT_LE(force.z, 230.0f);
                EXPECT_LE(std::abs(force.x), 100.0f);
            }
            const mlVector3D spin = pieces[i]->m_body.GetAngularVelocity();
            EXPECT_LE(std::max({std::abs(spin.x), std::abs(spin.y), std::abs(spin.z)}), 4.0f);
            towards += atCamera[i] ? 1 : 0;
        }
        mixed += towards > 0 && towards < 10 ? 1 : 0;
        m_scene->DestroyAllObjects();
    }
    EXPECT_EQ(mixed, 3);
}

TEST_F(ovIncidentalExplosiveTest, WithoutABrokenSceneTheObjectOnlyVanishesAndTheVariantsStillSound)
{
    struct Case
    {
        const char* logic;
        Sounds sounds;
    };
    const int bare = Prototype("bare", {});
    for (const Case& c : {Case{"DemolishExplosion", {}},
                          Case{"DemolishExplosionBarrel", {ovSoundList::BarrelExplodeSmall}},
                          Case{"DemolishExplosionFilter", {ovSoundList::BarrelExplodeBig}}})
    {
        SCOPED_TRACE(c.logic);
        // Not a weapon, or no prototype: nothing but the sound.
        ovIncidentalObject& standing = Place(bare, c.logic);
        ovIncidentalObject& unknown = Place(-1, c.logic);
        for (plCollisionEntity* by : {m_character, static_cast<plCollisionEntity*>(nullptr)})
        {
            const uint32_t mark = Mark();
            Execute(standing, Event(by));
            EXPECT_EQ(SoundsSince(mark), c.sounds);
        }
        Execute(unknown, Event(m_weapon));
        EXPECT_TRUE(standing.IsActive());
        EXPECT_TRUE(unknown.IsActive());

        const uint32_t mark = Mark();
        Execute(standing, Event(m_weapon));
        EXPECT_EQ(SoundsSince(mark), c.sounds);
        EXPECT_FALSE(standing.IsActive());
        EXPECT_EQ(Others(unknown).size(), 0u);
        ovParticleEmitterBehaviour* smoke = CircleSmoke();
        ASSERT_NE(smoke, nullptr);
        EXPECT_EQ(smoke->GetStem(), nullptr);
        m_scene->DestroyAllObjects();
    }
}

TEST_F(ovIncidentalExplosiveTest, AntiMatterVanishesInTenPlumesAndOnlySoundsForOtherEvents)
{
    const int cube = Prototype("cube", {Pieces(3)});
    ovIncidentalObject& object = Place(cube, "AntiMatterCombust");
    // Not a weapon: the sound alone, the draws it takes counted.
    uint32_t state = State();
    uint32_t mark = Mark();
    for (plCollisionEntity* by : {m_character, static_cast<plCollisionEntity*>(nullptr)})
        Execute(object, Event(by));
    EXPECT_EQ(SoundsSince(mark), (Sounds{ovSoundList::Explosion_Misc, ovSoundList::Explosion_Misc}));
    EXPECT_TRUE(object.IsActive());
    const int soundDraws = DrawsSince(state) / 2;
    ASSERT_GE(soundDraws, 0);

    std::vector<ovParticleEmitterBehaviour*> plumes;
    for (int i = 0; i < 10; ++i)
        plumes.push_back(E::GetBehaviour(E::EventType_PyramidSmoke));
    state = State();
    mark = Mark();
    // Raised 0.1 from the ground below the contact.
    Execute(object, Event(m_weapon, mlVector3D(5, 0, 0.7f)));
    EXPECT_FALSE(object.IsActive());
    EXPECT_EQ(SoundsSince(mark), (Sounds{ovSoundList::Explosion_Misc}));
    // Three draws for each direction and one for each plume's grey.
    EXPECT_EQ(DrawsSince(state) - soundDraws, 40);
    EXPECT_EQ(Others(object).size(), 0u);
    for (ovParticleEmitterBehaviour* plume : plumes)
    {
        ASSERT_NE(plume->GetStem(), nullptr);
        EXPECT_EQ(ovTest::Text(plume->GetStem()->GetPosition()), ovTest::Text(mlVector3D(5, 0, 0.1f)));
        // Launched upwards.
        EXPECT_GT(static_cast<ovParticleEmitterBehaviour_PyramidSmoke*>(plume)->m_launch.z, 0.0f);
    }

    // No plume to start: it still vanishes after its thirty draws.
    WithoutPyramidSmoke();
    ovIncidentalObject& second = Place(cube, "AntiMatterCombust");
    state = State();
    Execute(second, Event(m_weapon));
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(DrawsSince(state) - soundDraws, 30);
}

TEST_F(ovIncidentalExplosiveTest, ASpeakerStaysAndSmokesAndSparksAtEveryHit)
{
    // The box's middle (0, 0, 0.5) at the object's place (5, 0, 0); without a prototype the place.
    struct Case
    {
        int prototype;
        mlVector3D centre;
    };
    const int speaker = Prototype("speaker", {});
    for (const Case& c : {Case{speaker, mlVector3D(5, 0, 0.5f)}, Case{-1, mlVector3D(5, 0, 0)}})
    {
        SCOPED_TRACE(c.prototype);
        ovIncidentalObject& object = Place(c.prototype, "SpeakerExplosion");
        for (int hit = 0; hit < 2; ++hit)
        {
            SCOPED_TRACE(hit);
            auto* smoulder = static_cast<ovParticleEmitterBehaviour_Smolder*>(E::GetBehaviour(E::EventType_Smolder));
            ASSERT_NE(smoulder, nullptr);
            ovParticleEmitterBehaviour* plume = E::GetBehaviour(E::EventType_PyramidSmoke);
            ASSERT_NE(plume, nullptr);
            const uint32_t mark = Mark();
            // The event is not looked at: a world contact does it too.
            Execute(object, Event(hit == 0 ? m_weapon : nullptr));
            const std::vector<ovSoundList::soundIDlist> sounds = SoundsSince(mark);
            EXPECT_EQ(sounds, (Sounds{ovSoundList::SpeakerExplode}));
            const ovSoundNode* node = OneShotNode(Mark() - 1);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(ovTest::Text(node->GetPosition()), ovTest::Text(c.centre));
            ASSERT_NE(smoulder->GetStem(), nullptr);
            EXPECT_EQ(ovTest::Text(smoulder->m_origin), ovTest::Text(c.centre));
            ASSERT_NE(plume->GetStem(), nullptr);
            EXPECT_EQ(ovTest::Text(plume->GetStem()->GetPosition()), ovTest::Text(c.centre));
            EXPECT_TRUE(object.IsActive());
            EXPECT_NE(object.m_collisionEntity, nullptr);
            EXPECT_EQ(object.m_updaterIndex, Name("OccasionalSparks"));
            // The behaviours back in their pools for the next hit.
            E::Shutdown();
            E::Startup();
        }
        m_scene->DestroyAllObjects();
    }
}
