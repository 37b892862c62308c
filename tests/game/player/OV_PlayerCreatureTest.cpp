/*
 * Checks a player creature through three routes: built directly with no placement, spawned from a
 * small level written out as text, and stepped over a two-level ground. The managers it works with
 * are global, so the fixture shuts them down after each test and no test inherits players,
 * creatures or ground. Settings a spawn reads, such as sub-level and stored health, have to be in
 * place before the level starts, and the collision manager has to be up before ground is built.
 * Expected values follow from the numbers in the level text and the ground helper.
 */
#include "game/player/OV_PlayerCreature.h"

#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_TestLevelFiles.h"

#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerManager.h"

#include "files/DK_Dictionary.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "physics/PL_CollisionSceneGridBuilder.h"
#include "physics/PL_CollisionSceneHeightMapData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

// A dictionary of the player's placement type and the two pick-up templates, which generate
// nothing.
const char* const c_dictionary = "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
                                 "\t~PlayerCreature\n\t{\n"
                                 "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                                 "\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n"
                                 "\t\tBool \"False\" \"Generate\" false \"\"\n"
                                 "\t\tString \"False\" \"ScriptClassName\" \"ovPlayerCreature\" \"\"\n"
                                 "\t\tInteger \"False\" \"DefaultCamera\" 0 \"\"\n"
                                 "\t\tInteger \"False\" \"SmartBombAmmo\" 1 \"\"\n"
                                 "\t}\n"
                                 "\t~WeaponPickupImpl\n\t{\n\t}\n\t~HealthPickupImpl\n\t{\n\t}\n}\n";

// The player at (3, 4, 2) turned 90 degrees left, camera 2, three smart bombs.
const char* const c_database =
    "3505\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n"
    "\t~PlayerCreature\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n"
    "\t\t\"ScriptClassName\"\n\t\t\"DefaultCamera\"\n\t\t\"SmartBombAmmo\"\n\t}\n}\n"
    "~Instances\n{\n\t~PlayerCreature\n\t{\n\t\tObjectId:       1\n"
    "\t\tNotDefault 3 4 2\n\t\tNotDefault 0.70710678 0 0 0.70710678\n\t\tNotDefault true\n"
    "\t\tDefault\n\t\tNotDefault 2\n\t\tNotDefault 3\n\t}\n}\n";

// Uses non-fatal checks, so one failure still reports the other components. A failure is reported
// at these lines rather than at the caller's.
void ExpectAt(const mlVector3D& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

class ovPlayerCreatureTest : public ovTest::GameFolder
{
protected:
    // Runs after a failed assertion too. The creature system and the collision manager are started
    // by some tests only, hence the two checks. A player's destruction changes the player
    // manager's list, so the creature system goes down while that manager is still up.
    void TearDown() override
    {
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        if (ovCollisionManager::IsStarted())
            ovCollisionManager::Shutdown();
        dkDictionaryManager::Shutdown();
        ovPlayerManager::Shutdown();
        ovTest::GameFolder::TearDown();
    }

    ovPlayerCreature& StartLevel()
    {
        // The database includes creature.tmd by name, so both files must be written before Startup
        // loads the level.
        Write("host/creature.tmd", c_dictionary);
        Write("host/creature_Demo.tdb", c_database);
        ovCreatureSystem::Startup("creature_Demo");
        // This has to be a non-fatal check, because the fatal kind needs a function returning
        // void. With no creature loaded, the next line would still run.
        EXPECT_EQ(ovCreatureSystem::GetTotalCreatures(), 1);
        // The cast is unchecked. It relies on the placement leaving ScriptClassName at its
        // default, which the dictionary gives as ovPlayerCreature.
        return *static_cast<ovPlayerCreature*>(ovCreatureSystem::GetCreature(0));
    }

    // Ground of the collision scene: z = 0 for x below 0.05, z = ledge beyond, over y in [-10, 10].
    static void Ground(float ledge)
    {
        // Two rectangles share the edge x = 0.05: the first spans -10 to 0.05 at height 0, the
        // second 0.05 to 10 at the ledge height. Three corners define each one.
        plHeightMapArea areas[2];
        const float edges[3] = {-10.0f, 0.05f, 10.0f};
        for (int i = 0; i < 2; ++i)
        {
            const float z = i == 0 ? 0.0f : ledge;
            ASSERT_TRUE(areas[i].SetCorners(mlVector3D(edges[i], -10.0f, z), mlVector3D(edges[i], 10.0f, z),
                                            mlVector3D(edges[i + 1], -10.0f, z), true, 0x08000000,
                                            static_cast<unsigned short>(i), 0));
        }
        const plHeightMapSurface surfaces[2] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, ledge}};
        const mlVector3D normal(0.0f, 0.0f, 1.0f);
        plCollisionSceneGridBuilder builder(mlVector3D(-10.0f, -10.0f, 0.0f), 5.0f, 2, 2, 2);
        // The element numbers match the indices in areas, and the bounds repeat each rectangle's x
        // and y range. Moving the edge means changing it here as well as in edges.
        builder.AddElement(0, -10.0f, -10.0f, 0.05f, 10.0f);
        builder.AddElement(1, 0.05f, -10.0f, 10.0f, 10.0f);
        plCollisionSceneGrid grid;
        // A fatal failure here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(builder.Build(grid));
        ASSERT_TRUE(plCollisionScene::s_data->m_heightMapData->Build(areas, 2, surfaces, 2, &normal, 1, grid,
                                                                     -300.0f, 0.0f));
    }
};

TEST_F(ovPlayerCreatureTest, WithoutPlacementTheDefaultsHold)
{
    ovPlayerCreature player(nullptr);
    EXPECT_EQ(player.GetDefaultCamera(), 0);
    EXPECT_EQ(player.GetDefaultWeapon(), 0);
    EXPECT_EQ(player.GetSmartBombAmmo(), 1);
    EXPECT_TRUE(player.IsZidoderEnabled());
    // A player that has been constructed but not initialised is in the dead mode.
    EXPECT_EQ(player.GetModeNumber(), ovPlayerCreature::ModeNumber_Dead);
    EXPECT_EQ(player.GetRegistration().m_playerIndex, 0);
    // Construction alone registers the player; no Initialise call is needed.
    EXPECT_EQ(ovPlayerManager::GetInstance()->GetFirstPlayer(), &player);
    {
        // A second player takes the next numbers and leaves again with its destruction.
        ovPlayerCreature second(nullptr);
        EXPECT_EQ(second.GetRegistration().m_inputPlayer, 1);
        EXPECT_EQ(second.GetRegistration().m_metaGamePlayer, 1);
        EXPECT_EQ(ovPlayerManager::GetInstance()->GetNextPlayer(), &second);
    }
    EXPECT_EQ(ovPlayerManager::GetInstance()->GetFirstPlayer(), &player);
    EXPECT_EQ(ovPlayerManager::GetInstance()->GetNextPlayer(), nullptr);
}

TEST_F(ovPlayerCreatureTest, ThePlacedPlayerSpawnsWhereItsPlacementPutsIt)
{
    ovMetaGameTransientData::SetSubLevel(0);
    // A stored health different from the maximum shows which one the spawn uses: carrying it over
    // would give 20 instead of 100 below.
    ovMetaGameTransientData::SetPlayerHealth(0, 20.0f);
    ovPlayerCreature& player = StartLevel();
    EXPECT_EQ(player.GetDefaultCamera(), 2);
    EXPECT_EQ(player.GetSmartBombAmmo(), 3);
    EXPECT_EQ(player.GetStatus(), ovCreatureBase::StatusActive);
    EXPECT_EQ(ovCreatureSystem::GetFirstActiveCreature(), &player);

    ExpectAt(player.GetPosition(), 3.0f, 4.0f, 2.0f);
    // The placement's quaternion lists w first, so 0.7071 0 0 0.7071 is a turn of 90 degrees about
    // z, or pi / 2.
    EXPECT_NEAR(player.GetFacingAngle(), c_mlPi / 2.0f, 1e-5f);
    EXPECT_NEAR(player.GetMovementAngle(), c_mlPi / 2.0f, 1e-5f);
    const mlMatrix3x4& matrix = player.GetMatrix();
    ExpectAt(matrix[3], 3.0f, 4.0f, 2.0f);
    // Its X axis (ahead) points along world Y.
    EXPECT_NEAR(matrix[0].y, 1.0f, 1e-3f);
    // An index beyond the single target position still succeeds and gives the same point, 1.4
    // above the player's position: 2 + 1.4 = 3.4.
    for (int index : {0, 5})
    {
        mlVector3D aim;
        EXPECT_TRUE(player.GetTargetPosition(index, aim));
        ExpectAt(aim, 3.0f, 4.0f, 3.4f);
    }
    EXPECT_EQ(player.GetTargetPositionCount(), 1);

    EXPECT_EQ(player.GetModeNumber(), ovPlayerCreature::ModeNumber_Controllable);
    EXPECT_EQ(player.GetPreviousModeNumber(), ovPlayerCreature::ModeNumber_Dead);
    // The offset contains neither the player's position nor its turn: it still points along x
    // although the player faces y.
    ExpectAt(player.GetTargetOffset(), 500.0f, 0.0f, 1.6f);
    // Sub-level 0 starts its level: full health.
    EXPECT_EQ(player.GetCurrentHealth(), 100.0f);
    EXPECT_EQ(player.GetMaxHealth(), 100.0f);

    // A player joining during play takes the next numbers and spawns at once where it is put.
    auto* second = static_cast<ovPlayerCreature*>(
        ovPlayerManager::SpawnNewPlayer(mlVector3D(5.0f, 0.0f, 0.0f), mlQuaternionIdentity));
    EXPECT_EQ(ovCreatureSystem::GetTotalCreatures(), 2);
    EXPECT_EQ(ovCreatureSystem::GetCreature(1), second);
    EXPECT_EQ(second->GetRegistration().m_playerIndex, 1);
    EXPECT_EQ(second->GetStatus(), ovCreatureBase::StatusActive);
    ExpectAt(second->GetPosition(), 5.0f, 0.0f, 0.0f);
    // A one-player game keeps no meta-game record for it.
    EXPECT_EQ(second->GetCurrentHealth(), -1.0f);
}

TEST_F(ovPlayerCreatureTest, TheControllableModeKeepsThePlayerOnTheGroundAndClimbsLowLedges)
{
    // Must come before Ground, which builds into the collision scene's data.
    ovCollisionManager::Startup();
    ovMetaGameTransientData::SetSubLevel(3);
    const struct
    {
        float ledge;
        mlVector3D after;
    } cases[] = {
        {0.15f, mlVector3D(0.1f, 0.0f, 0.15f)},
        {0.25f, mlVector3D(0.0f, 0.0f, 0.0f)},
    };
    // Each pass rebuilds the ground and makes a new player, so the second ledge is met from the
    // same start as the first.
    for (const auto& c : cases)
    {
        Ground(c.ledge);
        ovPlayerCreature player(nullptr);
        player.Initialise(nullptr);
        // The start height of 0.3 is above both ledges, so a single update has to bring the player
        // down as well as move it.
        player.SetPosition(mlVector3D(0.0f, 0.0f, 0.3f));
        player.Update(1.0f / 30.0f);
        // With the 0.15 ledge the step ends at x = 0.1, past the edge at 0.05, and at the ledge's
        // height. With the 0.25 ledge the player keeps x = 0 and settles on the lower ground at z
        // = 0.
        EXPECT_NEAR(player.GetPosition().x, c.after.x, 1e-5f) << c.ledge;
        EXPECT_NEAR(player.GetPosition().z, c.after.z, 1e-5f) << c.ledge;
        // Below the ground, or without ground, it stays.
        player.SetPosition(mlVector3D(20.0f, 0.0f, 1.0f));
        // At x = 20 the player is beyond the ground, which ends at 10, so the update finds nothing
        // to put it on and its height of 1 is kept.
        player.Update(1.0f / 30.0f);
        ExpectAt(player.GetPosition(), 20.0f, 0.0f, 1.0f);
        player.SetStatus(ovCreatureBase::StatusDead, false);
    }
}

} // namespace
