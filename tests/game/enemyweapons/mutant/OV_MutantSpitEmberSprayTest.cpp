// The spit's shockwaves spraying embers through a borrowed ember weapon of the game's MutantSpitEmber
// manager: about one ember a front in four steps (the seeded count over 15 steps), each launched 0.75
// above its front; none once the manager's embers are all in flight; the weapon given back at clean-up.
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/mutant/OV_MutantSpitProjectile.h"

#include "game/core/OV_Game.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "shell/SH_Random.h"

#include "tests/game/support/OV_GameFolder.h"

#include <string>

namespace mutantspitemberspraytest
{

using W = ovWeaponSystem;
using Spit = ovMutantSpitProjectile;
using Shockwave = ovMutantSpitShockwave;
constexpr float c_step = 1.0f / 30.0f;

class ovMutantSpitEmberSprayTest : public ovTest::GameFolder
{
protected:
    void SetUp() override
    {
        GameFolder::SetUp();
        ovGame::SetStepTime(c_step);
        m_random.Seed(214);
        plCollisionManager::Startup(16, 256, 16, 8);
        for (int32_t type = 0; type < W::c_weaponTypeCount; ++type)
            if (const char* name = W::GetManagerClassName(type))
                W::RemoveManagerMaker(name);
        W::Startup();
        const Shockwave four[] = {Shockwave::s_N, Shockwave::s_E, Shockwave::s_S, Shockwave::s_W};
        Spit::SetShockwaves(four, 4);
    }
    void TearDown() override
    {
        Spit::SetShockwaves(nullptr, 0);
        W::Shutdown();
        plCollisionManager::Shutdown();
        GameFolder::TearDown();
    }
    // The ember manager from its prototype file: one weapon and that many embers.
    ovProjectileWeaponManagerBase* StartEmbers(int32_t embers)
    {
        const std::string name = W::GetWeaponName(W::WeaponType_MutantSpitEmber);
        Write("host/weapons/" + name + "/" + name + ".txt",
              "~ProjectileBlock\n{\n\tProjectileCount: \t1\n\t~PhysicsWeaponBlock\n\t{\n\t\tPhysicsWeaponMass: \t1\n\t}\n}\n");
        m_details = {1, embers};
        W::InitWeaponManager(W::WeaponType_MutantSpitEmber, &m_details);
        ovWeaponManagerBase* manager = W::GetWeaponManager(W::WeaponType_MutantSpitEmber);
        return manager != nullptr ? manager->AsProjectileManager() : nullptr;
    }
    static int InFlight(const ovProjectileWeaponManagerBase& manager)
    {
        int count = 0;
        const ovWeaponProjectileStore* store = manager.GetProjectileStore();
        for (int32_t i = 0; i < store->GetProjectileCount(); ++i)
            count += store->GetProjectileAtIndex(i)->GetState() == ovProjectileState_InFlight ? 1 : 0;
        return count;
    }
    // A blob exploded where it was launched, stepped until its fronts run.
    static void ExplodeAndRun(Spit& spit)
    {
        spit.Setup(nullptr, mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        spit.WorldImpactOccur(ovImpactEffectBase::ImpactEvent());
        while (spit.GetActiveFrontCount() == 0)
            ASSERT_TRUE(spit.Update(c_step));
    }

    shRandom m_random;
    W::ManagerStartupDetails m_details{};
};

TEST_F(ovMutantSpitEmberSprayTest, AboutOneEmberAFrontInFourStepsAboveTheFronts)
{
    ovProjectileWeaponManagerBase* embers = StartEmbers(60);
    ASSERT_NE(embers, nullptr);
    Spit spit;
    ExplodeAndRun(spit);
    ASSERT_NE(spit.GetEmberWeapon(), nullptr);
    EXPECT_EQ(InFlight(*embers), 0);
    for (int i = 0; i < 15; ++i)
        spit.Update(c_step);
    // Four fronts, 15 steps, one chance in four each.
    const int fired = InFlight(*embers);
    EXPECT_GE(fired, 8);
    EXPECT_LE(fired, 24);
    const ovWeaponProjectileStore* store = embers->GetProjectileStore();
    for (int32_t i = 0; i < store->GetProjectileCount(); ++i)
    {
        const ovProjectileBase* ember = store->GetProjectileAtIndex(i);
        if (ember->GetState() == ovProjectileState_InFlight)
        {
            EXPECT_GT(ember->GetPosition().z, 0.7f);
        }
    }
    spit.Cleanup();
    EXPECT_EQ(spit.GetEmberWeapon(), nullptr);
}

TEST_F(ovMutantSpitEmberSprayTest, NoEmbersWithoutAFreeOneOrWithoutTheManager)
{
    {
        Spit spit;
        ExplodeAndRun(spit);
        EXPECT_EQ(spit.GetEmberWeapon(), nullptr);
        for (int i = 0; i < 15; ++i)
            spit.Update(c_step);
    }
    ovProjectileWeaponManagerBase* embers = StartEmbers(2);
    ASSERT_NE(embers, nullptr);
    Spit spit;
    ExplodeAndRun(spit);
    for (int i = 0; i < 15; ++i)
        spit.Update(c_step);
    // Both embers fly; later requests find none.
    EXPECT_EQ(InFlight(*embers), 2);
}

} // namespace mutantspitemberspraytest
