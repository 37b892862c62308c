#pragma once
// Test support of the animation core: a source of any length whose controllers log their calls,
// the scene-node factory started for the library's node classes, prototypes built from small trees
// and a cull view that the tests steer.

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationChannel.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSource.h"

#include "tests/files/HR_SerialiserFixture.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneTraversal.h"
#include "support/ML_Matrix.h"
#include "platform/host/HOST_Containers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace bkTest
{

// Calls of the logging controllers, in order: "Update a", "Reset a", "Apply a".
inline std::vector<std::string>& CallLog()
{
    static std::vector<std::string> s_log;
    return s_log;
}

class LoggingController : public bkAnimationController
{
public:
    LoggingController(bkAnimationSource* source, bkAnimationActor* actor, float priority)
        : bkAnimationController(source, actor)
    {
        m_priority = priority;
    }
    void Update(float dt) override
    {
        CallLog().push_back("Update " + std::string(GetName().c_str()));
        bkAnimationController::Update(dt);
    }
    void Apply() override { CallLog().push_back("Apply " + std::string(GetName().c_str())); }
    void Reset() override { CallLog().push_back("Reset " + std::string(GetName().c_str())); }
};

// A source of a set length whose controllers start at the set priority.
class TestSource : public bkAnimationSource
{
public:
    explicit TestSource(float length = 1.0f, const char* name = "test", float priority = 0.5f)
        : m_length(length), m_priority(priority)
    {
        m_name = name;
    }
    void TransformCoordinates(const mlTransform&) override {}
    float GetLength() override { return m_length; }
    const kswString& GetSourceType() const override
    {
        static const kswString s_type("TestSource");
        return s_type;
    }
    bkAnimationSource* Clone() const override { return new TestSource(m_length, m_name.c_str(), m_priority); }
    int GetAnimatedNodeNameCount() const override { return 0; }
    kswString GetAnimatedNodeName(int) const override { return kswString(); }
    bkAnimationController* GetController(bkAnimationActor* actor) override
    {
        return new LoggingController(this, actor, m_priority);
    }
    void SerialiseData(hrSerialiser&) override {}

    float m_length;
    float m_priority;
};

// Scene-node factory running with the library's classes; every registry empty again afterwards.
class AnimationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        CallLog().clear();
    }
    void TearDown() override
    {
        EXPECT_EQ(bkAnimationManager::GetActorCount(), 0);
        EXPECT_EQ(bkAnimationManager::GetFirstPrototype(), nullptr);
        EXPECT_EQ(bkAnimationManager::GetFirstSourceSet(), nullptr);
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        CallLog().clear();
        hostShrinkToFit(CallLog());
    }
};

inline spSceneNode* Node(const char* name, spSceneNode* parent)
{
    spSceneNode* node = new spSceneNode;
    node->SetName(name);
    node->SetParent(parent, spSceneNode::c_last);
    return node;
}

// A registered prototype of the name over the tree root(hip(leg), arm): hip at (0, 1, 0), arm at
// scale 2, leg hidden (attribute 0x1 clear).
inline bkAnimationPrototype* MakePrototype(const char* name)
{
    bkAnimationPrototype* prototype =
        static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
    prototype->SetName(name);
    spSceneNode* root = Node("root", prototype);
    spSceneNode* hip = Node("hip", root);
    hip->SetPosition(mlVector3D(0.0f, 1.0f, 0.0f));
    Node("leg", hip)->SetAttribute(spSceneNodeAttribute_Visible, false);
    Node("arm", root)->SetScale(2.0f);
    return prototype;
}

// A default channel of the kind, made through its factory, on the node name.
template <class Channel>
std::unique_ptr<Channel> MakeChannel(const char* node)
{
    std::unique_ptr<Channel> channel(
        static_cast<Channel*>(bkAnimationChannel::GetNewChannel(Channel().GetChannelType())));
    channel->SetName(node);
    return channel;
}

// The animation fixture with prototype "P" (MakePrototype) and one actor of it.
class ActorFixture : public AnimationFixture
{
protected:
    void SetUp() override
    {
        AnimationFixture::SetUp();
        m_prototype = MakePrototype("P");
        m_actor = bkAnimationManager::CreateActor("P");
    }
    void TearDown() override
    {
        delete m_actor;
        delete m_prototype;
        AnimationFixture::TearDown();
    }

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationActor* m_actor = nullptr;
};

// One cull walk into a traversal of one display list, from a camera at the origin looking along z
// (90-degree field of view); every node takes part.
class CullWalk
{
public:
    CullWalk() { m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448)); }

    // The nodes the walk put into the list.
    int Run(spSceneNode& node)
    {
        spDisplayList* lists[1] = {&m_list};
        spSceneTraversalInfo info(lists, 1, m_viewport, 0, 0, m_camera);
        info.PushMatrix(mlMatrix3x4Identity);
        spSceneTraversalInfo::SetTraversalInfo(&info);
        m_list.Clear();
        node.Cull();
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        return m_list.GetNodeCount();
    }

private:
    spCamera m_camera;
    spViewport m_viewport;
    spDisplayListPerNode m_list{64};
};

// Binary round trips with room for whole actors.
template <typename Body>
std::string WriteBytes(Body body)
{
    return hrTest::WriteBinaryBytes(body, 65536);
}

template <typename Body>
bool ReadBytes(const std::string& bytes, Body body)
{
    return hrTest::ReadBinaryBytes(bytes, body);
}

} // namespace bkTest
