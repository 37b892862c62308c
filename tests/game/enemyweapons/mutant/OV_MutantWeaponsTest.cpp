// The Mutant's three weapons through their managers: no free projectile or refusing traits give no
// request and reserve nothing, a grant reserves one, the eye ray fires at its muzzle, the ember weapon
// fires once per grant at a place of its own, and the three types keep their names.
#include "tests/game/enemyweapons/mutant/OV_MutantEyeRayFixture.h"

#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/weapons/OV_WeaponFiringTraits.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include <string>

namespace mutantweaponstest
{

using W = ovWeaponSystem;

// Traits that refuse every shot.
class RefusingTraits : public ovProjectileWeaponFiringTraits
{
public:
    RefusingTraits() : ovProjectileWeaponFiringTraits(-1, -1.0f, -1.0f) {}
    bool QueryAbleToFire() override { return false; }
};

// Runs the weapon system for real on top of the eye ray fixture. Each test starts the managers it
// needs through Start, and they live until TearDown shuts the system down.
class ovMutantWeaponsTest : public ovTest::MutantEyeRayFixture
{
protected:
    void SetUp() override
    {
        MutantEyeRayFixture::SetUp();
        // Takes out the makers registered under the managers' class names before Startup runs. A
        // type without a class name yields null and is skipped.
        for (int32_t type = 0; type < W::c_weaponTypeCount; ++type)
            if (const char* name = W::GetManagerClassName(type))
                W::RemoveManagerMaker(name);
        W::Startup();
    }
    void TearDown() override
    {
        // Shut down first, while the base fixture and m_details still exist.
        W::Shutdown();
        MutantEyeRayFixture::TearDown();
    }
    // The type's manager from its prototype file: one weapon and the projectiles.
    ovProjectileWeaponManagerBase* Start(W::WeaponType type, int32_t projectiles)
    {
        const std::string name = W::GetWeaponName(type);
        // The file has to exist before InitWeaponManager runs. Folder and file both carry the
        // weapon's name, so MutantSpit gives host/weapons/MutantSpit/MutantSpit.txt.
        Write("host/weapons/" + name + "/" + name + ".txt",
              "~ProjectileBlock\n{\n\tProjectileCount: \t1\n}\n");
        // One weapon and the requested number of projectiles. The member is passed by address and
        // overwritten by the next Start, so it always describes the manager started last.
        m_details = {1, projectiles};
        W::InitWeaponManager(type, &m_details);
        ovWeaponManagerBase* manager = W::GetWeaponManager(type);
        // Null when the type has no manager, which is why callers assert on the result before
        // using it.
        return manager != nullptr ? manager->AsProjectileManager() : nullptr;
    }

    W::ManagerStartupDetails m_details{};
};

TEST_F(ovMutantWeaponsTest, TheThreeTypesKeepTheirNumbersNamesAndClasses)
{
    // The numbers and names are spelled out instead of taken from the enum, so renumbering or
    // renaming a type fails here.
    const struct
    {
        W::WeaponType type;
        int number;
        const char* name;
        const char* manager;
    } rows[] = {{W::WeaponType_MutantEyeRay, 39, "MutantEyeRay", "ovMutantEyeRayWeaponManager"},
                {W::WeaponType_MutantSpit, 40, "MutantSpit", "ovMutantSpitWeaponManager"},
                {W::WeaponType_MutantSpitEmber, 41, "MutantSpitEmber", "ovMutantSpitEmberWeaponManager"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<int>(row.type), row.number);
        EXPECT_STREQ(W::GetWeaponName(row.type), row.name);
        ovProjectileWeaponManagerBase* manager = Start(row.type, 2);
        // Fatal inside the loop: a missing manager ends the whole test, and the rows after it are
        // not tried.
        ASSERT_NE(manager, nullptr);
        EXPECT_STREQ(manager->GetTypeInformation().m_name, row.manager);
        ovWeaponBase* weapon = manager->GetWeaponAtIndex(0);
        EXPECT_EQ(weapon->GetWeaponType(), row.type);
        EXPECT_EQ(weapon->GetMuzzleEffect(), nullptr);
    }
}

TEST_F(ovMutantWeaponsTest, NoFreeProjectileOrRefusingTraitsGiveNoRequestAndReserveNothing)
{
    ovProjectileWeaponManagerBase* manager = Start(W::WeaponType_MutantEyeRay, 1);
    ASSERT_NE(manager, nullptr);
    ovWeaponBase* weapon = manager->GetWeaponAtIndex(0);
    ovProjectileBase* projectile = manager->GetProjectileStore()->GetProjectileAtIndex(0);
    // The refusal is tried first, while the only projectile is still free. After a grant, a null
    // request could just as well mean an empty pool.
    weapon->SetFiringTraits(new RefusingTraits);
    EXPECT_EQ(weapon->GetFireRequest(), nullptr);
    EXPECT_EQ(projectile->GetState(), ovProjectileState_Free);
    // With no traits set nothing refuses, so the same weapon now gets its request and the
    // projectile goes from free to reserved.
    weapon->SetFiringTraits(nullptr);
    ovWeaponFireRequestBase* request = weapon->GetFireRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetProjectile(), projectile);
    EXPECT_EQ(projectile->GetState(), ovProjectileState_Reserved);
    // The pool's only projectile is taken: a second weapon gets nothing.
    ovMutantEyeRayWeapon other;
    EXPECT_EQ(other.GetFireRequest(), nullptr);
    // The weapon's request object can be reached even without a grant; it must simply hold no
    // projectile.
    EXPECT_EQ(other.GetFireRequestObject()->GetProjectile(), nullptr);
}

TEST_F(ovMutantWeaponsTest, TheEyeRayFiresAtItsMuzzleAndTheEmberOncePerGrantWhereItIsTold)
{
    ovProjectileWeaponManagerBase* rays = Start(W::WeaponType_MutantEyeRay, 1);
    ASSERT_NE(rays, nullptr);
    ovWeaponBase* eye = rays->GetWeaponAtIndex(0);
    const mlVector3D muzzle(2.0f, 3.0f, 4.0f);
    mlTransform place;
    place.SetTranslation(muzzle);
    ovWeaponFireRequestBase* request = eye->GetFireRequest();
    ASSERT_NE(request, nullptr);
    // The place is written into the request between the grant and the shot, because
    // FireWeaponPrimary takes no position of its own.
    request->SetLocalToWorldTransform(place);
    // Kept now because firing empties the request, as the null check further down shows.
    ovProjectileBase* ray = request->GetProjectile();
    EXPECT_TRUE(eye->FireWeaponPrimary(request));
    EXPECT_EQ(ray->GetState(), ovProjectileState_InFlight);
    EXPECT_EQ(ray->GetOwnerWeapon(), eye);
    EXPECT_EQ(ray->GetPosition().x, muzzle.x);
    EXPECT_EQ(ray->GetPosition().z, muzzle.z);
    EXPECT_EQ(request->GetProjectile(), nullptr);
    // The request was used: firing again does nothing.
    EXPECT_FALSE(eye->FireWeaponPrimary(request));
    // Ends the ray's flight before the next manager is started.
    ray->Cleanup();

    ovProjectileWeaponManagerBase* embers = Start(W::WeaponType_MutantSpitEmber, 2);
    ASSERT_NE(embers, nullptr);
    // The cast holds because this manager was started for the ember type; it is needed to call
    // FireWeaponPrimaryAt.
    auto* ember = static_cast<ovMutantSpitEmberWeapon*>(embers->GetWeaponAtIndex(0));
    ovWeaponFireRequestBase* grant = ember->GetFireRequest();
    ASSERT_NE(grant, nullptr);
    ovProjectileBase* shot = grant->GetProjectile();
    const mlVector3D at(-5.0f, 6.0f, 7.0f);
    EXPECT_TRUE(ember->FireWeaponPrimaryAt(grant, at, mlQuaternionIdentity));
    // Refused although the pool of two still has a free projectile: a grant is good for one shot.
    // The active count of 1 below confirms that no second one left.
    EXPECT_FALSE(ember->FireWeaponPrimaryAt(grant, at, mlQuaternionIdentity));
    EXPECT_EQ(shot->GetState(), ovProjectileState_InFlight);
    EXPECT_EQ(shot->GetPosition().y, at.y);
    EXPECT_EQ(embers->GetProjectileStore()->GetActiveCount(), 1);
    shot->Cleanup();
}

} // namespace mutantweaponstest
