#pragma once
// The Zevodivivu's model for tests: the prototype "AnimProto_Zevodivivu" (a root over the collision
// box "CollGeo_Body", the target node "Fulcrum" and the grenade "Grenade_geo" in its hand) and the
// source set "AnimSourceSet_Zevodivivu" with every clip its body plays, "RELOAD", "HIT" and "TAIL"
// among them. Both are registered with the animation library while the model lives.

#include "tests/animation/BK_AnimationTestHelpers.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/nodes/PL_CollisionNode.h"

namespace ovTest
{

class ZevodivivuModel
{
public:
    static constexpr float c_reloadLength = 0.6f;
    static constexpr float c_hitLength = 0.5f;
    static constexpr float c_rollLength = 1.0f;
    static constexpr float c_turnLength = 0.5f;

    ZevodivivuModel()
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Zevodivivu");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        auto* collision = new plxCollisionNode("", mlVector3D(-0.4f, -0.4f, 0.0f), mlVector3D(0.4f, 0.4f, 1.6f));
        collision->SetName("CollGeo_Body");
        collision->SetParent(root, spSceneNode::c_last);
        bkTest::Node("Fulcrum", root);
        bkTest::Node("Grenade_geo", root);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Zevodivivu");
        const struct
        {
            const char* name;
            float length;
        } clips[] = {{"THROW", 1.0f},         {"BOWL", 1.0f},          {"HIT", c_hitLength},
                     {"DIE", 1.0f},           {"RUN", 0.8f},           {"TURN90LR", c_turnLength},
                     {"PATROLWALK", 1.0f},    {"BATTLEWAIT", 1.0f},    {"PATROLNEUTRAL", 1.0f},
                     {"BATTLETOPATROL", 0.5f}, {"POPUP", 0.5f},        {"LSIDELEAP", 0.8f},
                     {"RSIDELEAP", 0.8f},     {"TUMBLEL", c_rollLength}, {"TUMBLER", c_rollLength},
                     {"SURPRISE", 0.5f},      {"RELOAD", c_reloadLength}, {"TAIL", 2.0f}};
        for (const auto& clip : clips)
            m_set->AddAnimationSource(new bkTest::TestSource(clip.length, clip.name));
    }
    ~ZevodivivuModel()
    {
        delete m_set;
        delete m_prototype;
    }
    ZevodivivuModel(const ZevodivivuModel&) = delete;
    ZevodivivuModel& operator=(const ZevodivivuModel&) = delete;

    // The playing clips of the model advance as the animation library's step does.
    static void StepClips(bkAnimationActor& actor, float dt)
    {
        for (int i = 0; i < actor.GetControllerCount(); ++i)
        {
            bkAnimationController* controller = actor.GetController(i);
            if (controller->IsPlaying() && !controller->IsPaused())
                controller->Update(dt);
        }
    }

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
};

} // namespace ovTest
