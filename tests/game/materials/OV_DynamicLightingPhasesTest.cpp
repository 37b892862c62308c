/*
 * Runs the two lighting start-up phases against a new control and reads the result back from it.
 * Phase one picks light source modes and attaches the main lights, in numbers that depend on the
 * current sub-level. Phase two gives the character domains an irradiance database and a stationary
 * light set, taken from the sub-level's scene file or, without one, built from a default response.
 * The phases take no arguments and work through global state, so the game context, sub-level and
 * control must be in place before they run.
 */
#include "game/materials/OV_DynamicLightingControl.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_IrradianceDatabase.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_PointLightSourceMaterial.h"
#include "game/materials/OV_StationaryPointLightSource.h"

#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Control = ovDynamicLightingControl;

class ovDynamicLightingPhasesTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        // The factory is started before node types are registered; phase two needs those types to
        // rebuild nodes from a scene file.
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        ovStartupIrradianceDatabase();
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(3);
        m_control = std::make_unique<Control>();
    }
    void TearDown() override
    {
        // The control goes first, while the factory and the global settings it was used with are
        // still in place.
        m_control.reset();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
        // Phase one raises this global to 7 for sub-level 27, so it is put back to 3 for the tests
        // that follow.
        ovMainPointLightSourceBehaviour_Ambient = 3;
        spSceneNodeFactory::Shutdown();
        hrTest::SerialiserFolder::TearDown();
    }

    // Writes the tree as the current sub-level's binary "IrradianceDatabase" scene file.
    void WriteSceneFile(spSceneNode& root)
    {
        // The directory name depends on the current sub-level, so that must be set before a file
        // is written, and must not change before phase two reads it.
        kswString directory;
        ovMetaGameTransientData::GetSubLevelDirectoryName(directory);
        const std::string bytes = WriteBinary([&](hrSerialiser& s) { root.Serialise(s); });
        Write("host/" + std::string(directory.c_str()) + "IrradianceDatabase.sbin", bytes);
    }

    std::unique_ptr<Control> m_control;
};

} // namespace

TEST_F(ovDynamicLightingPhasesTest, PhaseOneSetsModesAndBehaviours)
{
    for (int subLevel : {3, 27})
    {
        // The new control is built before the assignment destroys the old one, so two exist for a
        // moment; the phase then runs with the new one.
        m_control = std::make_unique<Control>();
        ovMetaGameTransientData::SetSubLevel(subLevel);
        ovInitialiseDynamicLighting_PhaseOne();
        const int ambient = subLevel == 27 ? 7 : 3;
        EXPECT_EQ(ovMainPointLightSourceBehaviour_Ambient, ambient);
        // The raw flags of Background, Creatures, PlayerCharacter, MutantBossBackground and
        // QueenBoss.
        for (int domain : {16, 4, 2, 64, 8})
        {
            for (int number = 0; number < ambient; ++number)
            {
                ovMultiPointLightSourceBehaviour* light =
                    ovMultiPointLightSourceBehaviour::GetInstance(domain, number);
                ASSERT_NE(light, nullptr) << domain << " " << number;
                EXPECT_EQ(light->GetMixMode(), number < 2 ? 2 : 3);
            }
            // One light more than the ambient ones exists as an instance but is not attached:
            // slots 0 to ambient - 1 are filled and the next is empty. The player's domain has
            // room for it, hence a count of ambient + 1, which is 4 or 8.
            EXPECT_EQ(m_control->GetPointLightBehaviour(domain, ambient), nullptr);
            ASSERT_NE(ovMultiPointLightSourceBehaviour::GetInstance(domain, ambient), nullptr);
        }
        const int characters = ovDynamicLightingDomain_PlayerCharacter;
        EXPECT_EQ(m_control->GetPointLightSourceMode(characters), 1);
        EXPECT_EQ(m_control->GetPointLightCount(characters), ambient + 1);
        EXPECT_EQ(m_control->GetDirectionalLightSourceMode(ovDynamicLightingDomain_QueenBoss), 2);
        EXPECT_EQ(m_control->GetPointLightSourceMode(ovDynamicLightingDomain_Background), 4);
        EXPECT_EQ(
            m_control->GetPointLightSourceEnvironment(ovDynamicLightingDomain_Background)->GetLayerCount(),
            ambient);
        EXPECT_EQ(m_control->GetPointLightSourceMode(ovDynamicLightingDomain_MutantBossBackground), 2);
        EXPECT_EQ(m_control->GetPointLightSourceMode(ovDynamicLightingDomain_QueenBossBackground), 2);
        EXPECT_EQ(m_control->GetDirectionalLightSourceMode(ovDynamicLightingDomain_Other), 1);
        EXPECT_EQ(m_control->GetDirectionalLightSourceMode(ovDynamicLightingDomain_FullAmbientDomain), 2);
        ASSERT_NE(m_control->GetAmbienceBehaviour(ovDynamicLightingDomain_FullAmbientDomain), nullptr);
        EXPECT_FLOAT_EQ(
            m_control->GetAmbienceBehaviour(ovDynamicLightingDomain_FullAmbientDomain)->GetColor().g, 0.05f);
        ovDynamicLightBehaviour* light =
            m_control->GetDirectionalBehaviour(ovDynamicLightingDomain_FullAmbientDomain, 0);
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->GetState().m_direction.z, -1.0f);
    }
}

// One database serves the three character domains and gives the same response at two distant
// points. Background gets none. The stationary light set is present but empty, so its absence does
// not signal a missing file.
TEST_F(ovDynamicLightingPhasesTest, WithoutAFileTheDefaultResponseLightsEverywhere)
{
    ovInitialiseDynamicLighting_PhaseOne();
    ovInitialiseDynamicLighting_PhaseTwo();
    ovIrradianceDatabase* database =
        m_control->GetIrradianceDatabase(ovDynamicLightingDomain_PlayerCharacter);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(m_control->GetIrradianceDatabase(ovDynamicLightingDomain_Creatures), database);
    EXPECT_EQ(m_control->GetIrradianceDatabase(ovDynamicLightingDomain_QueenBoss), database);
    EXPECT_EQ(m_control->GetIrradianceDatabase(ovDynamicLightingDomain_Background), nullptr);
    ovStationaryPointLightSourceSet* set =
        m_control->GetStaticPointLightSourceSet(ovDynamicLightingDomain_QueenBoss);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetSubSourceCount(), 0);

    const spLightingResponseQuadric expected = ovDefaultLightingResponse();
    for (const mlVector3D& p : {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(-500.0f, 300.0f, 40.0f)})
    {
        const spLightingResponseQuadric value = database->CalculateValueAt(p);
        for (int i = 0; i < spLightingResponseQuadric::c_coefficients; ++i)
            EXPECT_NEAR(value.m_c[i].b, expected.m_c[i].b, 1e-5f) << i;
    }
    // Bluish white from above the y axis: a surface facing back along (0, -0.447, 0.894) gets 1.125 + 0.175.
    EXPECT_NEAR(expected.Evaluate(3, mlVector3D(0.0f, -0.4472136f, 0.8944272f)), 1.3f, 1e-5f);
    // Channel 1 has 0.8 of the light's strength: 0.8 × 1.125 = 0.9, plus 0.175 makes 1.075. The
    // direction is (0, -1, 2) divided by √5, a unit vector.
    EXPECT_NEAR(expected.Evaluate(1, mlVector3D(0.0f, -0.4472136f, 0.8944272f)), 0.8f * 1.125f + 0.175f,
                1e-5f);
}

TEST_F(ovDynamicLightingPhasesTest, TakesTheBakedDatabaseAndLights)
{
    {
        // This root is destroyed at the end of the block, so whatever phase two finds must have
        // been read back from the file.
        ovIrradianceDatabase root;
        ovIrradianceLayer* layer = new ovIrradianceLayer(
            new ovQuadricTriangleDatabase({mlVector2D(0.0f, 0.0f), mlVector2D(1.0f, 1.0f)}, 1, 1), 0.0f);
        // The triangle grid spans 0 to 1 on both axes. The sample at (5, 5) below lies outside it
        // and therefore returns this default.
        layer->GetDatabase().SetDefaultValue(
            ovLightingResponseQuadric_Ambient(spColor(0.7f, 0.0f, 0.0f, 0.0f)));
        root.Add(layer);
        spSceneNode* other = new spSceneNode;
        other->SetParent(&root);
        // The set sits two levels below the root, so phase two has to search deeper than the
        // root's direct children to find it.
        ovStationaryPointLightSourceSet* set = new ovStationaryPointLightSourceSet;
        set->AddSubSource(mlVector3DZero, spColorWhite, 4.0f, "AZ");
        set->SetParent(other);
        WriteSceneFile(root);
    }
    ovInitialiseDynamicLighting_PhaseTwo();
    ovIrradianceDatabase* database = m_control->GetIrradianceDatabase(ovDynamicLightingDomain_Creatures);
    ASSERT_NE(database, nullptr);
    EXPECT_FLOAT_EQ(database->CalculateValueAt(mlVector3D(5.0f, 5.0f, 0.0f)).m_c[0].r, 0.7f);
    // The root is the database: kept with the rest of its tree; the set was taken out of it.
    EXPECT_EQ(database->GetChildCount(), 1);
    EXPECT_EQ(database->GetFirstChild()->GetChildCount(), 0);
    ovStationaryPointLightSourceSet* set =
        m_control->GetStaticPointLightSourceSet(ovDynamicLightingDomain_PlayerCharacter);
    ASSERT_NE(set, nullptr);
    // Without a parent the set no longer depends on the database's tree, and the domains can hold
    // it separately.
    EXPECT_EQ(set->GetParent(), nullptr);
    EXPECT_EQ(set->GetSubSourceCount(), 1);
}
