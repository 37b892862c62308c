/*
 * Checks the collision manager's material pool through the materials it hands out: their starting
 * values, lookup by name, list and index order, and the fatal exits for a full pool and a repeated
 * name. The manager's state is static, so every test calls Startup with its own capacities and the
 * fixture shuts the manager down afterwards. The fatal cases run as gtest exit tests in a child
 * process, so the pool of the parent process is unchanged by them.
 */
#include "physics/PL_CollisionMaterial.h"

#include "PL_TestHelpers.h"
#include "physics/PL_CollisionManager.h"

#include <gtest/gtest.h>

namespace
{

class plCollisionMaterialTest : public ::testing::Test
{
protected:
    void TearDown() override { plCollisionManager::Shutdown(); }
};

} // namespace

TEST_F(plCollisionMaterialTest, NewMaterialTouchesEveryType)
{
    plCollisionManager::Startup(4, 4, 4, 4);
    plCollisionMaterial* material = plCollisionManager::CreateMaterial("crate");
    EXPECT_EQ(material->m_type, 1);
    // As a bit mask, -1 has every bit set, so it matches whatever type bit another material
    // carries.
    EXPECT_EQ(material->m_testTypes, -1);
    EXPECT_EQ(material->m_reactTypes, -1);
    EXPECT_EQ(material->m_normaliseTypes, -1);
    EXPECT_EQ(material->m_suggestedMaxVelocity, 3.4028235e37f);
    EXPECT_EQ(material->m_mass, 1.0f);
    EXPECT_EQ(material->GetRebound(), 0.5f);
    EXPECT_EQ(material->GetFriction(), 0.5f);
    EXPECT_EQ(material->m_positionJitter, 0.0f);
    EXPECT_EQ(material->m_normaliseDirectionScale.y, 1.0f);
    EXPECT_FALSE(material->m_newContactEventsOnly);
    EXPECT_EQ(material->GetName(), "crate");
}

TEST_F(plCollisionMaterialTest, FoundByNameNewestFirstWithIndicesInCreationOrder)
{
    plCollisionManager::Startup(4, 4, 4, 8);
    plCollisionMaterial* a = plCollisionManager::CreateMaterial("A");
    plCollisionMaterial* b = plCollisionManager::CreateMaterial("B");
    // "Ab" starts with "A" and will stand ahead of it in the used list, so a lookup that compared
    // only the prefix would return the wrong material for "A".
    plCollisionMaterial* prefix = plCollisionManager::CreateMaterial("Ab");
    EXPECT_EQ(a->m_index, 0);
    EXPECT_EQ(b->m_index, 1);
    EXPECT_EQ(prefix->m_index, 2);
    // This is the highest index in use, not a count: three materials give 2.
    EXPECT_EQ(plCollisionManager::s_data->m_maxMaterialIndex, 2);

    EXPECT_EQ(plCollisionManager::GetMaterial("A"), a);
    EXPECT_EQ(plCollisionManager::GetMaterial("Ab"), prefix);
    EXPECT_EQ(plCollisionManager::GetMaterial("B"), b);
    EXPECT_EQ(plCollisionManager::GetMaterial("b"), nullptr);
    EXPECT_EQ(plCollisionManager::GetMaterial(""), nullptr);
    // The used list is filled at its head.
    EXPECT_EQ(plCollisionManager::s_data->m_usedMaterials, prefix);
    EXPECT_EQ(prefix->m_next, b);
    EXPECT_EQ(b->m_next, a);
}

TEST_F(plCollisionMaterialTest, PoolHoldsOneFewerThanItsCapacity)
{
    // The fourth argument is the material capacity. With 50, the loop creates m0 to m48, which
    // fills the pool exactly, and the next creation is the fatal one.
    plCollisionManager::Startup(4, 4, 4, 50);
    for (int i = 0; i < 49; ++i)
    {
        plCollisionManager::CreateMaterial(kswFormatString("m%d", i));
    }
    EXPECT_EQ(plCollisionManager::GetMaterial("m48")->m_index, 48);
    EXPECT_EXIT((plTest::FatalToStderr(), plCollisionManager::CreateMaterial("one more")),
                testing::ExitedWithCode(1),
                "plCollisionManager::CreateMaterial\\(materialName\\), material count exceded");
}

TEST_F(plCollisionMaterialTest, PoolOfTwoHoldsOneAndNamesAreUnique)
{
    plCollisionManager::Startup(4, 4, 4, 2);
    plCollisionManager::CreateMaterial("only");
    EXPECT_EXIT((plTest::FatalToStderr(), plCollisionManager::CreateMaterial("second")),
                testing::ExitedWithCode(1), "material count exceded");
    // The second half needs a larger pool, so that the repeated name and not a full pool ends the
    // child process. TearDown closes this second start.
    plCollisionManager::Shutdown();

    plCollisionManager::Startup(4, 4, 4, 4);
    plCollisionManager::CreateMaterial("same");
    EXPECT_EXIT((plTest::FatalToStderr(), plCollisionManager::CreateMaterial("same")),
                testing::ExitedWithCode(1),
                "plCollisionManager::CreateMaterial\\(materialName\\), material already exists");
}
