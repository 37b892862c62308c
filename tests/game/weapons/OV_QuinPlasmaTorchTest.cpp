// The plasma torch weapon with its manager from a test-made prototype file: one stream kept alive
// while fire is held, with the looping flame sound following it; the stream given back when the
// request is refused or asked for again.

#include "game/weapons/OV_QuinPlasmaTorch.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include "game/weapons/OV_ParticleThrowerProjectile.h"
#include "game/weapons/OV_WeaponFiringTraits.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "render/scene/SP_SceneNode.h"

#include <vector>

namespace
{

using ovTest::ValueLine;

// Traits that never allow a shot.
class TorchRefusingTraits : public ovWeaponFiringTraitsBase
{
public:
    bool QueryAbleToFire() override { return false; }
    ovWeaponFiringTraitsStaticDataBase* GetStaticDataStruct() override { return nullptr; }
};

class ovQuinPlasmaTorchTest : public ovSoundTest::LayerFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        plCollisionManager::Startup(64, 1024, 16, 8);
        Write("host/weapons/QuinPlasmaTorch/QuinPlasmaTorch.txt",
              "~WeaponAttributesBlock\n{\n" + ValueLine(1, "WeaponAttributeCount:", "0") +
                  "}\n~ProjectileBlock\n{\n" + ValueLine(1, "ProjectileCount:", "1") +
                  "\t~FollowNodeWeaponBlock\n\t{\n" + ValueLine(2, "FollowNodeWeaponRange:", "12") +
                  "\t}\n\t~ConstantDamageBlock\n\t{\n" + ValueLine(2, "ConstantDamage:", "3") + "\t}\n}\n");
        ovWeaponSystem::Startup();
        const ovWeaponSystem::ManagerStartupDetails details{1, 1};
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_QuinPlasmaTorch, &details);
        m_manager = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinPlasmaTorch)->AsProjectileManager();
        ASSERT_NE(m_manager, nullptr);
        m_node.SetParent(&m_root);
        m_node.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
        m_weapon = static_cast<ovQuinPlasmaTorchWeapon*>(m_manager->GetWeapon(nullptr, 0, &m_node));
        ASSERT_NE(m_weapon, nullptr);
    }
    void TearDown() override
    {
        ovWeaponSystem::Shutdown();
        plCollisionManager::Shutdown();
        LayerFixture::TearDown();
    }

    bool Fire()
    {
        ovWeaponFireRequestBase* request = m_weapon->GetFireRequest();
        return request != nullptr && m_weapon->FireWeaponPrimary(request);
    }
    static bool Carried(uint32_t voice) { return voice != 0 && Looping().SetVoicePosition(voice, mlVector3DZero) != 0; }
    ovProjectileBase* Stream() const { return m_manager->GetProjectileStore()->GetProjectileAtIndex(0); }

    ovProjectileWeaponManagerBase* m_manager = nullptr;
    ovQuinPlasmaTorchWeapon* m_weapon = nullptr;
    spSceneNode m_root;
    spSceneNode m_node;
};

} // namespace

TEST_F(ovQuinPlasmaTorchTest, HeldFireKeepsOneStreamWithItsSoundAndReleaseEndsBoth)
{
    constexpr float c_step = 1.0f / 30.0f;
    for (int i = 0; i < 10; ++i)
    {
        ASSERT_TRUE(Fire()) << i;
        ovWeaponSystem::Update(c_step);
        EXPECT_EQ(m_weapon->GetStream(), Stream()) << i;
        EXPECT_EQ(m_manager->GetActiveProjectileCount(), 1);
    }
    const uint32_t voice = m_weapon->GetFlameVoice();
    EXPECT_TRUE(Carried(voice));
    // The stream reaches out from the muzzle node.
    EXPECT_NEAR(m_weapon->GetStream()->GetEndPoint().x, 13.0f, 1e-4f);
    // Released: two more updates of emission, then the particles drain and the stream goes back.
    std::vector<int32_t> counts;
    int steps = 0;
    while (m_weapon->GetStream() != nullptr)
    {
        counts.push_back(m_weapon->GetStream()->GetParticleCount());
        ovWeaponSystem::Update(c_step);
        ASSERT_LT(++steps, 40);
    }
    ASSERT_GE(counts.size(), 4u);
    for (size_t i = 3; i < counts.size(); ++i)
        EXPECT_LE(counts[i], counts[i - 1]) << i;
    EXPECT_EQ(Stream()->GetState(), ovProjectileState_Free);
    EXPECT_EQ(m_weapon->GetFlameVoice(), 0u);
    EXPECT_FALSE(Carried(voice));
}

TEST_F(ovQuinPlasmaTorchTest, AStreamReservedForARefusedOrRenewedRequestGoesBack)
{
    // Asked for twice before firing: the one stream of the pool serves the second request.
    ASSERT_NE(m_weapon->GetFireRequest(), nullptr);
    EXPECT_EQ(Stream()->GetState(), ovProjectileState_Reserved);
    ovWeaponFireRequestBase* request = m_weapon->GetFireRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetProjectile(), Stream());
    // Traits that refuse: no request, and the stream is free again.
    m_weapon->SetFiringTraits(new TorchRefusingTraits);
    EXPECT_EQ(m_weapon->GetFireRequest(), nullptr);
    EXPECT_EQ(Stream()->GetState(), ovProjectileState_Free);
    // Without a free stream there is no request either.
    m_weapon->SetFiringTraits(nullptr);
    Stream()->SetState(ovProjectileState_InFlight);
    EXPECT_EQ(m_weapon->GetFireRequest(), nullptr);
}
