// The pick-ups: the pooled health and weapon pick-ups and the placed ones that bring them into play,
// on the demo level of the repository's disc and one by one; and a weapon pick-up drawn.

#include "game/incidentals/OV_PickupBase.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupManager.h"
#include "game/incidentals/OV_PickupPlaced.h"
#include "game/incidentals/OV_PickupWeapon.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_PickupModels.h"
#include "tests/game/support/OV_ScenePictureFixture.h"
#include "tests/game/support/OV_SolidBox.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"

#include "game/materials/OV_ModelArchive.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "files/DK_Dictionary.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "shell/SH_GameConfig.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

constexpr float c_pickupStep = 1.0f / 30.0f;

class ovPickupTest : public ovTest::GameFolder
{
protected:
    void SetUp() override
    {
        ovTest::GameFolder::SetUp();
        ovCollisionManager::Startup();
        ovPickupManager::Startup(nullptr);
    }
    void TearDown() override
    {
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        ovEvent::Shutdown();
        ovPickupManager::Shutdown();
        ovCollisionManager::Shutdown();
        dkDictionaryManager::Shutdown();
        ovPlayerManager::Shutdown();
        ovTest::GameFolder::TearDown();
    }

    // A contact with the level's collision scene in this step.
    static void TouchGround(ovCreatureBase& creature)
    {
        plxCollisionNode::WorldCollisionData data{};
        data.m_material = plCollisionScene::GetHeightmapData()->GetMaterial();
        creature.HandleWorldCollision(&data);
    }

    static std::vector<ovCreatureBase*> Active()
    {
        std::vector<ovCreatureBase*> list;
        for (ovCreatureBase* c = ovCreatureSystem::GetFirstActiveCreature(); c != nullptr;
             c = c->GetNextActive())
            list.push_back(c);
        return list;
    }

    static int Count(ovPickupManager::Prototype prototype)
    {
        return ovPickupManager::GetActiveResourceCount(prototype);
    }

    // The prototypes of the instances under the pick-up's root node (the ring model first).
    static std::vector<const bkAnimationActor*> ShownPrototypes(const ovPickupBase& pickup)
    {
        std::vector<const bkAnimationActor*> list;
        spSceneNode* root = pickup.GetModel();
        for (spSceneNode* node = root; node != nullptr;
             node = spSceneUtil::GetNextInTreeTraversal(root, node))
            if (const spSceneNodeInstance* instance = node->AsSceneNodeInstance())
                list.push_back(static_cast<const bkAnimationActor*>(instance->GetPrototype()->GetRoot()));
        return list;
    }
    // The colours of every sprite of the pick-up's ring actor.
    static std::vector<spColor> SpriteColours(const ovPickupBase& pickup)
    {
        std::vector<spColor> list;
        spSceneNode* rings = pickup.GetPickupRings();
        for (spSceneNode* node = rings; node != nullptr;
             node = spSceneUtil::GetNextInTreeTraversal(rings, node))
            if (auto* group = ovSceneNodeUtil::CastToEffectGroup(*node))
                for (int i = 0; i < group->GetEffectCount(); ++i)
                    list.push_back(group->GetEffect(i)->GetColor());
        return list;
    }
};

TEST_F(ovPickupTest, TheDemoLevelPlacesAHealthAndAWeaponPickupFromThePools)
{
    hrTest::UseRepositoryDisc();
    // The demo's generator, spawner and trigger name their events.
    ovEvent::Startup();
    ovCreatureSystem::Startup("LEVELS/DEMO/creature_Demo");
    // The player, the Zoror, the two Skrags, the Zudured, the Vovudedo, the three placed pick-ups (the
    // health, the bolt beside the first walk and the fight's second bolt), the difficulty changer, the
    // trigger, the generator, the spawner, the level's end trigger the spawner brings, the surveillance
    // camera, the laser barrier and the pools of ten weapon and five health pick-ups.
    ASSERT_EQ(ovCreatureSystem::GetTotalCreatures(), 31);
    int weapons = 0;
    int healths = 0;
    int placed = 0;
    for (int i = 0; i < ovCreatureSystem::GetTotalCreatures(); ++i)
    {
        const ovTypeInfo& type = *ovCreatureSystem::GetCreature(i)->GetTypeInfo();
        weapons += type == ovPickupWeapon::c_typeInfo;
        healths += type == ovPickupHealth::c_typeInfo;
        placed += type == ovPickupPlaced::c_typeInfo;
    }
    EXPECT_EQ(weapons, 10);
    EXPECT_EQ(healths, 5);
    EXPECT_EQ(placed, 3);
    auto* player = static_cast<ovPlayerCreature*>(ovCreatureSystem::GetCreature(0));
    ASSERT_TRUE(*player->GetTypeInfo() == ovPlayerCreature::c_typeInfo);
    EXPECT_EQ(ovPlayerManager::GetInstance()->GetFirstPlayer(), player);

    // In play: the player, the placed ones, the changer, the trigger, the generator, the surveillance
    // camera, the barrier and the pick-ups the placed ones took from the pools, one for each.
    const std::vector<ovCreatureBase*> active = Active();
    ASSERT_EQ(active.size(), 12u);
    ovPickupHealth* health = nullptr;
    ovPickupWeapon* weapon = nullptr;
    for (ovCreatureBase* creature : active)
    {
        if (*creature->GetTypeInfo() == ovPickupHealth::c_typeInfo)
            health = static_cast<ovPickupHealth*>(creature);
        if (*creature->GetTypeInfo() == ovPickupWeapon::c_typeInfo && creature->GetPlacementId() == 3)
            weapon = static_cast<ovPickupWeapon*>(creature);
    }
    ASSERT_NE(health, nullptr);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(health->GetPoints(), 50);
    EXPECT_EQ(weapon->GetType(), 0); // the bolt
    EXPECT_EQ(weapon->GetLevel(), 1);
    EXPECT_EQ(health->GetPlacementId(), 2);
    EXPECT_EQ(weapon->GetPlacementId(), 3);
    EXPECT_NEAR(health->GetPosition().x, 6.0f, 1e-6f);
    EXPECT_NEAR(health->GetPosition().y, 2.0f, 1e-6f);
    EXPECT_NEAR(health->GetPosition().z, 1.0f, 1e-6f);
    EXPECT_EQ(health->GetMode(), ovPickupBase::Mode_Bounce);
    EXPECT_TRUE(health->IsShown());
    EXPECT_EQ(Count(ovPickupManager::Prototype_FHpickup), 1);
    EXPECT_EQ(Count(ovPickupManager::Prototype_Orvpickup), 2);
    EXPECT_EQ(Count(ovPickupManager::Prototype_PickupRings), 3);

    // The placed ones leave at their first step, all three: a creature leaving in its own update does
    // not end the step's walk of the list. The pick-ups rise at 4 units a second.
    ovCreatureSystem::Update(c_pickupStep);
    EXPECT_EQ(Active().size(), 9u);
    EXPECT_GT(health->GetPosition().z, 1.0f);
    EXPECT_LT(health->GetPosition().z, 1.0f + 4.0f * c_pickupStep + 1e-4f);
    // The ground met, it rests 0.2 above where it landed, then bobs.
    TouchGround(*health);
    const float before = health->GetPosition().z;
    ovCreatureSystem::Update(c_pickupStep);
    EXPECT_TRUE(health->IsLanded());
    EXPECT_EQ(health->GetMode(), ovPickupBase::Mode_Start);
    EXPECT_EQ(health->GetSphere()->GetTypeName(), "PickupStationary");
    EXPECT_GT(health->GetPosition().z, before + 0.1f);
    ovCreatureSystem::Update(c_pickupStep);
    EXPECT_EQ(health->GetMode(), ovPickupBase::Mode_Normal);

    // Collected without respawns: hidden, then out of play, its counts given back.
    health->PickupAccepted();
    EXPECT_FALSE(health->IsShown());
    EXPECT_TRUE(health->GetSphere()->IsDisabled());
    ovCreatureSystem::Update(c_pickupStep);
    EXPECT_EQ(health->GetStatus(), ovCreatureBase::StatusInactive);
    EXPECT_EQ(Count(ovPickupManager::Prototype_FHpickup), 0);
    EXPECT_EQ(Count(ovPickupManager::Prototype_PickupRings), 2);
    // Its pool has it again.
    EXPECT_EQ(ovCreatureSystem::GetFreeHealthPickup(-1), health);
}

TEST_F(ovPickupTest, PickupsWithoutBounceRestAtOnceAndAreTouchedOncePerStep)
{
    ovPickupHealth pickup(nullptr);
    pickup.SetPoints(0);
    EXPECT_EQ(pickup.GetPoints(), 25);
    pickup.SetPoints(26);
    EXPECT_EQ(pickup.GetPoints(), 50);
    pickup.SetPoints(25);
    EXPECT_EQ(pickup.GetPoints(), 25);
    pickup.SetBounceParameters(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0));
    pickup.SetUntouchableTime(0.0f);
    pickup.Initialise(nullptr);
    EXPECT_EQ(Count(ovPickupManager::Prototype_HHpickup), 1);
    EXPECT_EQ(pickup.GetSphere()->GetTypeName(), "PickupMoving");
    EXPECT_EQ(pickup.GetSphere()->GetScale(), 1.0f);
    EXPECT_FALSE(pickup.AllowCollision());
    pickup.Update(c_pickupStep);
    EXPECT_TRUE(pickup.AllowCollision());
    EXPECT_EQ(pickup.GetMode(), ovPickupBase::Mode_Normal);

    struct Counting : ovPickupWeapon
    {
        using ovPickupWeapon::ovPickupWeapon;
        void EventAccepted() override
        {
            ++m_accepted;
            ovPickupWeapon::EventAccepted();
        }
        int m_accepted = 0;
    } weapon(nullptr);
    weapon.SetTypeAndLevel(6, 2);
    weapon.Initialise(nullptr);
    EXPECT_EQ(Count(ovPickupManager::Prototype_SBpickup), 1);
    EXPECT_EQ(weapon.GetPickupColor().g, 0.55f);
    weapon.PickupAccepted();
    weapon.PickupAccepted();
    EXPECT_EQ(weapon.m_accepted, 1);
    weapon.Update(c_pickupStep);
    EXPECT_EQ(weapon.GetStatus(), ovCreatureBase::StatusInactive);
    EXPECT_EQ(Count(ovPickupManager::Prototype_SBpickup), 0);

    // The second character carries the plasma torch in slot 1.
    ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Wyck);
    weapon.SetTypeAndLevel(1, 1);
    EXPECT_EQ(weapon.GetType(), 4);
}

TEST_F(ovPickupTest, ATimeOutBlinksForItsLastFiveSecondsThenCollects)
{
    ovPickupWeapon pickup(nullptr);
    pickup.SetBounceParameters(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0));
    pickup.SetTimeOut(10.0f);
    pickup.Initialise(nullptr);
    int hiddenEarly = 0;
    int hiddenLate = 0;
    int step = 0;
    for (; step < 400 && pickup.GetStatus() == ovCreatureBase::StatusActive; ++step)
    {
        pickup.Update(c_pickupStep);
        const bool hidden = !pickup.IsShown() && pickup.GetMode() != ovPickupBase::Mode_Collected;
        (step < 148 ? hiddenEarly : hiddenLate) += hidden ? 1 : 0;
    }
    EXPECT_EQ(hiddenEarly, 0);
    EXPECT_GT(hiddenLate, 10);
    // Ten seconds are 300 steps; the step after collection leaves play.
    EXPECT_NEAR(step, 301, 2);
    EXPECT_FALSE(pickup.IsShown());

    pickup.SetTimeOut(-1.0f);
    pickup.Initialise(nullptr);
    for (int i = 0; i < 400; ++i)
        pickup.Update(c_pickupStep);
    EXPECT_TRUE(pickup.IsShown());
    EXPECT_EQ(pickup.GetStatus(), ovCreatureBase::StatusActive);
}

TEST_F(ovPickupTest, PickupsShowTheirPrototypeAndColourTheirRingSprites)
{
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    bkAnimationManager::Startup();
    {
        ovModelArchive models;
        ovTest::PickupModels files;
        files.Make([this](const std::string& path, const std::string& bytes) { Write(path, bytes); });
        ovPickupManager::Shutdown();
        ovPickupManager::Startup(nullptr);
        const auto actor = [](ovPickupManager::Prototype p) { return ovPickupManager::GetPrototypeActor(p); };
        ASSERT_NE(actor(ovPickupManager::Prototype_PickupRings), nullptr);

        ovPickupHealth health(nullptr);
        health.SetPoints(25);
        health.SetBounceParameters(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0));
        ASSERT_NE(health.GetPickupRings(), nullptr);
        EXPECT_TRUE(health.GetPickupRings()->m_suspended);
        health.Initialise(nullptr);
        const std::vector<const bkAnimationActor*> shown = {actor(ovPickupManager::Prototype_PickupRings),
                                                            actor(ovPickupManager::Prototype_HHpickup)};
        EXPECT_EQ(ShownPrototypes(health), shown);
        const std::vector<spColor> colours = SpriteColours(health);
        ASSERT_EQ(colours.size(), 2u);
        for (const spColor& c : colours)
        {
            EXPECT_FLOAT_EQ(c.r, 1.0f);
            EXPECT_FLOAT_EQ(c.g, 0.64f);
            EXPECT_FLOAT_EQ(c.b, 0.0f);
            EXPECT_FLOAT_EQ(c.a, 1.0f);
        }
        // In play the rings and the shown prototype run; out of play they pause.
        EXPECT_FALSE(health.GetPickupRings()->m_suspended);
        EXPECT_FALSE(actor(ovPickupManager::Prototype_HHpickup)->m_suspended);
        EXPECT_TRUE(actor(ovPickupManager::Prototype_FHpickup)->m_suspended);
        health.PickupAccepted();
        health.Update(c_pickupStep);
        EXPECT_EQ(health.GetStatus(), ovCreatureBase::StatusInactive);
        EXPECT_EQ(Count(ovPickupManager::Prototype_HHpickup), 0);
        EXPECT_TRUE(health.GetPickupRings()->m_suspended);
        EXPECT_TRUE(actor(ovPickupManager::Prototype_HHpickup)->m_suspended);

        ovPickupWeapon weapon(nullptr);
        weapon.SetTypeAndLevel(6, 1);
        weapon.SetBounceParameters(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0));
        weapon.Initialise(nullptr);
        const std::vector<const bkAnimationActor*> bomb = {actor(ovPickupManager::Prototype_PickupRings),
                                                           actor(ovPickupManager::Prototype_SBpickup)};
        EXPECT_EQ(ShownPrototypes(weapon), bomb);
        EXPECT_EQ(Count(ovPickupManager::Prototype_SBpickup), 1);
        for (const spColor& c : SpriteColours(weapon))
            EXPECT_FLOAT_EQ(c.g, 0.55f);
        weapon.Reset();
        EXPECT_TRUE(weapon.GetPickupRings()->m_suspended);
        ovPickupManager::Shutdown();
    }
    bkAnimationManager::Shutdown();
    spSceneNodeFactory::Shutdown();
}

TEST_F(ovPickupTest, APlacedPickupOfAnUnknownKindIsFatal)
{
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovPickupPlaced placed(nullptr);
        },
        "\\[ovPickupPlaced::ovPickupPlaced\\] Unknown pickup type.");
}

} // namespace

// A weapon pick-up drawn through a scene display, a whole console device and the GS model: the pick-up
// manager's models and sprites from test files and prototypes, the weapon model a blue box 4 wide
// (1.2 at the actors' scale) and the ring actor's two sprites; the camera 6 in front of the pick-up
// looks along +x. Each part is checked at the pixels its place in the scene projects to.

namespace
{

const spColor c_pickupBoxColour(0.0f, 0.0f, 1.0f, 1.0f);
constexpr int c_pickupWeaponType = 1;

// The file library's temporary host folder, kept beside the picture fixture.
struct PickupHostFolder : hrTest::Folder
{
    void TestBody() override {}
    using hrTest::Folder::SetUp;
    using hrTest::Folder::TearDown;
    using hrTest::Folder::Write;
};

class ovPickupDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_folder.SetUp();
        m_maker = spPS2GetVertexSetMaker();
        m_reader = spPS2GetGeometrySourceReader();
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
        bkAnimationManager::Startup();
        spxEffectManager::Startup();
        ovCollisionManager::Startup();
        ovMetaGameTransientData::Startup();
        m_camera->SetPosition(mlVector3D(-6.0f, 0.0f, 1.0f));
        // The meshes are made on the running device.
        StartWithFormat(4);
        m_archive = std::make_unique<ovModelArchive>();
        m_files.Make([this](const std::string& path, const std::string& bytes) { m_folder.Write(path, bytes); }, -1,
                     [](const std::string& name) -> spSceneNode*
                     {
                         if (name != ovPickupManager::c_modelNames[ovPickupManager::Prototype_Orvpickup])
                             return nullptr;
                         return ovTest::SolidBox(mlVector3D(0, 0, 0), mlVector3D(2, 2, 2), c_pickupBoxColour);
                     });
        ovPickupManager::Startup(nullptr);
    }
    void TearDown() override
    {
        ovPickupManager::Shutdown();
        m_archive.reset();
        m_files.Clear();
        ovMetaGameTransientData::Shutdown();
        ovCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        if (m_device != nullptr)
            StopDevice();
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
        m_folder.TearDown();
        ScenePictureFixture::TearDown();
    }

    static uint32_t Red(uint32_t pixel) { return pixel & 0xFFu; }
    static uint32_t Green(uint32_t pixel) { return pixel >> 8 & 0xFFu; }
    static uint32_t Blue(uint32_t pixel) { return pixel >> 16 & 0xFFu; }

    // The world places of the pick-up's ring sprites.
    static std::vector<mlVector3D> SpritePlaces(const ovPickupBase& pickup)
    {
        std::vector<mlVector3D> places;
        spSceneNode* rings = pickup.GetPickupRings();
        for (spSceneNode* node = rings; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(rings, node))
            if (spxEffectGroup* group = ovSceneNodeUtil::CastToEffectGroup(*node))
            {
                mlTransform world;
                spSceneUtil::BuildLocalToWorldTransform(world, group);
                for (int i = 0; i < group->GetEffectCount(); ++i)
                    places.push_back(world.TransformPoint(group->GetEffect(i)->GetPosition()));
            }
        return places;
    }

    PickupHostFolder m_folder;
    shGameConfig m_config;
    spPS2VertexSetMaker m_maker;
    spPS2GeometrySourceReader m_reader = nullptr;
    std::unique_ptr<ovModelArchive> m_archive;
    ovTest::PickupModels m_files;
};

} // namespace

TEST_F(ovPickupDrawingTest, AWeaponPickupShowsItsModelAndItsSpritesInItsWeaponColour)
{
    ovPickupWeapon pickup(nullptr);
    pickup.SetTypeAndLevel(c_pickupWeaponType, 1);
    pickup.SetBounceParameters(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0));
    pickup.Initialise(nullptr);
    pickup.GetModel()->SetParent(m_scene);
    const mlVector3D at = pickup.GetPosition();
    const std::vector<mlVector3D> sprites = SpritePlaces(pickup);
    ASSERT_EQ(sprites.size(), 2u);
    // The ring actor is at the actors' scale: its sprites 0.3 of their prototype's offsets out.
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR((sprites[static_cast<size_t>(i)] - at - ovTest::PickupModels::SpritePosition(i) * 0.3f).Magnitude(),
                    0.0f, 1e-4f);

    auto picture = Draw([] {});
    // The box: blue over its whole face (0.6 either side of the centre), nothing just beyond.
    for (const mlVector3D& offset : {mlVector3D(0, 0, 0), mlVector3D(0, 0.5f, 0.5f), mlVector3D(0, -0.5f, -0.5f)})
    {
        const uint32_t pixel = At(*picture, at + offset);
        EXPECT_GT(Blue(pixel), 0x60u) << offset.y << std::hex << " " << pixel;
        EXPECT_EQ(Red(pixel), 0u) << offset.y << std::hex << " " << pixel;
    }
    EXPECT_EQ(At(*picture, at + mlVector3D(0, 0, 0.8f)), 0u);
    // The sprites: the weapon's colour (red 1, green 0.37, blue 0.01) at their places, nothing beyond.
    const spColor& colour = ovPickupWeapon::GetWeaponColor(c_pickupWeaponType);
    for (const mlVector3D& place : sprites)
    {
        SCOPED_TRACE(place.y);
        const uint32_t pixel = At(*picture, place);
        ASSERT_GT(Red(pixel), 0x40u) << std::hex << pixel;
        EXPECT_NEAR(static_cast<float>(Green(pixel)) / static_cast<float>(Red(pixel)), colour.g / colour.r, 0.08f)
            << std::hex << pixel;
        EXPECT_LE(Blue(pixel), 2u) << std::hex << pixel;
        EXPECT_EQ(At(*picture, at + (place - at) * 2.5f), 0u);
    }

    // Out of play it is hidden: nothing of it is drawn.
    pickup.Reset();
    picture = Draw([] {});
    EXPECT_EQ(At(*picture, at), 0u);
    for (const mlVector3D& place : sprites)
        EXPECT_EQ(At(*picture, place), 0u);
    pickup.GetModel()->SetParent(nullptr);
}
