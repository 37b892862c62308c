// The Queen's tentacle shot: the area of damage a world hit leaves only with all three values set and a
// creature hit never, the impact sequence of each, the lightning first at 0.05 s and then every
// 0.075 s, the launch flash fading from 25 to 20 over 0.35 s, the attack sound five times and the five
// glow sprites of its look.
#include "game/enemyweapons/OV_QueenTentacleProjectile.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_ElectricLightFlash.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/effects/OV_QueenTentacleImpactSchedule.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "physics/PL_CollisionManager.h"
#include "render/extras/effects/SP_EffectManager.h"

#include <memory>

namespace queententacletest
{

// Ten of these steps come to 0.333 s and eleven to 0.367 s, so the 0.35 s fade ends between two
// steps and never exactly on one.
constexpr float c_step = 1.0f / 30.0f;

// Holds what one shot needs around it: the sound layer of the base, pools for the scheduled
// objects its hits and lightning begin, a small sprite pool, and a static record for its straight
// flight.
class ovQueenTentacleProjectileTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Queen_Tentacle_Attack", {"lash"}}, {"Queen_Tentacle_Explode", {"bang"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The launch flash is updated without a time argument, while the expected fade is worked
        // out from c_step, so the game's step time has to be the same value.
        ovGame::SetStepTime(c_step);
        spxEffectManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        // Creation method, name and pool size of each kind. The 60 segments make room for six
        // bolts of ten, and the lightning test uses 30 of them.
        const ovScheduledObjectDistribution table[] = {
            {&ovQueenTentacleImpactSchedule::CreationMethod, "ovQueenTentacleImpactSchedule", 2},
            {&ovIndependentLightningStreamSegment::CreationMethod, "ovIndependentLightningStreamSegment", 60},
            {&ovElectricLightFlash::CreationMethod, "ovElectricLightFlash", 5},
            {&ovQueenTentacleImpact::CreationMethod, "ovQueenTentacleImpact", 5}};
        // The 4 is the number of rows in the table above and has to change with it.
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 4);
        // The flash test relies on exactly two sprites: it captures both to leave none for the
        // shot. With a larger pool that part would no longer test a launch without a flash.
        m_sprites = std::make_unique<ovSpriteArchive>(2);
        // The record of damage requests is static and outlives a test, so it starts empty here.
        ovLocalDamage::ResetRecord();
        m_record.m_speed = 10.0f;
        m_record.m_acceleration = 0.0f;
        m_shot = std::make_unique<ovQueenTentacleProjectile>();
        // The record is passed by address. It is a member of the fixture and the shot is destroyed
        // in TearDown, so it stays valid for as long as the shot lives.
        m_shot->GetLogic()->SetStaticData(&m_record);
    }
    void TearDown() override
    {
        // The shot goes before the two archives, because it may still hold a sprite or scheduled
        // objects taken from them.
        m_shot.reset();
        m_sprites.reset();
        m_archive.reset();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }
    // Counts the pool's objects in use. The set is used without a check, so the method has to be
    // one of those in the SetUp table.
    int Active(ovScheduledObjectCreationMethod method) const { return m_archive->FindSet(method)->m_activeCount; }
    // An impact at the position on a surface facing straight up; the other members of the event
    // keep their defaults.
    static ovImpactEffectBase::ImpactEvent At(const mlVector3D& position)
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = position;
        event.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        return event;
    }
    // Gives the shot a fresh record in which only the three area values differ from the defaults.
    // The damage is the total over the whole duration, not a rate.
    void Configure(float damage, float radius, float duration)
    {
        ovWeaponQueenTentacleProjectileStaticData data;
        data.m_areaDamage = damage;
        data.m_areaRadius = radius;
        data.m_areaDuration = duration;
        m_shot->ConstructFromStaticData(&data);
    }

    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<ovSpriteArchive> m_sprites;
    ovProjectileLogicStraightStaticData m_record;
    std::unique_ptr<ovQueenTentacleProjectile> m_shot;
};

TEST_F(ovQueenTentacleProjectileTest, AWorldHitLeavesAreaDamageOnlyWithAllThreeValuesACreatureHitNever)
{
    // The first row sets all three values, and each later row zeroes a different one, so a check
    // that skipped any of them would fail in its row.
    const struct
    {
        float damage, radius, duration;
        bool area;
    } cases[] = {{30.0f, 2.0f, 3.0f, true},
                 {0.0f, 2.0f, 3.0f, false},
                 {30.0f, 0.0f, 3.0f, false},
                 {30.0f, 2.0f, 0.0f, false}};
    for (const auto& c : cases)
    {
        // The sum serves only as a label: 35, 5, 33 and 32, different for each row.
        SCOPED_TRACE(c.damage + c.radius + c.duration);
        // Without this the request of the first row would still be counted in the three rows that
        // expect none.
        ovLocalDamage::ResetRecord();
        Configure(c.damage, c.radius, c.duration);
        // The creature hit comes first, so that the count of 0 is read before the world hit can
        // add its own request.
        m_shot->CreatureImpactOccur(At(mlVector3D(1.0f, 1.0f, 0.0f)));
        EXPECT_EQ(ovLocalDamage::GetRequestCount(), 0);
        m_shot->WorldImpactOccur(At(mlVector3D(4.0f, 5.0f, 0.0f)));
        ASSERT_EQ(ovLocalDamage::GetRequestCount(), c.area ? 1 : 0);
        if (!c.area)
            continue;
        const ovLocalDamage::Request& area = ovLocalDamage::GetLastRequest();
        EXPECT_EQ(area.m_position.y, 5.0f);
        EXPECT_EQ(area.m_radius, 2.0f);
        EXPECT_EQ(area.m_duration, 3.0f);
        // 30 damage spread over 3 s gives 10 a second.
        EXPECT_EQ(area.m_damagePerSecond, 10.0f);
    }
    // Each hit begins the impact sequence of its kind: a creature hit its electric flash, a world hit also
    // the rings on the ground.
    m_archive->EndAll();
    // The loop above made eight hits, more than the five flashes pooled, so the counts mean
    // something only once everything has been ended.
    m_shot->CreatureImpactOccur(At(mlVector3D(1.0f, 1.0f, 0.0f)));
    EXPECT_EQ(Active(&ovElectricLightFlash::CreationMethod), 1);
    EXPECT_EQ(Active(&ovQueenTentacleImpact::CreationMethod), 0);
    // Nothing is ended between the two hits, so the second flash adds to the first.
    m_shot->WorldImpactOccur(At(mlVector3D(4.0f, 5.0f, 0.0f)));
    EXPECT_EQ(Active(&ovElectricLightFlash::CreationMethod), 2);
    EXPECT_EQ(Active(&ovQueenTentacleImpact::CreationMethod), 1);
}

TEST_F(ovQueenTentacleProjectileTest, LightningFirstAfterAFiftiethThenEverySeventyFiveThousandths)
{
    m_shot->Setup(nullptr, mlVector3D(0.0f, 0.0f, 3.0f), mlQuaternionIdentity);
    // Steps of 1/30 s: bolts at 0.067 (past 0.05), 0.167 (past 0.142) and 0.267 (past 0.242) s.
    const int bolts[] = {0, 1, 1, 1, 2, 2, 2, 3};
    // The wait of 0.075 s runs from the step that made the last bolt, not from the time it was
    // due. Counted from the due time, the second bolt would come at 0.125 s and show in step 4
    // (0.133 s) instead of step 5 (0.167 s).
    const auto segments = &ovIndependentLightningStreamSegment::CreationMethod;
    for (int i = 0; i < 8; ++i)
    {
        // Only the shot is updated, not the archive, so begun segments stay active and the count
        // adds up: 0, 10, 10, 10, 20, 20, 20, 30.
        ASSERT_TRUE(m_shot->Update(c_step));
        EXPECT_EQ(Active(segments), 10 * bolts[i]) << "step " << i + 1;
    }
    // The flicker is rolled each step between 0.5 and 1.
    for (float flicker : m_shot->GetTentacleVisual()->m_flicker)
    {
        EXPECT_GE(flicker, 0.5f);
        EXPECT_LE(flicker, 1.0f);
    }
    m_shot->Cleanup();
}

TEST_F(ovQueenTentacleProjectileTest, TheLaunchFlashFadesFrom25To20InBlueOver035SecondsAndTheAttackSoundsFiveTimes)
{
    // Taken before the launch, so that the later comparison counts only what Setup starts.
    const int playing = Playing();
    m_shot->Setup(nullptr, mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity);
    int attacks = 0;
    for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
        attacks += ovOneShotSoundPlayer::Node(i).GetState() != 0 &&
                           ovOneShotSoundPlayer::Node(i).GetSoundID() == ovSoundList::Queen_Tentacle_Attack
                       ? 1
                       : 0;
    EXPECT_EQ(attacks, 5);
    // The total rises by the same five, so the launch starts no other sound.
    EXPECT_EQ(Playing(), playing + 5);
    ovSpriteBehaviour_GenericFlash& flash = m_shot->GetLaunchFlash();
    ovSprite* sprite = flash.GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetPosition().z, 3.0f);
    EXPECT_EQ(sprite->GetRadius(), 25.0f);
    EXPECT_EQ(sprite->GetColor().b, 1.0f);
    EXPECT_EQ(sprite->GetColor().a, 0.5f);
    // At the tenth step t is 0.952, which gives a radius of 20.24 and an alpha of 0.262; the
    // sprite is still held.
    for (int i = 1; i <= 10; ++i)
    {
        flash.Update();
        const float t = static_cast<float>(i) * c_step / 0.35f;
        ASSERT_EQ(flash.GetSprite(), sprite) << i;
        EXPECT_NEAR(sprite->GetRadius(), 25.0f - 5.0f * t, 1e-4f) << i;
        EXPECT_NEAR(sprite->GetColor().a, 0.5f - 0.25f * t, 1e-5f) << i;
    }
    flash.Update();
    EXPECT_EQ(flash.GetSprite(), nullptr) << "over after 0.35 s";
    // Without a free sprite the shot flies without its flash.
    ovSprite* a = m_sprites->CaptureSprite();
    // The pool has two sprites, so a second successful capture also proves that the finished flash
    // gave its own back.
    ovSprite* b = m_sprites->CaptureSprite();
    ASSERT_NE(b, nullptr);
    m_shot->Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
    EXPECT_EQ(flash.GetSprite(), nullptr);
    EXPECT_TRUE(m_shot->Update(c_step));
    m_sprites->ReleaseSprite(a);
    m_sprites->ReleaseSprite(b);
    m_shot->Cleanup();
}

using ovQueenTentacleWeaponVisualTest = ovTest::PrimitiveFixture;

TEST_F(ovQueenTentacleWeaponVisualTest, FiveSpritesLargestFirstTheOuterThreeFlickering)
{
    ovQueenTentacleWeaponVisual visual;
    // Three different values, so that a flicker applied to the wrong sprite changes an expected
    // colour.
    visual.m_flicker[0] = 0.5f;
    visual.m_flicker[1] = 1.0f;
    visual.m_flicker[2] = 0.75f;
    visual.Render(mlVector3D(2.0f, 3.0f, 4.0f), mlQuaternionIdentity);
    const auto& sprites = m_device->m_recorder.m_sprites;
    ASSERT_EQ(sprites.size(), 5u);
    const struct
    {
        // Alpha is the top byte, then red, green and blue. The first three alphas agree with
        // flicker times 0.25, 0.25 and 0.5, cut to whole steps of 255: 0.5 x 0.25 x 255 = 31.9
        // becomes 0x1F.
        uint32_t packed;
        float size;
    } expected[] = {{0x1F7F7FFFu, 4.25f}, {0x3F7F7FFFu, 2.125f}, {0x5F003FFFu, 1.0625f},
                    {0x7F003FFFu, 0.85f}, {0xFFFFFFFFu, 0.6375f}};
    for (size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(sprites[i].x, 2.0f);
        EXPECT_EQ(sprites[i].z, 4.0f);
        // The recorder keeps a sprite's size in u.
        EXPECT_EQ(sprites[i].u, expected[i].size);
        EXPECT_EQ(sprites[i].nativeColour, ovNativeColour(expected[i].packed));
    }
    // Starts away from zero, so that the zero read below shows the call wrote it.
    mlVector3D offset(1.0f, 1.0f, 1.0f);
    float radius = 0.0f;
    visual.CalculateCollisionSphereAndOffset(offset, radius);
    EXPECT_EQ(radius, 0.2f);
    EXPECT_EQ(offset.x, 0.0f);
}

} // namespace queententacletest
