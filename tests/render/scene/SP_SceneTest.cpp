/*
 * Checks scenes from creation to reading back: the default environment, what it sends to the
 * device, fog passes, serialising, validation and the helpers that relate nodes to each other.
 * Device effects are compared as logged calls, from the test device for lighting and from
 * LoggingFog for fog. The reading tests go through spInternal_CreateSceneNodeFromSerialiser, which
 * needs the node types that the fixture registers first. The fog maker and the validation handler
 * are global, so they are put back after use. The utility tests use a separate, simpler fixture,
 * as they read no files.
 */
#include "SP_SceneTestFixture.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/render/SP_TestRenderDevice.h"

#include "render/device/SP_Validation.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SceneValidationInfo.h"

#include "support/ML_Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Fog log, kept outside LoggingFog because it must outlive the device fog to record its deletion.
std::vector<std::string> g_fogCalls;

// A device fog that logs what it is given.
class LoggingFog : public spSceneFogDevice
{
public:
    // Lets a test see when the owning spSceneFog frees its device fog.
    ~LoggingFog() override { g_fogCalls.push_back("deleted"); }
    void GenerateLinearFog(uint32_t* table, uint32_t colour, float start, float end) override
    {
        g_fogCalls.push_back(spTest::TestRenderDevice::Format("linear %08x %g %g", colour, start, end));
        // Marks the table with its colour, so that the log line of SetFogTable shows which
        // generated table was handed over. The other entries stay untouched.
        table[0] = colour;
    }
    void GenerateExponentialFog(uint32_t* table, uint32_t colour, bool exponential, float density) override
    {
        g_fogCalls.push_back(
            spTest::TestRenderDevice::Format("exponential %08x %d %g", colour, exponential ? 1 : 0, density));
        table[0] = colour;
    }
    void SetFogTable(const uint32_t* table) override
    {
        g_fogCalls.push_back(spTest::TestRenderDevice::Format("table %08x", table[0]));
    }
    void Render() override { g_fogCalls.push_back("render"); }
};

spSceneFogDevice* MakeLoggingFog()
{
    return new LoggingFog;
}

class spSceneTest : public hrTest::SerialiserFolder
{
protected:
    // The factory has to be started before types can be registered with it. Without the
    // registration, reading could not create scenes or cameras from their type names.
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        g_fogCalls.clear();
    }
    void TearDown() override
    {
        // The maker is static, so it is cleared here to keep later tests from creating logging
        // fogs. The factory is shut down before the base class cleans up, the reverse of the
        // set-up order.
        spSceneFogDevice::SetMaker(nullptr);
        spSceneNodeFactory::Shutdown();
        hrTest::SerialiserFolder::TearDown();
    }
};

TEST_F(spSceneTest, NewSceneRegistersAndCarriesTheDefaultEnvironment)
{
    auto* scene = new spScene;
    EXPECT_TRUE(scene->HasAttribute(spSceneNodeAttribute_Scene));
    EXPECT_EQ(spScene::FromNode(scene), scene);
    // Holds a reference to the manager's own container, not a copy, so that the count after the
    // delete sees the scene removed.
    const auto& scenes = spSceneManager::GetScenes();
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), scene), 1);

    spSceneLighting* lighting = scene->GetEnvironment()->GetLighting();
    mlVector3D direction;
    spColor colour;
    float ambient, second;
    lighting->GetLightState(direction, colour, ambient, second);
    EXPECT_EQ(direction.z, -1.0f);
    EXPECT_EQ(colour.r, 1.0f);
    EXPECT_EQ(colour.a, 1.0f);
    EXPECT_EQ(ambient, 0.5f);
    EXPECT_EQ(second, 0.5f);
    spSceneFog* fog = scene->GetEnvironment()->GetFog();
    EXPECT_EQ(fog->m_mode, spSceneFog::Mode_Off);
    EXPECT_EQ(fog->m_colour.r, 0.5f);
    EXPECT_EQ(fog->m_distance, 1000.0f);

    delete scene;
    // The pointer is only compared here, not followed, which is why it can still be used after the
    // delete.
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), scene), 0);
}

TEST_F(spSceneTest, EnvironmentAppliesAmbientValuesAndLightZero)
{
    spTest::TestRenderDevice device;
    spSceneEnvironment environment;
    environment.ApplyRenderState();
    // White × 0.5 gives 127.5 for each channel, cut to 127 or 0x7F. Packed into four bytes that is
    // 0x7F7F7F7F, logged in decimal as 2139062143.
    EXPECT_EQ(device.Take(),
              (std::vector<std::string>{"SetRenderState 9 2139062143", "SetRenderValue 5 0.5",
                                        "SetRenderValue 6 0.5", "SetLight 0 2 (0 0 -1) (1 1 1 1)",
                                        "SetLightEnabled 0 1"}));
    EXPECT_EQ(static_cast<uint32_t>(device.GetRenderState(spRenderState_AmbientLight)), 0x7F7F7F7Fu);

    // The ambient factor scales only the ambient colour; the light itself keeps the full colour,
    // logged with alpha first as (1 1 0.5 0). The packed ambient value is 0x3F3F1F00, which is
    // 1061101312. The last argument, 2, goes to the device without being clamped to 1.
    environment.GetLighting()->SetLightState(mlVector3D(1, 0, 0), spColor(1.0f, 0.5f, 0.0f, 1.0f), 0.25f,
                                             2.0f);
    environment.ApplyRenderState();
    // Ambient (1, 0.5, 0, 1) × 0.25: alpha 63, red 63, green 31, blue 0.
    EXPECT_EQ(device.Take(), (std::vector<std::string>{
                                 "SetRenderState 9 1061101312", "SetRenderValue 5 0.25", "SetRenderValue 6 2",
                                 "SetLight 0 2 (1 0 0) (1 1 0.5 0)", "SetLightEnabled 0 1"}));
}

TEST_F(spSceneTest, FogPasses)
{
    // Set before the fog is first used, because the device fog is made during a pass and not with
    // the spSceneFog object.
    spSceneFogDevice::SetMaker(&MakeLoggingFog);
    {
        spSceneFog fog;
        // Switches are held for each pass. Only pass 0 is turned on, so pass 1 can show that a
        // mode alone is not enough.
        fog.m_passSwitches[0] = 1;
        // Mode 0 does nothing, pass switch or not.
        fog.BeginFogPass(0);
        fog.EndFogPass(0);
        EXPECT_TRUE(g_fogCalls.empty());
        // With the mode off no device fog is even created.
        EXPECT_EQ(fog.m_deviceFog, nullptr);

        fog.m_mode = spSceneFog::Mode_Linear;
        fog.m_colour = spColor(1.0f, 0.0f, 0.0f, 1.0f);
        // The mode is now linear, but the switch of pass 1 is off, so neither call reaches the
        // device.
        fog.BeginFogPass(1);
        fog.EndFogPass(1);
        EXPECT_TRUE(g_fogCalls.empty());
        fog.BeginFogPass(0);
        fog.EndFogPass(0);
        // Changing the mode between passes makes the next BeginFogPass generate a new table. The
        // distance field then serves as the density, 0.02 in the log, where the linear mode had
        // passed 1000 as its end.
        fog.m_mode = spSceneFog::Mode_Exponential;
        fog.m_exponential = true;
        fog.m_distance = 0.02f;
        fog.BeginFogPass(0);
        // Beginning a pass generates and sets the table, and ending it renders. The second pass is
        // not ended yet, so there is only one render. Opaque red packs to ffff0000, alpha first.
        EXPECT_EQ(g_fogCalls,
                  (std::vector<std::string>{"linear ffff0000 100 1000", "table ffff0000", "render",
                                            "exponential ffff0000 1 0.02", "table ffff0000"}));
        // Emptied so that the check after the block sees just what the destructor of the fog logs.
        g_fogCalls.clear();
    }
    EXPECT_EQ(g_fogCalls, std::vector<std::string>{"deleted"});
    // The density is chosen so that exp(-density × visibility) equals 0.02: -ln(0.02) is about
    // 3.912, and divided by 100 gives about 0.0391.
    EXPECT_NEAR(spSceneFog::ConvertVisibilityToDensity(100.0f), 3.912023f / 100.0f, 1e-6f);
    EXPECT_NEAR(spLogFogVisibilityThreshold, std::log(0.02f), 1e-7f);
}

TEST_F(spSceneTest, FogColourFieldIsWrittenFixedAndIgnoredOnRead)
{
    spScene scene;
    // Differs from the fixed values and from the default of 0.5, so the checks can tell which of
    // the three was written or kept.
    scene.GetEnvironment()->GetFog()->m_colour = spColor(0.9f, 0.9f, 0.9f, 0.9f);
    std::string bytes = WriteBinary([&](hrSerialiser& s) { scene.Serialise(s); });
    const float fixed[4] = {0.2f, 0.3f, 0.4f, 1.0f};
    // The field is found by searching for the raw bytes of its four floats, which works because
    // the stream stores them as they lie in memory.
    std::string fixedBytes(reinterpret_cast<const char*>(fixed), sizeof(fixed));
    size_t at = bytes.find(fixedBytes);
    ASSERT_NE(at, std::string::npos);

    const float other[4] = {0.7f, 0.6f, 0.5f, 0.4f};
    // Replaces 16 bytes with 16 others, so everything after the field keeps its offset and the
    // stream stays readable.
    bytes.replace(at, sizeof(other), std::string(reinterpret_cast<const char*>(other), sizeof(other)));
    spSceneNode* read = nullptr;
    EXPECT_TRUE(
        ReadBinary(bytes, [&](hrSerialiser& s) { read = spInternal_CreateSceneNodeFromSerialiser(s); }));
    ASSERT_NE(read, nullptr);
    spScene* copy = spScene::FromNode(read);
    ASSERT_NE(copy, nullptr);
    // Still the default of 0.5, neither the 0.7 patched into the stream nor the 0.9 of the scene
    // that was written.
    EXPECT_EQ(copy->GetEnvironment()->GetFog()->m_colour.r, 0.5f);
    std::string again = WriteBinary([&](hrSerialiser& s) { copy->Serialise(s); });
    EXPECT_NE(again.find(fixedBytes), std::string::npos);
    delete read;
}

// The same text as the scene-file fuzz seed "scene_camera.stxt".
const char* const c_sceneWithCamera = R"(// a scene holding a camera
~Scene "world"
{
	fogColor        ( 0.2 0.3 0.4 1 )
	Version	3
	position        ( 0 0 0 )
	rotation        ( 0 0 0 1 )
	scale           1
	attributes      0
	~BoundingVolume
	{
		Version	1
		HasBoundingVolume	true
		Type	1
		Sphere Centre	( 0 0 0 )
		
		Sphere Radius	-1
	}
	~BoundingVolume
	{
		Version	1
		HasBoundingVolume	true
		Type	1
		Sphere Centre	( 0 0 0 )
		
		Sphere Radius	3.4028235e37
	}
	
	~Camera "eye"
	{
		2 500 60
		Version	3
		position        ( -50 0 2 )
		rotation        ( 0 0 0 1 )
		scale           1
		attributes      0
		~BoundingVolume
		{
			Version	1
			HasBoundingVolume	true
			Type	1
			Sphere Centre	( 0 0 0 )
			
			Sphere Radius	-1
		}
		~BoundingVolume
		{
			Version	1
			HasBoundingVolume	true
			Type	1
			Sphere Centre	( 0 0 0 )
			
			Sphere Radius	3.4028235e37
		}
	}
}
)";

TEST_F(spSceneTest, HandWrittenSceneWithCameraReads)
{
    spSceneNode* read = nullptr;
    EXPECT_TRUE(ReadText(
        c_sceneWithCamera, [&](hrSerialiser& s) { read = spInternal_CreateSceneNodeFromSerialiser(s); },
        "scene.stxt"));
    spScene* scene = spScene::FromNode(read);
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->GetName(), "world");
    spSceneNode* eye = scene->FindNode("eye");
    ASSERT_NE(eye, nullptr);
    // The exact type is checked first, because the static casts below would not notice a node of
    // another class.
    ASSERT_TRUE(eye->GetTypeInformation() == spCamera::GetStaticTypeInformation());
    float n, f;
    static_cast<spCamera*>(eye)->GetClipRange(n, f);
    // The camera line "2 500 60" holds the near distance, the far distance and the field of view,
    // in that order.
    EXPECT_EQ(n, 2.0f);
    EXPECT_EQ(f, 500.0f);
    EXPECT_EQ(static_cast<spCamera*>(eye)->GetFieldOfView(), 60.0f);
    EXPECT_EQ(eye->GetPosition().x, -50.0f);
    delete read;
}

// Only collects. It does not install itself, so the test has to set it and put the previous
// handler back.
class CollectingHandler : public spValidationErrorHandler
{
public:
    void HandleSceneError(const kswString& message) override { m_messages.emplace_back(message.c_str()); }
    std::vector<std::string> m_messages;
};

TEST_F(spSceneTest, SceneBelowARootIsReported)
{
    CollectingHandler handler;
    spValidationErrorHandler* previous = spValidationManager::SetErrorHandler(&handler);
    spSceneNode root;
    auto* scene = new spScene;
    spSceneValidationInfo info;
    // The report needs both the flag and a parent. Each is tried alone first and gives no message,
    // and the third call, with both, gives exactly one.
    info.m_flags = spSceneValidation_Transforms;
    scene->Validate(info);
    EXPECT_TRUE(handler.m_messages.empty());
    scene->SetParent(&root);
    info.m_flags = 0;
    scene->Validate(info);
    EXPECT_TRUE(handler.m_messages.empty());
    info.m_flags = spSceneValidation_Transforms;
    scene->Validate(info);
    ASSERT_EQ(handler.m_messages.size(), 1u);
    EXPECT_NE(handler.m_messages[0].find("spScene instance is not at root level\n"), std::string::npos);
    spValidationManager::SetErrorHandler(previous);
}

// Scene utilities.

class spSceneUtilPathTest : public spTest::SceneFixture
{
};

// The axis-angle rotation is built from the fast sine, so results carry its error.
TEST_F(spSceneUtilPathTest, PositionsAndRotationsBetweenNodes)
{
    spSceneNode root;
    // A large offset that appears in none of the results: world space here is the space of the
    // root, without the root's own transform.
    root.SetPosition(mlVector3D(1000, 0, 0));
    spSceneNode* a = spTest::MakeNode("a", &root);
    a->SetPosition(mlVector3D(10, 0, 0));
    // A quarter turn about z, so that x turns into y. The local (5, 0) of b becomes (0, 5), and
    // with a at (10, 0) its world position is (10, 5).
    a->SetOrientation(mlQuaternion(mlVectorZ, 1.5707964f));
    spSceneNode* b = spTest::MakeNode("b", a);
    b->SetPosition(mlVector3D(5, 0, 0));
    spSceneNode* c = spTest::MakeNode("c", &root);
    c->SetPosition(mlVector3D(0, 3, 0));

    EXPECT_EQ(spSceneUtil::GetWorldSpacePosition(&root).x, 0.0f);
    mlVector3D p = spSceneUtil::GetWorldSpacePosition(b);
    EXPECT_NEAR(p.x, 10.0f, 5e-3f);
    EXPECT_NEAR(p.y, 5.0f, 5e-3f);

    spSceneUtil::BuildTranslation(p, b, b);
    // Can be compared exactly, as can the step from b to its parent below: neither involves a
    // rotation. Results that do are given a tolerance.
    EXPECT_EQ(p.MagnitudeSquared(), 0.0f);
    spSceneUtil::BuildTranslation(p, b, a);
    EXPECT_EQ(p.x, 5.0f);
    // b lies at (10, 5) beside the root; c's origin is at (0, 3).
    spSceneUtil::BuildTranslation(p, b, c);
    EXPECT_NEAR(p.x, 10.0f, 5e-3f);
    EXPECT_NEAR(p.y, 2.0f, 5e-3f);
    // c in a's rotated space.
    spSceneUtil::BuildTranslation(p, c, a);
    // From a, the origin of c is at (0, 3) - (10, 0) = (-10, 3). Undoing the quarter turn maps (x,
    // y) to (y, -x), which gives (3, 10).
    EXPECT_NEAR(p.x, 3.0f, 5e-3f);
    EXPECT_NEAR(p.y, 10.0f, 5e-3f);

    mlQuaternion q = spSceneUtil::GetWorldSpaceOrientation(b);
    mlVector3D x = q.TransformVector(mlVector3D(1, 0, 0));
    EXPECT_NEAR(x.y, 1.0f, 5e-3f);
    // Gives the orientation of c as seen from b, the inverse of b's world rotation since c is not
    // turned. The x axis therefore goes to -y, where b's own rotation took it to +y.
    spSceneUtil::BuildQuaternion(q, c, b);
    x = q.TransformVector(mlVector3D(1, 0, 0));
    EXPECT_NEAR(x.y, -1.0f, 5e-3f);
}

TEST_F(spSceneUtilPathTest, DescriptionsAndSpaces)
{
    spSceneNode root;
    spSceneNode* named = spTest::MakeNode("leg", &root);
    std::string unnamed = spSceneUtil::GetSceneNodeDescription(&root).c_str();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The digits that follow vary with each run, so only their number is checked, which is eight.
    EXPECT_EQ(unnamed.rfind("spSceneNode 0x", 0), 0u);
    EXPECT_EQ(unnamed.size(), std::strlen("spSceneNode 0x") + 8);
    std::string described = spSceneUtil::GetSceneNodeDescription(named).c_str();
    EXPECT_EQ(described.rfind("spSceneNode(\"leg\") 0x", 0), 0u);
    // The path runs from the root down to the node. Each step ends in a separator, the last one
    // included, and a node without a name shows its type alone.
    EXPECT_EQ(GetSceneNodePathString(named), "spSceneNode / spSceneNode(\"leg\") / ");
    EXPECT_EQ(GetSceneNodePathString(nullptr), "");
    EXPECT_STREQ(GetSpaces(0), "");
    EXPECT_EQ(std::strlen(GetSpaces(1000)), 1000u);
    // Asked for after the run of 1000, so a short request must give its own length whatever was
    // requested before.
    EXPECT_STREQ(GetSpaces(3), "   ");
}

} // namespace
