#pragma once
// Test bed of the streamlined scenery classes: the in-game incidental scene started (its logics and
// class table) over the sound players, the event board and the collision manager at 30 steps a
// second; prototypes made to order (an information node of texts, an animation of named clips over a
// model holding box collision nodes, a broken scene of pieces); objects built by class name and run
// step by step with their actors; the sounds started since a mark.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/incidentals/OV_IncidentalObjectFactory.h"
#include "game/incidentals/OV_IncidentalObject_Reusable.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ovTest
{

// What a prototype is made of.
struct StreamlinedPrototype
{
    const char* m_name = "thing";
    // Texts of the information node "Info" (absent: no information node).
    std::vector<std::pair<const char*, const char*>> m_keys;
    bool m_information = true;
    // Clips of the animation (name, length); none: no animation.
    std::vector<std::pair<const char*, float>> m_clips;
    // Box collision nodes of the animated model, each (name, position).
    std::vector<std::pair<const char*, mlVector3D>> m_nodes;
    // Children of the broken scene (-1: no broken scene); the first is moved by (0, 0, 2).
    int m_pieces = -1;
    spBoundingBox m_box = spBoundingBox(mlVector3D(-1, -1, 0), mlVector3D(1, 1, 2));
};

// The prototype as described, its trees new.
inline ovIncidentalPrototype MakeStreamlinedPrototype(const StreamlinedPrototype& made)
{
    ovIncidentalPrototype prototype;
    prototype.SetName(made.m_name);
    prototype.m_boundingBox = made.m_box;
    prototype.m_scene = new spSceneNode;
    if (made.m_information)
    {
        auto* information = new spInformationNode;
        information->SetName("Info");
        for (const auto& [key, value] : made.m_keys)
            information->GetString(kswString(key)) = value;
        information->SetParent(prototype.m_scene);
    }
    if (!made.m_clips.empty())
    {
        auto* animation = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        auto* model = new spSceneNode;
        model->SetName("model");
        for (const auto& [name, at] : made.m_nodes)
        {
            auto* node = new plxCollisionNode(kswString(), mlVector3D(-1, -1, 0), mlVector3D(1, 1, 1));
            node->SetName(name);
            node->SetPosition(at);
            node->SetParent(model, spSceneNode::c_last);
        }
        model->SetParent(animation);
        animation->SetParent(prototype.m_scene, spSceneNode::c_last);
        auto* clips = new bkAnimationSourceSet;
        for (const auto& [name, length] : made.m_clips)
            clips->AddAnimationSource(new bkTest::TestSource(length, name));
        clips->SetParent(prototype.m_scene, spSceneNode::c_last);
    }
    if (made.m_pieces >= 0)
    {
        auto* broken = new spSceneNode;
        for (int i = 0; i < made.m_pieces; ++i)
        {
            auto* child = new spSceneNode;
            if (i == 0)
                child->SetLocalToParentTransform(
                    mlTransform(mlQuaternionIdentity, mlVector3D(0, 0, 2), 1.0f));
            child->SetParent(broken, spSceneNode::c_last);
        }
        prototype.m_alternativeScenes[0] = broken;
        prototype.m_alternativeSceneCount = 1;
    }
    return prototype;
}

// Steps of the scene, each followed by the update of its streamlined objects' animations by dt.
inline void StepStreamlinedScene(ovIncidentalScene& scene, float dt, int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        scene.Update();
        for (int k = 0; k < scene.StreamlinedObjectCount(); ++k)
            if (bkAnimationActor* actor = scene.StreamlinedObject(k)->m_animationActor)
                actor->UpdateAnimation(dt);
    }
}

class StreamlinedBed : public ovSoundTest::LayerFixture
{
protected:
    static constexpr float c_step = 1.0f / 30.0f;

    void BeforeStart() override
    {
        WriteText({{"Barrier_Smash_Plastic", {"smash"}},
                   {"Crate_Door", {"crate"}},
                   {"Warehouse_Door", {"warehouse"}},
                   {"Office_Door", {"office"}},
                   {"Door_Automatic_Small", {"small"}},
                   {"Door_Automatic_Large", {"large"}},
                   {"Train_Move", {"move"}},
                   {"Train_Stop", {"stop"}},
                   {"Train_Start", {"start"}},
                   {"Breaking_Wood", {"wood"}},
                   {"Breaking_Metal", {"metal"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_savedMask = plCollisionScene::s_geometryIgnoreMask;
        m_savedSubLevel = ovMetaGameTransientData::GetSubLevel();
        ovEvent::Startup();
        ovCollisionManager::Startup();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_scene = std::make_unique<ovIncidentalSceneInGame>();
        m_scene->Startup();
        m_scene->ReserveObjects(0);
        m_scene->ReserveStreamlinedObjects(128);
    }
    void TearDown() override
    {
        m_scene->DestroyAllObjects();
        m_scene->Shutdown();
        m_scene.reset();
        ovPlayerManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        ovCollisionManager::Shutdown();
        ovEvent::Shutdown();
        ovMetaGameTransientData::SetSubLevel(m_savedSubLevel);
        plCollisionScene::s_geometryIgnoreMask = m_savedMask;
        ovGame::SetStepTime(m_savedStep);
        LayerFixture::TearDown();
    }

    // The prototype added to the scene; its index.
    int AddPrototype(const StreamlinedPrototype& made)
    {
        m_scene->Prototypes().Add(MakeStreamlinedPrototype(made));
        return m_scene->PrototypeCount() - 1;
    }

    // An object of the class at the place, of the prototype (null: none) with its information node
    // "Info", added to the scene.
    template <typename T>
    T& Make(const char* className, const char* prototype, const mlVector3D& at = mlVector3D(0, 0, 0))
    {
        std::unique_ptr<dkObject> record(StreamlinedRecord(prototype, "Info", at));
        ovIncidentalObjectStreamlined* object =
            ovIncidentalObjectFactory::CreateInstance(className, record.get(), *m_scene);
        EXPECT_NE(object, nullptr) << className;
        m_scene->AddStreamlinedObject(*object);
        return *static_cast<T*>(object);
    }

    // Steps of the scene, each followed by the animations' update.
    void Step(int steps = 1) { StepStreamlinedScene(*m_scene, c_step, steps); }

    static void Fire(const char* name) { ovEvent::TriggerEvent(name, nullptr); }

    // The one-shot sounds started since the mark (an id per start, in order; None when its node has
    // been taken since).
    static uint32_t Mark() { return ovOneShotSoundPlayer::s_uniqueID; }
    static std::vector<ovSoundList::soundIDlist> SoundsSince(uint32_t mark)
    {
        std::vector<ovSoundList::soundIDlist> sounds;
        for (uint32_t id = mark; id < ovOneShotSoundPlayer::s_uniqueID; ++id)
        {
            const ovSoundNode* node = OneShotNode(id);
            sounds.push_back(node != nullptr ? node->GetSoundID() : ovSoundList::None);
        }
        return sounds;
    }
    // The looping sounds of the id in use now.
    static int LoopingPlaying(ovSoundList::soundIDlist id)
    {
        int count = 0;
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            count += slot.inUse && slot.node != nullptr && slot.node->GetSoundID() == id ? 1 : 0;
        }
        return count;
    }

    // Active debris objects of the scene.
    int ActiveObjects() const
    {
        int count = 0;
        for (int i = 0; i < m_scene->ObjectCount(); ++i)
            count += m_scene->Object(i)->IsActive() ? 1 : 0;
        return count;
    }

    std::unique_ptr<ovIncidentalSceneInGame> m_scene;
    float m_savedStep = 0.0f;
    uint32_t m_savedMask = 0;
    ovMetaGameSubLevel m_savedSubLevel{};
};

} // namespace ovTest
