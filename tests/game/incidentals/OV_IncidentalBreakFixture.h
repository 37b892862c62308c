#pragma once
// The ground of the tests of scenery that breaks with effects and sounds: the in-game scene with its
// whole logic table, the sound layer with the sounds of the breaking logics, the effect pools of the
// smokes, spills and water with stems for them, a player weapon and a character to hit with, and
// prototypes whose alternative scenes hold named pieces.

#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/game/materials/OV_TestTextureArchive.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/PL_PhysicsKinematicParticle.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace ovTest
{

// Level ground at z = 0 under every point.
class IncidentalFlatGround : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long) override
    {
        result.m_height = position.z;
        result.m_normal = mlVector3D(0, 0, 1);
        return true;
    }
    bool HasHeightTest() const override { return true; }
};

class IncidentalBreakFixture : public ovSoundTest::LayerFixture
{
protected:
    using E = ovGraphicsEventsManager;
    static constexpr float c_step = 1.0f / 30.0f;

    void BeforeStart() override
    {
        WriteText({{"BarrelExplodeSmall", {"bang"}},
                   {"BarrelExplodeBig", {"boom"}},
                   {"Explosion_Misc", {"whoosh"}},
                   {"SpeakerExplode", {"crackle"}},
                   {"Hydrant", {"water"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        spxEffectManager::Startup();
        m_source = std::make_unique<ovTextureSource>();
        static const ovEmitterStemDistribution c_stems[] = {
            {10, 6, ovParticleEmitterType_Standard, nullptr},      {20, 2, ovParticleEmitterType_Standard, nullptr},
            {40, 2, ovParticleEmitterType_Standard, nullptr},      {50, 2, ovParticleEmitterType_Standard, nullptr},
            {180, 2, ovParticleEmitterType_Standard, nullptr},     {40, 10, ovParticleEmitterType_SimpleShadow, nullptr},
        };
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        spxEffectBase::s_isRootLevel = true;
        ovCollisionManager::Startup();
        plCollisionScene::RegisterDatabase(new IncidentalFlatGround(plCollisionManager::CreateMaterial("ground")));
        ovDependancyManager::Startup();
        ovDependancyManager* effects = ovDependancyManager::Instance();
        effects->ReserveEventEffects(E::EventType_PyramidSmoke, 10);
        effects->ReserveEventEffects(E::EventType_Smolder, 1);
        effects->ReserveEventEffects(E::EventType_CircleSmoke, 1);
        effects->ReserveEventEffects(E::EventType_GarbageSpill, 2);
        effects->ReserveEventEffects(E::EventType_WaterJet, 2);
        effects->ReserveEventEffects(E::EventType_WaterSplash, 6);
        E::Startup();
        m_scene = std::make_unique<ovIncidentalSceneInGame>();
        m_scene->Startup();
        m_scene->ReserveObjects(c_slots);
        m_weapon = Entity(m_bolt, ovCollisionEntity::c_strPlayerWeapon);
        m_character = Entity(m_walker, ovCollisionEntity::c_strAgent);
    }
    void TearDown() override
    {
        m_scene->DestroyAllObjects();
        m_scene->Shutdown();
        m_scene.reset();
        plCollisionManager::DestroyCollisionEntity(m_weapon);
        plCollisionManager::DestroyCollisionEntity(m_character);
        E::Shutdown();
        ovDependancyManager::Shutdown();
        ovCollisionManager::Shutdown();
        m_stems.reset();
        m_source.reset();
        spxEffectManager::Startup();
        ovGame::SetStepTime(m_savedStep);
        LayerFixture::TearDown();
    }

    plCollisionEntity* Entity(plPhysicsKinematicParticle& particle, const kswString& material)
    {
        plCollisionEntity* entity =
            plCollisionManager::CreateCollisionEntity(&particle, &m_ball, plCollisionManager::GetMaterial(material));
        EXPECT_NE(entity, nullptr);
        return entity;
    }

    // A node of the name, under the parent when there is one, moved by the offset when it is not zero.
    static spSceneNode* Node(const char* name, spSceneNode* parent, const mlVector3D& offset = mlVector3D(0, 0, 0))
    {
        auto* node = new spSceneNode;
        node->SetName(name);
        if (offset.MagnitudeSquared() > 0.0f)
            node->SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, offset, 1.0f));
        if (parent != nullptr)
            node->SetParent(parent);
        return node;
    }
    // A prototype of the name and box with the alternative scenes (their count as given); its index.
    int Prototype(const char* name, std::initializer_list<spSceneNode*> alternatives,
                  const spBoundingBox& box = spBoundingBox(mlVector3D(-0.5f, -0.5f, 0), mlVector3D(0.5f, 0.5f, 1)))
    {
        ovIncidentalPrototype prototype;
        prototype.SetName(name);
        prototype.m_boundingBox = box;
        for (spSceneNode* alternative : alternatives)
            prototype.m_alternativeScenes[prototype.m_alternativeSceneCount++] = alternative;
        m_scene->Prototypes().Add(prototype);
        return m_scene->PrototypeCount() - 1;
    }
    // An alternative scene of that many unnamed children.
    static spSceneNode* Pieces(int children)
    {
        spSceneNode* root = Node("broken", nullptr);
        for (int i = 0; i < children; ++i)
            Node("piece", root, mlVector3D(0, 0, static_cast<float>(i)));
        return root;
    }

    // An object of the prototype at the place, with the mass, under "Normal" and the collision logic.
    ovIncidentalObject& Place(int prototype, const char* collision, const mlVector3D& at = mlVector3D(5, 0, 0),
                              float mass = 100.0f)
    {
        ovIncidentalObject& object = *m_scene->CreateObject(false);
        object.m_prototypeIndex = prototype;
        object.m_transform.SetTranslation(at);
        object.m_body.SetPosition(at);
        object.m_body.SetMass(mass);
        object.m_lodIndex = 2;
        ovIncidentalUtil::ApplyCullLogic(object, *m_scene, "Normal", true);
        ovIncidentalUtil::ApplyReactionLogic(object, *m_scene, ovIncidentalEvent_Collision, collision, true);
        return object;
    }

    // The event of a hit by the entity (null: a world contact) at the point.
    static plCollisionEvent Event(plCollisionEntity* by, const mlVector3D& at = mlVector3D(5, 0, 0.5f))
    {
        plCollisionEvent event;
        event.m_material = by != nullptr ? by->GetMaterial() : World();
        event.m_otherEntity = by;
        event.m_impulse = 1.0f;
        event.m_position = at;
        event.m_normal = mlVector3D(0, 0, 1);
        return event;
    }
    void Execute(ovIncidentalObject& object, plCollisionEvent event)
    {
        const ovIncidentalCollisionLogic* logic =
            m_scene->LogicSet().CollisionLogic(object.m_reactorIndex[ovIncidentalEvent_Collision]);
        ASSERT_NE(logic, nullptr);
        logic->Execute(object, *m_scene, event);
    }
    // A material of the world's surfaces.
    static plCollisionMaterial* World()
    {
        plCollisionMaterial* material = plCollisionManager::GetMaterial("TestSurface");
        if (material == nullptr)
        {
            material = plCollisionManager::CreateMaterial("TestSurface");
            material->m_type = 0x1000000;
        }
        return material;
    }

    // The active objects other than the one, in slot order.
    std::vector<ovIncidentalObject*> Others(const ovIncidentalObject& one) const
    {
        std::vector<ovIncidentalObject*> others;
        for (int i = 0; i < m_scene->ObjectCount(); ++i)
            if (m_scene->Object(i) != &one && m_scene->Object(i)->IsActive())
                others.push_back(m_scene->Object(i));
        return others;
    }
    // Every free slot taken.
    void FillSlots()
    {
        while (m_scene->CreateObject(false) != nullptr)
        {
        }
    }

    // The one-shot sounds started since the mark, oldest first.
    static uint32_t Mark() { return ovOneShotSoundPlayer::s_uniqueID; }
    static std::vector<ovSoundList::soundIDlist> SoundsSince(uint32_t mark)
    {
        std::vector<ovSoundList::soundIDlist> sounds;
        for (uint32_t id = mark; id != ovOneShotSoundPlayer::s_uniqueID; ++id)
            if (const ovSoundNode* node = OneShotNode(id))
                sounds.push_back(node->GetSoundID());
        return sounds;
    }

    uint32_t State() const { return shRandom::GetInstance()->GetGenerator().GetState(); }
    // How many draws lead from the state to the generator's present one (-1 beyond 10000).
    int DrawsSince(uint32_t state) const
    {
        shRandomGenerator replay(state);
        for (int draws = 0; draws <= 10000; ++draws)
        {
            if (replay.GetState() == State())
                return draws;
            replay.Get();
        }
        return -1;
    }
    int Name(const char* update) const { return m_scene->LogicSet().FindUpdater(update); }
    int Reactor(const char* collision) const
    {
        return m_scene->LogicSet().FindReactor(ovIncidentalEvent_Collision, collision);
    }
    // The behaviour's stem, when it has one bound.
    static bool Busy(const ovParticleEmitterBehaviour& behaviour) { return behaviour.GetStem() != nullptr; }

    static constexpr int c_slots = 24;
    float m_savedStep = 0.0f;
    TestTextureArchive m_archive;
    std::unique_ptr<ovTextureSource> m_source;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovIncidentalSceneInGame> m_scene;
    plPhysicsKinematicParticle m_bolt;
    plPhysicsKinematicParticle m_walker;
    plCollisionModelSphere m_ball{mlVector3D(0, 0, 0), 0.1f};
    plCollisionEntity* m_weapon = nullptr;
    plCollisionEntity* m_character = nullptr;
};

} // namespace ovTest
