#pragma once
// The red Zoror's model for tests: the prototype "AnimProto_RedZoror" (a root over the collision box
// "CollGeo_Body" and the bomb "BOMB" one unit up, which carries the explosion's muzzle "God" and the
// glow "EffectGroup_bombglow") and the source set "AnimSourceSet_RedZoror" with the clips "RUN",
// "LSIDESTEP", "RSIDESTEP", "ANTIC", "LEAP", "DIE" and "WAIT". Both are registered with the animation
// library while the model lives.

#include "tests/animation/BK_AnimationTestHelpers.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/nodes/PL_CollisionNode.h"

namespace ovTest
{

class RedZororModel
{
public:
    static constexpr float c_leapLength = 1.0f;
    static constexpr float c_dieLength = 1.0f;
    static constexpr float c_waitLength = 1.5f;

    // withBomb false leaves the bomb out (the muzzle hangs from the root).
    explicit RedZororModel(bool withBomb = true)
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_RedZoror");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        auto* collision = new plxCollisionNode("", mlVector3D(0.0f, 0.0f, 0.5f), 0.5f);
        collision->SetName("CollGeo_Body");
        collision->SetParent(root, spSceneNode::c_last);
        if (withBomb)
        {
            spSceneNode* bomb = bkTest::Node("BOMB", root);
            bomb->SetPosition(mlVector3D(0.0f, 0.0f, 1.0f));
            bkTest::Node("God", bomb);
            bkTest::Node("EffectGroup_bombglow", bomb);
        }
        else
            bkTest::Node("God", root);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_RedZoror");
        const struct
        {
            const char* name;
            float length;
        } clips[] = {{"RUN", 1.0f},  {"LSIDESTEP", 0.5f},   {"RSIDESTEP", 0.5f}, {"ANTIC", 0.7f},
                     {"LEAP", c_leapLength}, {"DIE", c_dieLength}, {"WAIT", c_waitLength}};
        for (const auto& clip : clips)
            m_set->AddAnimationSource(new bkTest::TestSource(clip.length, clip.name));
    }
    ~RedZororModel()
    {
        delete m_set;
        delete m_prototype;
    }
    RedZororModel(const RedZororModel&) = delete;
    RedZororModel& operator=(const RedZororModel&) = delete;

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
