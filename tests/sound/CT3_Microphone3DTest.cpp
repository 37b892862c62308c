/*
 * These tests check the pitch factor a microphone derives from two velocities, and the scene node
 * that owns a microphone and moves it. The fixtures start a fresh device per test and clear up its
 * voices and microphones afterwards. A node takes a microphone from the device when constructed,
 * and its Update pushes the world position and a velocity derived from the last move into it.
 * Update order therefore matters: an expected velocity depends on the position left by the update
 * before.
 */
#include "tests/sound/CT3_TestDevice.h"

#include "sound/CT3_Microphone3D.h"
#include "sound/CT3_MicrophoneNode.h"
#include "sound/CT3_Utility.h"

#include <gtest/gtest.h>

namespace
{

class ctMicrophone3D_PlayStation2Test : public ctTest::Device
{
};

class ctxMicrophoneNodeTest : public ctTest::Device
{
protected:
    static ctMicrophone3D_PlayStation2* MicrophoneOf(const ctxMicrophoneNode& node)
    {
        return static_cast<ctMicrophone3D_PlayStation2*>(node.GetMicrophone());
    }
};

} // namespace

TEST_F(ctMicrophone3D_PlayStation2Test, DopplerFactor)
{
    auto* microphone = static_cast<ctMicrophone3D_PlayStation2*>(m_device->CreateMicrophone3D(60));
    EXPECT_EQ(microphone->GetMinDistanceCoefficient(), 1.0f);
    EXPECT_TRUE(microphone->IsAttributeSupported(32));
    struct Case
    {
        mlVector3D source;
        mlVector3D sourceVelocity;
        mlVector3D microphoneVelocity;
        float factor;
    };
    // The factor is 343 / (343 - closing speed), with the speed held to 340 and the result to 4.
    // Receding at 500 counts as 340, giving 343 / (343 + 340) = 343 / 683; closing at 34.3 gives
    // 343 / 308.7, whichever side moves. Motion across the line between the two changes nothing.
    const Case cases[] = {
        {{10.0f, 0.0f, 0.0f}, {500.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 343.0f / 683.0f}, // receding
        {{10.0f, 0.0f, 0.0f}, {-340.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 4.0f},           // 343 / 3
        {{10.0f, 0.0f, 0.0f}, {-34.3f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 343.0f / 308.7f},
        {{10.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 0.0f},
         {34.3f, 0.0f, 0.0f},
         343.0f / 308.7f},                                                    // the listener closes in
        {{10.0f, 0.0f, 0.0f}, {0.0f, 50.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f}, // sideways
        {{-10.0f, 0.0f, 0.0f}, {-2000.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 343.0f / 683.0f},
    };
    for (const Case& c : cases)
    {
        // The listener's velocity is state on the microphone while the source's is an argument, so
        // it is set anew for each case, or the fourth case would leak into the fifth.
        microphone->SetVelocity(c.microphoneVelocity);
        EXPECT_NEAR(microphone->CalculatePitchCoefficient(c.source, c.sourceVelocity, 0.1f), c.factor, 1e-5f)
            << c.sourceVelocity.x << " " << c.microphoneVelocity.x;
    }
    m_device->DeleteMicrophone3D(microphone);
}

TEST_F(ctxMicrophoneNodeTest, FollowsTheNodeWithAVelocityFromItsMotion)
{
    ctxMicrophoneNode node;
    ASSERT_EQ(m_device->GetMicrophoneCount(), 1);
    ctMicrophone3D_PlayStation2* microphone = MicrophoneOf(node);
    ASSERT_EQ(m_device->GetMicrophone(0), microphone);

    // The first update only places the microphone.
    node.SetPosition({5.0f, 0.0f, 0.0f});
    // The move from the origin to 5 would count as 300 a second; with no earlier position to
    // compare, the velocity stays zero.
    node.Update();
    EXPECT_EQ(microphone->GetPosition().x, 5.0f);
    EXPECT_EQ(microphone->GetVelocity().MagnitudeSquared(), 0.0f);
    EXPECT_EQ(node.GetGlobalPosition().x, 5.0f);

    // One unit per update at 60 updates a second.
    node.SetPosition({6.0f, 0.0f, 0.0f});
    node.Update();
    EXPECT_FLOAT_EQ(microphone->GetVelocity().x, 60.0f);
    // Four units is a jump (240 a second): the velocity stays.
    node.SetPosition({10.0f, 0.0f, 0.0f});
    node.Update();
    EXPECT_FLOAT_EQ(microphone->GetVelocity().x, 60.0f);
    EXPECT_EQ(microphone->GetPosition().x, 10.0f);

    // A teleport moves it without a velocity change.
    node.SetTeleported();
    // Two units in one update would read as 120 a second along z; the teleport mark keeps that out
    // of the velocity. It covers one update, so the next move of -1 counts again as -60.
    node.SetPosition({10.0f, 0.0f, 2.0f});
    node.Update();
    EXPECT_FLOAT_EQ(microphone->GetVelocity().x, 60.0f);
    EXPECT_EQ(microphone->GetVelocity().z, 0.0f);
    node.SetPosition({10.0f, 0.0f, 1.0f});
    node.Update();
    EXPECT_FLOAT_EQ(microphone->GetVelocity().z, -60.0f);

    // With frame rate 0 the velocity never changes.
    ctxUtility::SetFrameRate(0.0f);
    // The frame rate is global; the fixture's reset puts 60 back for the tests that follow.
    node.SetPosition({10.0f, 0.0f, 0.0f});
    node.Update();
    EXPECT_FLOAT_EQ(microphone->GetVelocity().z, -60.0f);
    EXPECT_EQ(microphone->GetPosition().z, 0.0f);
}

TEST_F(ctxMicrophoneNodeTest, TakesItsWorldTransformFromItsParents)
{
    spSceneNode* parent = new spSceneNode;
    parent->SetPosition({0.0f, 0.0f, 100.0f});
    // A quarter turn about y: the node's x axis points along world -z, its z axis along world x.
    parent->SetOrientation(mlQuaternion(0.70710678f, 0.0f, 0.70710678f, 0.0f));
    // The node is on the heap because deleting the parent also destroys it, which the microphone
    // count at the end relies on.
    auto* node = new ctxMicrophoneNode;
    node->SetParent(parent);
    // The turn maps the local offset (0, 0, 10) to (10, 0, 0); adding the parent's (0, 0, 100)
    // gives the expected world position (10, 0, 100).
    node->SetPosition({0.0f, 0.0f, 10.0f});
    parent->Update();
    ctMicrophone3D_PlayStation2* microphone = MicrophoneOf(*node);
    EXPECT_NEAR(microphone->GetPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(microphone->GetPosition().z, 100.0f, 1e-3f);
    EXPECT_NEAR(microphone->GetFirstOrientation().z, -1.0f, 1e-3f);
    EXPECT_NEAR(microphone->GetSecondOrientation().x, 1.0f, 1e-3f);

    // Deleting the tree hands the microphone back.
    delete parent;
    EXPECT_EQ(m_device->GetMicrophoneCount(), 0);
}

TEST_F(ctxMicrophoneNodeTest, WithoutADeviceThereIsNoMicrophone)
{
    ctAudioDeviceManager::DeleteDevice(m_device);
    // TearDown tests this pointer before it empties the device's lists, so it must not keep
    // pointing at the deleted device.
    m_device = nullptr;
    ctxMicrophoneNode node;
    EXPECT_EQ(node.GetMicrophone(), nullptr);
    node.SetPosition({1.0f, 2.0f, 3.0f});
    node.Update();
    EXPECT_EQ(node.GetGlobalPosition().y, 2.0f);
}
