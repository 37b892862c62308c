#pragma once
// Test models of the Zudured's pattern and of the PlantGuy, for tests and benchmarks: a prototype (a
// root over the collision sphere "CollGeo_Body" and the body "Body", which carries the pivot
// "Fulcrum", the torso "Spine_chn" and the muzzle "FIRE") and a source set of the clips the bodies
// look up: "SHOOT" (0.5 s), "MACHINEGUN" (0.5 s), "HIT" (0.5 s), "DIE" (1 s), "RUN" and "PATROL"
// (1 s), "WAIT" (1 s), "PATROLNEUTRAL" (1 s), "AMBUSH" (1 s), "LSIDESTEP" and "RSIDESTEP" (1 s),
// "SURPRISE" (0.5 s) and "RELOAD" (0.5 s). Both are registered with the animation library under the
// names given while the model lives. A model without a torso lacks "Spine_chn".

#include "tests/animation/BK_AnimationTestHelpers.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/nodes/PL_CollisionNode.h"

namespace ovTest
{

class ZuduredModel
{
public:
    static constexpr float c_volleyLength = 0.5f;

    ZuduredModel(const char* prototypeName, const char* sourceSetName, bool torso = true)
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName(prototypeName);
        spSceneNode* root = bkTest::Node("root", m_prototype);
        auto* collision = new plxCollisionNode("", mlVector3D(0.0f, 0.0f, 1.0f), 0.6f);
        collision->SetName("CollGeo_Body");
        collision->SetParent(root, spSceneNode::c_last);
        spSceneNode* body = bkTest::Node("Body", root);
        body->SetPosition(mlVector3D(0.0f, 0.0f, 1.0f));
        bkTest::Node("Fulcrum", body);
        if (torso)
            bkTest::Node("Spine_chn", body);
        bkTest::Node("FIRE", body)->SetPosition(mlVector3D(0.5f, 0.0f, 0.2f));
        m_set = new bkAnimationSourceSet;
        m_set->SetName(sourceSetName);
        const struct
        {
            const char* name;
            float length;
        } clips[] = {{"SHOOT", 0.5f},     {"MACHINEGUN", c_volleyLength}, {"HIT", 0.5f},
                     {"DIE", 1.0f},       {"RUN", 1.0f},                  {"PATROL", 1.0f},
                     {"WAIT", 1.0f},      {"PATROLNEUTRAL", 1.0f},        {"AMBUSH", 1.0f},
                     {"LSIDESTEP", 1.0f}, {"RSIDESTEP", 1.0f},            {"SURPRISE", 0.5f},
                     {"RELOAD", 0.5f}};
        for (const auto& clip : clips)
            m_set->AddAnimationSource(new bkTest::TestSource(clip.length, clip.name));
    }
    ~ZuduredModel()
    {
        delete m_set;
        delete m_prototype;
    }
    ZuduredModel(const ZuduredModel&) = delete;
    ZuduredModel& operator=(const ZuduredModel&) = delete;

    // The playing clips of the model advance as the animation library's step does.
    static void StepClips(bkAnimationActor& actor, float dt)
    {
        for (int i = 0; i < actor.GetControllerCount(); ++i)
        {
            bkAnimationController* controller = actor.GetController(i);
            if (controller->IsPlaying())
                controller->Update(dt);
        }
    }

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
};

} // namespace ovTest
