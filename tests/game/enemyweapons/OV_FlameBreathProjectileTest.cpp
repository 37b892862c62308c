// The flame breath: the Rottermite jet laid out 3.5 apart from one along and one below the muzzle and
// pulled by its springs to 5 apart, restyled flames on its particles; the Queen's jet settling on a
// straight line of 32 x scale; the wall of fire at most once and only at level 1; contacts with the
// owner and the ignored types passed over; the box node built once per scale.
#include "game/enemyweapons/OV_FlameBreathProjectile.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include "game/core/OV_DependancyManager.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_FlameJetHuggerBehaviours.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponBase.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNode.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace flamebreathtest
{

using E = ovGraphicsEventsManager;
using Flame = ovFlameBreathProjectile;

// The real jet, its creature impacts seen.
class WatchedFlame : public ovFlameBreathProjectile
{
public:
    // The event is stored and the base class handler is not called, so a contact shows up only as
    // an entry in m_hits. The list grows across contacts until a test clears it.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override { m_hits.push_back(event); }
    std::vector<ovImpactEffectBase::ImpactEvent> m_hits;
};

// Make builds m_jet, Launch fires it and Run steps it. Launch and Run dereference m_jet without a
// check, so Make has to come first.
class ovFlameBreathProjectileTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionScene::RegisterDatabase(new ovTest::UpFacingGround(plCollisionManager::CreateMaterial("ground")));
        static const ovEmitterStemDistribution c_stems[] = {{100, 8, ovParticleEmitterType_Standard, nullptr}};
        // The old archive is destroyed before the new one is built; with the assignment alone,
        // both would exist for a moment.
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager::Startup();
        // Seven effects match the seven flames of a Rottermite jet, one for each particle but the
        // last.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_FlameJetHuggerRottermite, 7);
        E::Startup();
        // Long enough that no flight in these tests runs out of age by itself. The Rottermite test
        // sets it to 0 to end a flight on purpose.
        m_life.m_maxAge = 100.0f;
        m_node.SetParent(&m_root);
        m_node.SetPosition(mlVector3D(0.0f, 0.0f, 10.0f));
        m_weapon.SetWeaponNode(&m_node);
        ovLocalDamage::ResetRecord();
    }
    void TearDown() override
    {
        // The jet goes first, while the managers it was set up with still stand. Left to the
        // fixture's destructor, it would outlive all the shutdowns below.
        m_jet.reset();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems->Reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        BehaviourFixture::TearDown();
    }
    // A second call destroys the jet of the first, so a reference returned earlier dangles from
    // then on.
    WatchedFlame& Make(int32_t type, float scale, int32_t level = 0)
    {
        m_jet = std::make_unique<WatchedFlame>();
        // This record is a local and is gone when Make returns, so the jet has to take the type
        // and scale during ConstructFromStaticData.
        ovWeaponFlameBreathProjectileStaticData data;
        data.m_type = type;
        data.m_scale = scale;
        m_jet->ConstructFromStaticData(&data);
        // The logic is given the address of a fixture member, which outlives the jet's flight. A
        // later change to m_life therefore reaches a jet already flying.
        m_jet->GetLogic()->SetStaticData(&m_life);
        m_jet->SetProjectileLevel(level);
        return *m_jet;
    }
    // The muzzle's position and orientation are read at the call, so a test that wants another
    // start moves m_node before launching.
    void Launch() { m_jet->Setup(&m_weapon, m_node.GetPosition(), m_node.GetOrientation()); }
    void Run(int steps)
    {
        // A failed ASSERT leaves only Run, not the test that called it, and it compiles only
        // because Run returns void.
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(m_jet->Update(c_step));
    }

    ovProjectileLogicStaticStaticData m_life;
    std::unique_ptr<WatchedFlame> m_jet;
    ovProjectileWeaponBase m_weapon{ovWeaponSystem::WeaponType_RottermiteHowl};
    spSceneNode m_root;
    spSceneNode m_node;
};

TEST_F(ovFlameBreathProjectileTest, ARottermiteJetStartsThreeAndAHalfApartAndIsPulledToFive)
{
    Make(Flame::Type_Rottermite, 1.0f);
    Launch();
    // One along the jet (+x) and one below the muzzle, then 3.5 apart.
    for (int i = 0; i < Flame::c_particleCount; ++i)
    {
        const Flame::Particle& particle = m_jet->GetParticle(i);
        // The muzzle is at (0, 0, 10), so particle 0 starts at x = 1, z = 9 and particle 7 at x =
        // 1 + 3.5 x 7 = 25.5.
        EXPECT_NEAR(particle.m_position.x, 1.0f + 3.5f * static_cast<float>(i), 1e-5f) << i;
        EXPECT_NEAR(particle.m_position.z, 9.0f, 1e-5f) << i;
        EXPECT_NEAR(particle.m_velocity.x, 1.0f, 1e-6f) << i;
        // Flames hang from all but the last, restyled for the Rottermite.
        ovParticleEmitterBehaviour* behaviour = particle.m_behaviour;
        ASSERT_EQ(behaviour != nullptr, i < 7) << i;
        if (behaviour == nullptr)
            continue;
        // The divisor is 8 although the last flame has index 6, so the radius runs from 0.8 at the
        // first flame to 0.8 + 1.7 x 0.75 = 2.075 at the last.
        const float t = static_cast<float>(i) / 8.0f;
        const ovParticleEmitterStem& stem = *behaviour->GetStem();
        EXPECT_FLOAT_EQ(stem.GetRadius(), 0.8f + 1.7f * t) << i;
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), -0.8f) << i;
        EXPECT_FLOAT_EQ(stem.GetReleaseInterval(), 1.0f / 100.0f) << i;
        EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_FadeAlpha) << i;
        EXPECT_EQ(stem.GetColor().g, 0.85f) << i;
    }
    // Enough steps for the springs to come to rest; the gaps checked next are full distances, not
    // only the part along x.
    Run(150);
    for (int i = 1; i < Flame::c_particleCount; ++i)
    {
        const mlVector3D gap = m_jet->GetParticle(i).m_position - m_jet->GetParticle(i - 1).m_position;
        EXPECT_NEAR(gap.Magnitude(), 5.0f, 0.05f) << i;
    }
    // The first particle has stayed where it started, so the jet grew from 24.5 to 35 long by
    // moving its far end outward.
    EXPECT_NEAR(m_jet->GetParticle(0).m_position.x, 1.0f, 0.01f);
    EXPECT_NEAR(m_jet->GetParticle(0).m_position.z, 9.0f, 0.01f);
    // A finished flight lets the flames go.
    m_life.m_maxAge = 0.0f;
    // The age limit is read from the shared record during the flight. The flames are already gone
    // after this failed Update, before Cleanup is called.
    EXPECT_FALSE(m_jet->Update(c_step));
    EXPECT_EQ(m_jet->GetParticle(0).m_behaviour, nullptr);
    m_jet->Cleanup();
}

TEST_F(ovFlameBreathProjectileTest, AQueenJetSettlesOnAStraightLineOf32TimesItsScale)
{
    Make(Flame::Type_RottermiteQueen, 0.5f);
    Launch();
    Run(300);
    // Direction +x lowered by 0.125 and normalised; the anchor at the muzzle.
    mlVector3D d(1.0f, 0.0f, -0.125f);
    // The vector's length is about 1.008, so normalising gives roughly (0.992, 0, -0.124). Without
    // it, the targets would lie slightly too far out.
    d.Normalise();
    const mlVector3D anchor = m_node.GetPosition();
    for (int i = 0; i < Flame::c_particleCount; ++i)
    {
        // At scale 0.5 the spacing is 4 x 0.5 = 2. The last particle, index 7, rests 14 from the
        // anchor, one spacing short of the line's end at 16.
        const mlVector3D target = anchor + d * (4.0f * 0.5f * static_cast<float>(i));
        const mlVector3D off = m_jet->GetParticle(i).m_position - target;
        EXPECT_LT(off.Magnitude(), 0.05f) << i;
    }
    // The line's end, eight spacings out: 32 x 0.5.
    EXPECT_NEAR((m_jet->GetAnchor() + m_jet->GetDirection() * 16.0f - anchor).Magnitude(), 16.0f, 1e-4f);
    m_jet->Cleanup();
}

TEST_F(ovFlameBreathProjectileTest, TheWallOfFireStartsOnceAndOnlyAtLevelOne)
{
    // With the muzzle at the origin, the flattened line leaves each sphere at an x equal to its
    // radius, which gives the plain 22 and 29 below.
    m_node.SetPosition(mlVector3DZero);
    // Level 1 has to come last: the box checked after the loop is the last one requested, and
    // level 0 requests none.
    for (int32_t level : {0, 1})
    {
        SCOPED_TRACE(level);
        ovLocalDamage::ResetRecord();
        Make(Flame::Type_RottermiteQueen, 1.0f, level);
        Launch();
        Run(14); // under 0.5 s: not yet
        EXPECT_EQ(ovLocalDamage::GetBoxRequestCount(), 0);
        // This makes 44 steps in all, well past the start time. A wall started anew on later steps
        // would push the count above 1.
        Run(30);
        EXPECT_EQ(ovLocalDamage::GetBoxRequestCount(), level == 1 ? 1 : 0);
        // The flag is cleared by starting the wall, not by time passing, so at level 0 it is still
        // set after all the steps.
        EXPECT_EQ(m_jet->IsWallOfFirePending(), level != 1);
        m_jet->Cleanup();
    }
    // From where the jet's flattened line leaves the sphere of radius 22 about the origin to where it
    // leaves the one of 29, raised: the wall's damage box, 2.25 wider and 4 higher, for the wall's time.
    const ovLocalDamage::BoxRequest& wall = ovLocalDamage::GetLastBoxRequest();
    // In numbers, the box runs from 19.75 to 31.25 in x and from 125.02 to 129.02 in z.
    EXPECT_NEAR(wall.m_minimum.x, 22.0f - 2.25f, 1e-3f);
    EXPECT_NEAR(wall.m_maximum.x, 29.0f + 2.25f, 1e-3f);
    EXPECT_NEAR(wall.m_minimum.z, 125.02f, 1e-3f);
    EXPECT_NEAR(wall.m_maximum.z, 125.02f + 4.0f, 1e-3f);
    EXPECT_EQ(wall.m_lifetime, 120.0f);
}

TEST_F(ovFlameBreathProjectileTest, TheOwnerAndTheIgnoredTypesAreNotHit)
{
    ovTest::RecordingCreature owner(nullptr, "");
    ovTest::RecordingCreature other(nullptr, "");
    // Contacts are compared with the creature that owns the weapon, so the owner is set before the
    // launch.
    m_weapon.SetOwnerCreature(&owner);
    WatchedFlame& jet = Make(Flame::Type_Rottermite, 1.0f, 0);
    Launch();
    // Each case isolates one rule. The owner is passed over with type 1, which counts as a hit on
    // the other creature; that same creature is passed over with 64, 128 and 4719672. A contact
    // with no creature at all still counts.
    const struct
    {
        ovCreatureBase* creature;
        int type;
        bool hit;
    } cases[] = {{&owner, 1, false}, {&other, 64, false}, {&other, 128, false},
                 {&other, 4719672, false}, {&other, 1, true}, {nullptr, 2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        jet.m_hits.clear();
        plxCollisionNode::ObjectCollisionData data{};
        data.m_position = mlVector3D(5.0f, 0.0f, 9.0f);
        data.m_normal = mlVector3D(-1.0f, 0.0f, 0.0f);
        data.m_otherUserData = c.creature;
        data.m_otherType = c.type;
        // The handler is called directly with made-up contact data, so the result does not depend
        // on the collision scene finding a contact.
        jet.GetCollisionHandler()->HandleObjectCollision_Internal(&data);
        // An ASSERT, because the lines below read m_hits[0], which does not exist if the hit was
        // missed.
        ASSERT_EQ(jet.m_hits.size(), c.hit ? 1u : 0u);
        if (c.hit)
        {
            EXPECT_EQ(jet.m_hits[0].m_position.x, 5.0f);
            // The reported direction is the jet's own, +x, and not the contact normal, which
            // points along -x.
            EXPECT_NEAR(jet.m_hits[0].m_direction.x, 1.0f, 1e-6f);
        }
    }
    // The weapon is a fixture member and outlives the two creatures, which are locals; without
    // this line it would keep a pointer to a destroyed owner.
    m_weapon.SetOwnerCreature(nullptr);
    jet.Cleanup();
}

TEST_F(ovFlameBreathProjectileTest, TheBoxNodeSpansTheScaledJetAndIsBuiltOncePerScale)
{
    for (float scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE(scale);
        WatchedFlame& jet = Make(Flame::Type_Rottermite, scale);
        const plxCollisionNode* node = jet.GetCollisionNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetCollisionModel()->GetPointCount(), 8);
        EXPECT_EQ(node->GetParent(), nullptr) << "collision off until launched";
        mlVector3D centre;
        float radius = 0.0f;
        jet.GetCollisionNode()->GetDimensionData(centre, radius);
        // At scale 1 the box reaches from 0 to 30 along the jet, which puts its centre at 15; at
        // scale 2 the centre is at 30.
        EXPECT_NEAR(centre.x, 15.0f * scale, 1e-4f);
        EXPECT_NEAR(centre.z, 0.0f, 1e-4f);
        // The sphere passes through the box's corners, with half sizes 15, 1.7 and 2.7: about
        // 15.34 at scale 1 and twice that at scale 2.
        EXPECT_NEAR(radius, scale * std::sqrt(15.0f * 15.0f + 1.7f * 1.7f + 2.7f * 2.7f), 1e-3f);
        // Taken again at the same scale: the same node; at another: a new one.
        ovWeaponFlameBreathProjectileStaticData same;
        same.m_scale = scale;
        jet.ConstructFromStaticData(&same);
        EXPECT_EQ(jet.GetCollisionNode(), node);
        same.m_scale = scale + 1.0f;
        jet.ConstructFromStaticData(&same);
        // The address is not compared with the old one, since a new node could be given the same
        // memory. From here on, node may dangle and must not be read.
        EXPECT_NE(jet.GetCollisionNode(), nullptr);
        EXPECT_EQ(jet.GetScale(), scale + 1.0f);
    }
}

using ovFlameBreathRecordTest = ovTest::GameFolder;

TEST_F(ovFlameBreathRecordTest, ATypeNameOfNeitherKindLeavesTheType)
{
    // Each unknown name should leave the value it finds. The cases starting at 1 matter most,
    // because 0 is also the default and a reset to it would go unseen there.
    const struct
    {
        const char* name;
        int32_t before, after;
    } cases[] = {{"RottermiteQueen", 0, 1}, {"Rottermite", 1, 0}, {"Dragon", 0, 0}, {"Dragon", 1, 1}, {"", 1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.before));
        Write("host/jet.txt", "~FlameBreathProjectileBlock\n{\n" + ovTest::ValueLine(1, "Scale:", "2.5") +
                                  ovTest::ValueLine(1, "Type:", std::string("\"") + c.name + "\"") + "}\n");
        ovWeaponFlameBreathProjectileStaticData record;
        // Set before reading, so that a type left alone can be told from one written by the
        // record.
        record.m_type = c.before;
        hrTextFileInputStream in(kswString("jet.txt"));
        hrSerialiser s(&in);
        // An unknown type name is not a failure: the read still succeeds and the scale is still
        // taken.
        EXPECT_TRUE(record.Serialise(s));
        EXPECT_EQ(record.m_type, c.after);
        EXPECT_EQ(record.m_scale, 2.5f);
    }
    // A stream bad from the start reads nothing.
    hrTextFileInputStream missing(kswString("missing.txt"));
    // The file does not exist. Serialise answers false, and the fresh record keeps its defaults of
    // scale 1 and type 0.
    hrSerialiser bad(&missing);
    ovWeaponFlameBreathProjectileStaticData record;
    EXPECT_FALSE(record.Serialise(bad));
    EXPECT_EQ(record.m_scale, 1.0f);
    EXPECT_EQ(record.m_type, 0);
}

} // namespace flamebreathtest
