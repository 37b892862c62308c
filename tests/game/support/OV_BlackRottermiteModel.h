#pragma once
// The black Rottermite's model for tests: the prototype "AnimProto_BlackRottermite" (a root over the
// collision box "CollGeo_Body", the flame's muzzle "FIRE" and the target node "Fulcrum") and the
// source set "AnimSourceSet_BlackRottermite" with the clips "RUN" (0.5 s), "LEAP" (1 s), "DROP"
// (1 s), "HIT" (0.5 s), "DIE" (1 s) and "HOWL" (1 s). Both are registered with the animation library
// while the model lives.

#include "tests/animation/BK_AnimationTestHelpers.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/nodes/PL_CollisionNode.h"

namespace ovTest
{

class BlackRottermiteModel
{
public:
    static constexpr float c_leapLength = 1.0f;

    BlackRottermiteModel()
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_BlackRottermite");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        auto* collision =
            new plxCollisionNode("", mlVector3D(-0.5f, -0.3f, 0.0f), mlVector3D(0.5f, 0.3f, 0.6f));
        collision->SetName("CollGeo_Body");
        collision->SetParent(root, spSceneNode::c_last);
        bkTest::Node("FIRE", root);
        bkTest::Node("Fulcrum", root);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_BlackRottermite");
        const struct
        {
            const char* name;
            float length;
        } clips[] = {{"RUN", 0.5f}, {"LEAP", c_leapLength}, {"DROP", 1.0f},
                     {"HIT", 0.5f}, {"DIE", 1.0f},          {"HOWL", 1.0f}};
        for (const auto& clip : clips)
            m_set->AddAnimationSource(new bkTest::TestSource(clip.length, clip.name));
    }
    ~BlackRottermiteModel()
    {
        delete m_set;
        delete m_prototype;
    }
    BlackRottermiteModel(const BlackRottermiteModel&) = delete;
    BlackRottermiteModel& operator=(const BlackRottermiteModel&) = delete;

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
