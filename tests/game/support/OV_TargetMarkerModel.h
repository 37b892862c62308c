#pragma once
// The HUD's lock-on marker for tests and benchmarks: the prototype "AnimProto_TargetB" (a root over the
// geometry node the maker hands, a plain node without one) and the source set "AnimSourceSet_target2"
// with the clips "lockon" and "locked", registered with the animation library while the model lives.
// Tests that want no disc give the renderer a model node of their own (BuildMarkers); the disc holds "TargetB".

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_TestClips.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"

namespace ovTest
{

class TargetMarkerModel
{
public:
    static constexpr float c_lockOnLength = 0.24f;
    static constexpr float c_lockedLength = 1.0f;

    explicit TargetMarkerModel(spSceneNode* geometry = nullptr)
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_TargetB");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        if (geometry == nullptr)
            geometry = new spSceneNode;
        geometry->SetName("marker_geo");
        geometry->SetParent(root, spSceneNode::c_last);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_target2");
        m_set->AddAnimationSource(new TestClip("lockon", c_lockOnLength));
        m_set->AddAnimationSource(new TestClip("locked", c_lockedLength));
    }
    ~TargetMarkerModel()
    {
        delete m_set;
        delete m_prototype;
    }
    TargetMarkerModel(const TargetMarkerModel&) = delete;
    TargetMarkerModel& operator=(const TargetMarkerModel&) = delete;

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
};

} // namespace ovTest
