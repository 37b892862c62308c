#pragma once
// Test support: clips of a given name and length added to an actor that lacks them, so a control
// finds every animation of its slot table. A clip moves no node; it has the time, weight and playback
// rules of every controller. The clips outlive the actors they were added to only while this object
// does: keep it until the actors are gone.

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationSource.h"

#include <memory>
#include <vector>

namespace ovTest
{

class TestClip : public bkAnimationSource
{
public:
    TestClip(const char* name, float length) : m_length(length) { SetName(kswString(name)); }

    void TransformCoordinates(const mlTransform&) override {}
    float GetLength() override { return m_length; }
    const kswString& GetSourceType() const override
    {
        static const kswString s_type("ovTestClip");
        return s_type;
    }
    bkAnimationSource* Clone() const override { return new TestClip(GetName().c_str(), m_length); }
    int GetAnimatedNodeNameCount() const override { return 0; }
    kswString GetAnimatedNodeName(int) const override { return kswString(); }
    bkAnimationController* GetController(bkAnimationActor* actor) override { return new Controller(this, actor); }
    void SerialiseData(hrSerialiser&) override {}

private:
    class Controller : public bkAnimationController
    {
    public:
        Controller(bkAnimationSource* source, bkAnimationActor* actor) : bkAnimationController(source, actor) {}
        void Apply() override {}
    };

    float m_length;
};

class TestClips
{
public:
    // The actor's controller of the name; a new clip of the length when it has none.
    bkAnimationController* Add(bkAnimationActor& actor, const char* name, float length)
    {
        if (bkAnimationController* controller = actor.GetController(kswString(name)))
            return controller;
        m_clips.push_back(std::make_unique<TestClip>(name, length));
        return actor.RegisterAnimation(m_clips.back().get());
    }

private:
    std::vector<std::unique_ptr<TestClip>> m_clips;
};

} // namespace ovTest
