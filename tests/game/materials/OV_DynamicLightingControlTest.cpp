/*
 * Checks how a lighting control turns the behaviours attached to its domains into shader and
 * device state. Most fixture tests choose light source modes for a domain mask, attach
 * heap-allocated lights or ambience that the control then owns, and apply a domain at a position.
 * The outcome is read from the global quadric context, the test device's call log or the point
 * light environment. Domain switchers apply and restore domains through the same control by means
 * of a stack. Domain naming and attenuation pass building need no control instance and are tested
 * on their own.
 */
#include "game/materials/OV_DynamicLightingControl.h"

#include "game/materials/OV_IlluminationGeometry.h"
#include "game/materials/OV_IrradianceDatabase.h"
#include "game/materials/OV_PointLightSourceMaterial.h"
#include "game/materials/OV_QuadricLightingMaterial.h"
#include "game/materials/OV_ShaderSwitcherMaterialParameters.h"
#include "game/materials/OV_StationaryPointLightSource.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Control = ovDynamicLightingControl;

// Exposes its fields so that a test can change the light after the control has taken it. The
// getters return the live fields, so the next apply sees a new radius without another Update.
// Intensity stays at 1, which leaves distance, radius and colour to decide the expected response.
class TestPointLight : public ovDynamicPointLightBehaviour
{
public:
    TestPointLight(const mlVector3D& position, const spColor& colour, float radius)
        : m_position(position), m_colour(colour), m_radius(radius)
    {
    }
    const spColor& GetColor() const override { return m_colour; }
    const mlVector3D& GetPosition() const override { return m_position; }
    float GetRadius() const override { return m_radius; }
    float GetIntensity() const override { return 1.0f; }

    mlVector3D m_position;
    spColor m_colour;
    float m_radius;
};

// Counts its updates and deletions in shared counters.
class CountingAmbience : public ovDynamicLightAmbienceBehaviour
{
public:
    CountingAmbience(const spColor& colour, int* updates, int* deletions)
        : m_colour(colour), m_updates(updates), m_deletions(deletions)
    {
    }
    // The control deletes behaviours itself, so the destructor is where a test can see the moment
    // at which the last domain lets go.
    ~CountingAmbience() override { ++*m_deletions; }
    void Update() override { ++*m_updates; }
    const spColor& GetColor() const override { return m_colour; }
    // Reaches the device as render value 5, while the quadric path takes the ambience colour
    // unscaled.
    float GetFactor() const override { return 0.75f; }

private:
    spColor m_colour;
    int* m_updates;
    int* m_deletions;
};

// The enabled state is fixed at construction, so a test can place disabled lights ahead of an
// enabled one and see which device light number the enabled one receives.
class SwitchableLight : public ovDynamicLightBehaviour
{
public:
    SwitchableLight(bool enabled, const mlVector3D& direction) : m_enabled(enabled), m_direction(direction) {}
    spDeviceLight GetState() const override
    {
        spDeviceLight state;
        // w is 0 because this is a direction and not a position.
        state.m_direction = mlVector4D(m_direction.x, m_direction.y, m_direction.z, 0.0f);
        // The device log prints alpha first, so red 0.5, green 0.25, blue 1 and alpha 1 appear
        // there as (1 0.5 0.25 1).
        state.m_colour = spColor(0.5f, 0.25f, 1.0f, 1.0f);
        return state;
    }
    bool Enabled() const override { return m_enabled; }

private:
    bool m_enabled;
    mlVector3D m_direction;
};

// Compares the coefficient rows channel by channel, alpha included, with a tolerance of 1e-5
// because the expected rows are sums and products of floats. The label and row number in the
// message tell which table case failed.
void ExpectSameResponse(const spLightingResponseQuadric& actual, const spLightingResponseQuadric& expected,
                        const std::string& what)
{
    for (int i = 0; i < spLightingResponseQuadric::c_coefficients; ++i)
    {
        EXPECT_NEAR(actual.m_c[i].a, expected.m_c[i].a, 1e-5f) << what << " row " << i;
        EXPECT_NEAR(actual.m_c[i].r, expected.m_c[i].r, 1e-5f) << what << " row " << i;
        EXPECT_NEAR(actual.m_c[i].g, expected.m_c[i].g, 1e-5f) << what << " row " << i;
        EXPECT_NEAR(actual.m_c[i].b, expected.m_c[i].b, 1e-5f) << what << " row " << i;
    }
}

// Scales alpha with the colour channels, because the control's falloff applies to the four
// channels alike and ExpectSameResponse compares them all.
spColor Scaled(const spColor& c, float k)
{
    return spColor(c.r * k, c.g * k, c.b * k, c.a * k);
}

// Gives each test a fresh control with a recording device already in place. A test may destroy the
// control early to count deletions; the second reset in TearDown then does nothing.
class ovDynamicLightingControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_device = std::make_unique<spTest::TestRenderDevice>();
        m_control = std::make_unique<Control>();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the control, with the behaviours it owns, goes while the device
        // still exists.
        m_control.reset();
        m_device.reset();
    }

    // The response the quadric shader was given by the last apply.
    static const spLightingResponseQuadric& Applied() { return g_spLightQuadricContext; }

    // ApplyDomainState takes a domain index, whereas the enum holds flags, so the flag is
    // converted first: Creatures, 4, becomes index 2. Override code 0 replaces no channel.
    void Apply(ovDynamicLightingDomain domain, const mlVector3D& position, int overrideCode = 0)
    {
        m_control->ApplyDomainState(ovDynamicLightingDomainIndex(domain), {position, overrideCode});
    }

    std::unique_ptr<spTest::TestRenderDevice> m_device;
    std::unique_ptr<Control> m_control;
};

} // namespace

// A name exists for a value with exactly one of the bits 1 to 256 set. Zero, the mixed mask 3, the
// next bit 512 and -1 fall back to "Unknown".
TEST(ovDynamicLightingDomainTest, NamesOnlyTheNineFlags)
{
    const struct
    {
        int value;
        const char* name;
    } cases[] = {{1, "Null"},
                 {2, "PlayerCharacter"},
                 {4, "Creatures"},
                 {8, "QueenBoss"},
                 {16, "Background"},
                 {32, "QueenBossBackground"},
                 {64, "MutantBossBackground"},
                 {128, "Other"},
                 {256, "FullAmbientDomain"},
                 {0, "Unknown"},
                 {3, "Unknown"},
                 {512, "Unknown"},
                 {-1, "Unknown"}};
    for (const auto& c : cases)
        EXPECT_STREQ(ovDynamicLightingDomainToString(c.value), c.name) << c.value;
    // The index is the bit position: 256 is 2 to the power 8.
    EXPECT_EQ(ovDynamicLightingDomainIndex(ovDynamicLightingDomain_FullAmbientDomain), 8);
    EXPECT_EQ(ovDynamicLightingDomainIndex(3), 0); // no flag: the "Null" domain
}

// Follows one point light's response as a function of t = distance / radius. The colour is scaled
// by 1 - t², which reaches 0 at the radius. For radius 10 the response is ambient at a quarter
// strength when t² is 0.01, directional when it is 0.09, and a blend of both in between.
TEST_F(ovDynamicLightingControlTest, FoldsPointLightsIntoTheQuadric)
{
    m_control->SetDirectionalLightSourceMode(Control::DirectionalLightSourceMode_Quadric,
                                             ovDynamicLightingDomain_Creatures);
    m_control->SetPointLightSourceMode(Control::PointLightSourceMode_Quadric,
                                       ovDynamicLightingDomain_Creatures, 4);
    const spColor colour(1.0f, 0.5f, 0.25f, 1.0f);
    // The pointer is kept for editing the light later; the control owns the object once it is
    // attached.
    TestPointLight* light = new TestPointLight(mlVector3DZero, colour, 10.0f);
    m_control->AttachBehaviour(ovDynamicLightingDomain_Creatures, *light);
    m_control->Update();

    const spLightingResponseQuadric nothing = ovLightingResponseQuadric_Nothing();
    // Direction from the light at the origin to a sample on the positive x axis.
    const mlVector3D alongX(1.0f, 0.0f, 0.0f);
    struct Case
    {
        const char* what;
        float radius;
        float distance;
        spLightingResponseQuadric expected;
    };
    // The mixed case traced: t = 2.5 / 10, so t² is 0.0625 and the falloff 0.9375. The directional
    // share is (0.0625 - 0.01) / 0.08 = 0.65625, and the remaining 0.34375 becomes ambient at a
    // quarter strength. Radius 8 at distance 0.8 has t² 0.01 as well, yet stays fully directional.
    const Case cases[] = {
        {"t² 0.09: directional only", 10.0f, 3.0f,
         ovLightingResponseQuadric_HardDirectionalLight(alongX, Scaled(colour, 0.91f))},
        {"t² 0.01: ambient only", 10.0f, 1.0f,
         ovLightingResponseQuadric_Ambient(Scaled(colour, 0.25f * 0.99f))},
        {"t² 0.0625: mixed", 10.0f, 2.5f,
         ovLightingResponseQuadric_HardDirectionalLight(alongX, Scaled(colour, 0.65625f * 0.9375f)) +
             ovLightingResponseQuadric_Ambient(Scaled(colour, 0.25f * 0.34375f * 0.9375f))},
        {"radius 8 close by: never ambient", 8.0f, 0.8f,
         ovLightingResponseQuadric_HardDirectionalLight(alongX, Scaled(colour, 0.99f))},
        {"at the radius", 10.0f, 10.0f, nothing},
        {"radius 8 at the light: no direction", 8.0f, 0.0f, nothing},
        {"radius 10 at the light: ambient", 10.0f, 0.0f,
         ovLightingResponseQuadric_Ambient(Scaled(colour, 0.25f))},
    };
    for (const Case& c : cases)
    {
        // No Update follows the change: the apply reads the light afresh. A sample exactly at the
        // light has no direction, so radius 8 gives nothing there, while radius 10 still gives its
        // ambient quarter.
        light->m_radius = c.radius;
        Apply(ovDynamicLightingDomain_Creatures, mlVector3D(c.distance, 0.0f, 0.0f));
        ExpectSameResponse(Applied(), c.expected, c.what);
    }
}

// The disabled lights switch off device lights 0 and 1, then the enabled one, third in the domain,
// takes device light 0 and switches it on. The order of these calls matters, since switching light
// 0 off afterwards would undo the assignment.
TEST_F(ovDynamicLightingControlTest, DeviceLightsTakeTheFirstEnabledSlot)
{
    m_control->AttachBehaviour(ovDynamicLightingDomain_Other, *new SwitchableLight(false, mlVectorX));
    m_control->AttachBehaviour(ovDynamicLightingDomain_Other, *new SwitchableLight(false, mlVectorX));
    m_control->AttachBehaviour(ovDynamicLightingDomain_Other, *new SwitchableLight(true, mlVectorZ));
    int updates = 0, deletions = 0;
    m_control->AttachBehaviour(ovDynamicLightingDomain_Other,
                               static_cast<ovDynamicLightAmbienceBehaviour&>(*new CountingAmbience(
                                   spColor(1.0f, 0.5f, 0.0f, 1.0f), &updates, &deletions)));
    // Discards what set-up and attaching logged, so that the comparison starts with the apply.
    m_device->Take();
    Apply(ovDynamicLightingDomain_Other, mlVector3DZero);
    // The log is compared in full and in order. Green 0.5 × 255 = 127.5 is cut to 127, not rounded
    // up, which gives 0x7F in the packed colour. The ambience factor follows as the last call.
    const std::vector<std::string> expected = {
        "SetRenderValue 6 0.5", "SetLightEnabled 0 0",
        "SetLightEnabled 1 0",  "SetLight 0 2 (0 0 1) (1 0.5 0.25 1)",
        "SetLightEnabled 0 1",  "SetRenderState 9 -33024", // 0xFFFF7F00: alpha, red, green 127, blue 0
        "SetRenderValue 5 0.75"};
    EXPECT_EQ(m_device->Take(), expected);

    // "Null" applies nothing.
    Apply(ovDynamicLightingDomain_Null, mlVector3DZero);
    EXPECT_TRUE(m_device->Take().empty());
}

// Follows four ambience objects through their lives. An object attached to a mask is shared by the
// domains in it and is deleted when the last of them replaces it or the control goes. With an
// empty mask it is deleted at once, so a pointer kept by the caller is valid after the attach only
// if a domain took the object.
TEST_F(ovDynamicLightingControlTest, SharedObjectsLiveWhileADomainHoldsThem)
{
    int updates = 0, deletions = 0;
    auto ambience = [&] { return new CountingAmbience(spColorWhite, &updates, &deletions); };
    using Ambience = ovDynamicLightAmbienceBehaviour&;
    m_control->AttachBehaviour(ovDynamicLightingDomain_Creatures | ovDynamicLightingDomain_QueenBoss,
                               static_cast<Ambience>(*ambience()));
    m_control->Update();
    EXPECT_EQ(updates, 1); // updated once, though two domains hold it
    // Creatures moves to a second object, but QueenBoss still holds the first, so nothing is
    // deleted until the next attach replaces it there too.
    m_control->AttachBehaviour(ovDynamicLightingDomain_Creatures, static_cast<Ambience>(*ambience()));
    EXPECT_EQ(deletions, 0);
    m_control->AttachBehaviour(ovDynamicLightingDomain_QueenBoss, static_cast<Ambience>(*ambience()));
    EXPECT_EQ(deletions, 1);
    m_control->AttachBehaviour(0, static_cast<Ambience>(*ambience())); // nothing takes it
    EXPECT_EQ(deletions, 2);

    ovIrradianceDatabase* database = new ovIrradianceDatabase;
    m_control->SetIrradianceDatabase(
        ovDynamicLightingDomain_Creatures | ovDynamicLightingDomain_PlayerCharacter, database);
    // Databases are shared in the same way: replacing the one of Creatures must leave the first in
    // place for PlayerCharacter. The mask 3 is no single flag and resolves to the "Null" domain,
    // which has no database.
    m_control->SetIrradianceDatabase(ovDynamicLightingDomain_Creatures, new ovIrradianceDatabase);
    EXPECT_EQ(m_control->GetIrradianceDatabase(ovDynamicLightingDomain_PlayerCharacter), database);
    EXPECT_EQ(m_control->GetIrradianceDatabase(3), nullptr);

    // Ten directional slots: the eleventh light is deleted at once.
    for (int i = 0; i < 11; ++i)
        m_control->AttachBehaviour(ovDynamicLightingDomain_Other, *new SwitchableLight(true, mlVectorX));
    // Index 9 is the tenth and last slot, so the whole range was filled before a light was turned
    // away.
    EXPECT_NE(m_control->GetDirectionalBehaviour(ovDynamicLightingDomain_Other, 9), nullptr);

    // Destroyed here and not in TearDown, so that the final count can be checked: four objects
    // were made, two were deleted above and the other two go now.
    m_control.reset();
    EXPECT_EQ(deletions, 4); // the two still held, once each
}

// Two limits differ here: asking for 12 gives 12 environment layers but 10 point light slots.
// Update copies usable lights into consecutive layers and switches the rest off, so a light's slot
// number and its layer number need not match.
TEST_F(ovDynamicLightingControlTest, PointLightSlotsAndEnvironments)
{
    m_control->SetPointLightSourceMode(Control::PointLightSourceMode_AttenuationSinglePass,
                                       ovDynamicLightingDomain_Background, 12);
    EXPECT_EQ(m_control->GetPointLightCount(ovDynamicLightingDomain_Background), 10);
    ovPointLightSourceEnvironment* environment =
        m_control->GetPointLightSourceEnvironment(ovDynamicLightingDomain_Background);
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->GetLayerCount(), 12);

    // Attached first, this light takes slot 0, and its zero radius makes Update pass over it.
    TestPointLight* dark = new TestPointLight(mlVector3DZero, spColorWhite, 0.0f);
    TestPointLight* bright =
        new TestPointLight(mlVector3D(1.0f, 2.0f, 3.0f), spColor(3.0f, -1.0f, 0.5f, 0.2f), 5.0f);
    m_control->AttachBehaviour(ovDynamicLightingDomain_Background, *dark);
    m_control->AttachBehaviour(ovDynamicLightingDomain_Background, *bright);
    EXPECT_EQ(m_control->GetPointLightBehaviour(ovDynamicLightingDomain_Background, 1), bright);
    // The indices just outside 0 to 9 give null, so a caller can probe a slot number without
    // checking the count first.
    EXPECT_EQ(m_control->GetPointLightBehaviour(ovDynamicLightingDomain_Background, 10), nullptr);
    EXPECT_EQ(m_control->GetPointLightBehaviour(ovDynamicLightingDomain_Background, -1), nullptr);

    // Switched on by hand to show that Update clears layers left on from before: the loop below
    // expects layer 5 to be off.
    environment->GetLayer(5).m_enabled = true;
    m_control->Update();
    // The light without a radius is skipped: the bright one fills layer 0, clamped, alpha 1.9921875.
    const ovPointLightSourceEnvironment::Layer& layer = environment->GetLayer(0);
    EXPECT_TRUE(layer.m_enabled);
    EXPECT_EQ(layer.m_radius, 5.0f);
    EXPECT_EQ(layer.m_worldPosition.y, 2.0f);
    // Red 3 is cut to 255 / 128 = 1.9921875 and green -1 is raised to 0, while blue 0.5 lies
    // inside the range and passes unchanged. Alpha 0.2 also lies inside it, but is replaced by the
    // upper limit.
    EXPECT_EQ(layer.m_colour.r, 1.9921875f);
    EXPECT_EQ(layer.m_colour.g, 0.0f);
    EXPECT_EQ(layer.m_colour.b, 0.5f);
    EXPECT_EQ(layer.m_colour.a, 1.9921875f);
    for (int i = 1; i < 12; ++i)
        EXPECT_FALSE(environment->GetLayer(i).m_enabled) << i;

    // Applying the domain makes its environment current.
    Apply(ovDynamicLightingDomain_Background, mlVector3DZero);
    EXPECT_EQ(ovShaderEnvironmentContextSource<ovPointLightSourceEnvironment>::s_instance.GetValue(),
              environment);
    // The current environment is static state that outlasts this test, so it is cleared before the
    // control is torn down.
    ovSetCurrentShaderEnvironment<ovPointLightSourceEnvironment>(nullptr);
}

// Codes 1 to 3 replace alpha and code 4 replaces red; 0 and the unknown 9 leave the response
// alone. A replaced channel no longer varies with direction along z: row 0 takes the new value and
// row 6 drops to 0.
TEST_F(ovDynamicLightingControlTest, OverrideCodesReplaceOneChannel)
{
    m_control->SetDirectionalLightSourceMode(Control::DirectionalLightSourceMode_Quadric,
                                             ovDynamicLightingDomain_Creatures);
    // For a light along -z the constant row holds an eighth of the colour and the zz row half of
    // it. A colour of 0.5 thus gives 0.0625 and 0.25, the values expected in channels that are not
    // replaced.
    m_control->SetIrradianceDatabase(
        ovDynamicLightingDomain_Creatures,
        ovCreateConstantIrradianceDatabase(ovLightingResponseQuadric_HardDirectionalLight(
            mlVector3D(0.0f, 0.0f, -1.0f), spColor(0.5f, 0.5f, 0.5f, 0.5f))));
    const struct
    {
        int code;
        float alpha;
        float red;
    } cases[] = {{1, 1.0f, 0.0625f},       {2, 1.9921875f, 0.0625f}, {3, 0.4f, 0.0625f},
                 {4, 0.0625f, 1.9921875f}, {0, 0.0625f, 0.0625f},    {9, 0.0625f, 0.0625f}};
    for (const auto& c : cases)
    {
        Apply(ovDynamicLightingDomain_Creatures, mlVector3DZero, c.code);
        EXPECT_FLOAT_EQ(Applied().m_c[0].a, c.alpha) << c.code;
        EXPECT_FLOAT_EQ(Applied().m_c[0].r, c.red) << c.code;
        const bool alphaReplaced = c.code >= 1 && c.code <= 3;
        EXPECT_FLOAT_EQ(Applied().m_c[6].a, alphaReplaced ? 0.0f : 0.25f) << c.code; // the zz row
        EXPECT_FLOAT_EQ(Applied().m_c[6].r, c.code == 4 ? 0.0f : 0.25f) << c.code;
    }
}

// PreRenderTree pushes and applies a switcher's domain; PostRenderTree pops it and applies the one
// below again. Creatures has a red ambience and QueenBoss a green one, so the channel that is 1 in
// row 0 tells which domain is current. Calls must nest like brackets, with the inner switcher
// ending before the outer.
TEST_F(ovDynamicLightingControlTest, NestedSwitchersRestoreTheEnclosingDomain)
{
    const int mask = ovDynamicLightingDomain_Creatures | ovDynamicLightingDomain_QueenBoss;
    m_control->SetDirectionalLightSourceMode(Control::DirectionalLightSourceMode_Quadric, mask);
    int updates = 0, deletions = 0;
    m_control->AttachBehaviour(ovDynamicLightingDomain_Creatures,
                               static_cast<ovDynamicLightAmbienceBehaviour&>(*new CountingAmbience(
                                   spColor(1.0f, 0.0f, 0.0f, 0.0f), &updates, &deletions)));
    m_control->AttachBehaviour(ovDynamicLightingDomain_QueenBoss,
                               static_cast<ovDynamicLightAmbienceBehaviour&>(*new CountingAmbience(
                                   spColor(0.0f, 1.0f, 0.0f, 0.0f), &updates, &deletions)));
    m_control->Update();
    using Switcher = ovDynamicLightingDomainSwitcher;
    Switcher outer(ovDynamicLightingDomain_Creatures, Switcher::s_defaultSample,
                   Switcher::SamplePointMode_World);
    Switcher inner(ovDynamicLightingDomain_QueenBoss, {mlVector3DZero, 1}, Switcher::SamplePointMode_World);

    outer.PreRenderTree();
    EXPECT_EQ(Applied().m_c[0].r, 1.0f);
    inner.PreRenderTree();
    EXPECT_EQ(Applied().m_c[0].g, 1.0f);
    EXPECT_EQ(Applied().m_c[0].a, 1.0f); // its override code
    // Stands for a change made while the subtree renders; PostRenderTree has to undo it.
    inner.GetSample().m_overrideCode = 3;
    inner.PostRenderTree();
    EXPECT_EQ(Applied().m_c[0].r, 1.0f);
    EXPECT_EQ(m_control->GetStackDepth(), 1);
    EXPECT_EQ(inner.GetSample().m_overrideCode, 1); // the saved code is back
    outer.PostRenderTree();
    EXPECT_EQ(m_control->GetStackDepth(), 0);

    // Nine deep: the ninth finds the stack full, restores the top when it ends and pops nothing.
    std::vector<std::unique_ptr<Switcher>> chain;
    // Even indices are Creatures and odd ones QueenBoss, so neighbours on the stack differ and a
    // wrong restore shows in the colour. Eight entries fit: chain[8] is applied but not stored.
    for (int i = 0; i < 9; ++i)
        chain.push_back(std::make_unique<Switcher>(
            i % 2 == 0 ? ovDynamicLightingDomain_Creatures : ovDynamicLightingDomain_QueenBoss,
            Switcher::s_defaultSample, Switcher::SamplePointMode_World));
    for (auto& switcher : chain)
        switcher->PreRenderTree();
    EXPECT_EQ(m_control->GetStackDepth(), 8);
    EXPECT_EQ(Applied().m_c[0].r, 1.0f); // the ninth is a Creatures switcher
    chain[8]->PostRenderTree();
    EXPECT_EQ(m_control->GetStackDepth(), 8);
    EXPECT_EQ(Applied().m_c[0].g, 1.0f); // the eighth's domain again
    // Unwinds from the innermost switcher outwards, the order the stack relies on.
    for (int i = 7; i >= 0; --i)
        chain[static_cast<size_t>(i)]->PostRenderTree();
    EXPECT_EQ(m_control->GetStackDepth(), 0);

    // Disabled: nothing around the subtree.
    outer.SetEnable(false);
    outer.PreRenderTree();
    EXPECT_EQ(m_control->GetStackDepth(), 0);
}

// The illumination control of a registered tree takes its colour from the attached behaviour. One
// Update of the lighting control runs the behaviour once, after which green 0.4 can be read back,
// not scaled by the ambience factor of 0.75.
TEST_F(ovDynamicLightingControlTest, IlluminationGeometryFollowsItsBehaviour)
{
    spSceneNode tree;
    m_control->SetIlluminationGeometryFlag(ovDynamicLightingDomain_Other, true);
    m_control->RegisterGeometry(tree, ovDynamicLightingDomain_Other);
    ovIlluminationGeometryControl* control =
        m_control->GetIlluminationGeometryControl(ovDynamicLightingDomain_Other);
    ASSERT_NE(control, nullptr);
    int updates = 0, deletions = 0;
    m_control->AttachIlluminationGeometryBehaviour(
        ovDynamicLightingDomain_Other,
        *new CountingAmbience(spColor(0.2f, 0.4f, 0.6f, 1.0f), &updates, &deletions));
    m_control->Update();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(control->GetIllumination().g, 0.4f);
    // The control deletes the behaviour it was given (while the counters still live).
    m_control.reset();
    EXPECT_EQ(deletions, 1);
}

// The limit of ten passes cuts the 12 requested layers to what fits. Two-pass mode spends two
// passes on a layer and two more at the end: 4 × 2 + 2 = 10. Single-pass mode spends one base pass
// and one per layer: 1 + 9 = 10. The textures may be null here, since the pass list can be built
// without them.
TEST(ovDynamicLightingControlPassTest, AttenuationPassesStayWithinTenPasses)
{
    using Parameters = ovShaderSwitcherMaterialParameters;
    ovShaderSwitcherMaterialParameters two;
    ASSERT_TRUE(
        Control::BuildAttenuationPasses(Control::PointLightSourceMode_AttenuationTwoPass, 12, nullptr, nullptr, two));
    EXPECT_EQ(two.GetPassCount(), 10);
    // Passes 0 to 3 are the first pass of layers 0 to 3, and passes 4 to 7 the second, which is
    // why pass 7 names layer 3.
    EXPECT_EQ(two.GetPassParameters(0).m_shaderName, "ovAttenuationMapPassOne[0]");
    EXPECT_EQ(two.GetPassParameters(0).m_pixelBlend, spPixelBlendMode_Opaque);
    EXPECT_EQ(two.GetEnablingQueries(0), 0xFu);
    EXPECT_EQ(two.GetPassParameters(2).m_pixelBlend, spPixelBlendMode_AddAlpha);
    EXPECT_EQ(two.GetPassParameters(7).m_shaderName, "ovAttenuationMapPassTwo[3]");
    EXPECT_EQ(two.GetPassParameters(7).m_pixelBlend, spPixelBlendMode_Subtract);
    EXPECT_EQ(two.GetPassParameters(8).m_shaderName, "");
    // The last two passes react to the same four layer bits, 0xF, in opposite ways: the bits
    // enable pass 8 and disable pass 9.
    EXPECT_EQ(two.GetEnablingQueries(8), 0xFu);
    EXPECT_EQ(two.GetEnablingQueries(9), 0x80000000u);
    EXPECT_EQ(two.GetDisablingQueries(9), 0xFu);
    EXPECT_EQ(two.GetPassParameters(9).m_pixelBlend, Parameters::c_keepPixelBlend);
    // The layer queries of the three layers that have them.
    EXPECT_EQ(two.GetQuery(0), &ovPointLightSourceEnvironment::QueryEffectedByLayerZero);
    EXPECT_EQ(two.GetQuery(2), &ovPointLightSourceEnvironment::QueryEffectedByLayerTwo);
    EXPECT_EQ(two.GetQuery(3), nullptr);
    EXPECT_EQ(two.MaxSwitcherQueryCount(), 3);

    ovShaderSwitcherMaterialParameters single;
    ASSERT_TRUE(Control::BuildAttenuationPasses(Control::PointLightSourceMode_AttenuationSinglePass, 12, nullptr,
                                                nullptr, single));
    EXPECT_EQ(single.GetPassCount(), 10);
    EXPECT_EQ(single.GetEnablingQueries(0), 0x80000000u);
    // The base pass shifts the numbering by one, so pass 9 belongs to layer 8 and is enabled by
    // query bit 8.
    EXPECT_EQ(single.GetPassParameters(9).m_shaderName, "ovAttenuationMapSinglePass[8]");
    EXPECT_EQ(single.GetEnablingQueries(9), 1u << 8);
    EXPECT_EQ(single.GetPassParameters(9).m_pixelBlend, spPixelBlendMode_Add);

    ovShaderSwitcherMaterialParameters one;
    ASSERT_TRUE(
        Control::BuildAttenuationPasses(Control::PointLightSourceMode_AttenuationSinglePass, 1, nullptr, nullptr, one));
    // One layer gives the base pass plus one, and a single query is registered for it.
    EXPECT_EQ(one.GetPassCount(), 2);
    EXPECT_EQ(one.MaxSwitcherQueryCount(), 1);
    EXPECT_EQ(one.GetQuery(1), nullptr);

    ovShaderSwitcherMaterialParameters none;
    // Material mode is not an attenuation mode, and the caller learns this from the return value.
    EXPECT_FALSE(Control::BuildAttenuationPasses(Control::PointLightSourceMode_Material, 3, nullptr, nullptr, none));
}

// The control is created inside the statement, so it lives in the child process that is expected
// to die. The fatal message is sent to stderr because that is where EXPECT_DEATH looks for the
// text.
TEST(ovDynamicLightingControlDeathTest, TwoPassModeNeedsItsTextures)
{
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Control control;
            control.SetPointLightSourceMode(Control::PointLightSourceMode_AttenuationTwoPass,
                                            ovDynamicLightingDomain_Other, 2);
            spSceneNode tree;
            control.RegisterGeometry(tree, ovDynamicLightingDomain_Other);
        },
        "Could not load attenuation map textures");
}
