#pragma once
// The behaviour ground with the boss fights' effects pooled by the graphics-events manager (two of each
// of ids 152 to 202) and stems of the sizes and types they ask for, so that a test starts an
// effect as its starter does: an idle behaviour of the id, a stem for its request, then Begin. The
// collision scene holds ground facing up at height 0 with a pit 3 deep over |x|, |y| < 1.

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace ovTest
{

// Ground facing up at height 0, with a pit 3 deep over |x|, |y| < 1.
class PitGround : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;

    static float Height(const mlVector3D& p) { return std::fabs(p.x) < 1.0f && std::fabs(p.y) < 1.0f ? -3.0f : 0.0f; }
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long) override
    {
        result.m_height = position.z - Height(position);
        result.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        return true;
    }
    bool HasHeightTest() const override { return true; }
};

class BossEffectFixture : public BehaviourFixture
{
protected:
    using E = ovGraphicsEventsManager;
    using ParticleBase = ovParticleEmitterBehaviour::ParticleBase;

    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // Smallest first within a type, so that each request finds the smallest stem it fits.
        static const ovEmitterStemDistribution c_stems[] = {
            {25, 2, ovParticleEmitterType_Standard, nullptr},     {30, 2, ovParticleEmitterType_Standard, nullptr},
            {50, 4, ovParticleEmitterType_Standard, nullptr},     {64, 4, ovParticleEmitterType_Standard, nullptr},
            {100, 6, ovParticleEmitterType_Standard, nullptr},    {135, 2, ovParticleEmitterType_Standard, nullptr},
            {250, 4, ovParticleEmitterType_Standard, nullptr},    {500, 2, ovParticleEmitterType_Standard, nullptr},
            {1000, 2, ovParticleEmitterType_Standard, nullptr},   {25, 2, ovParticleEmitterType_Rotate, nullptr},
            {100, 2, ovParticleEmitterType_Rotate, nullptr},      {200, 2, ovParticleEmitterType_Rotate, nullptr},
            {250, 2, ovParticleEmitterType_Rotate, nullptr},      {100, 2, ovParticleEmitterType_GeminiTrail, nullptr},
            {125, 2, ovParticleEmitterType_GeminiTrail, nullptr}, {200, 2, ovParticleEmitterType_GeminiTrail, nullptr},
            {500, 2, ovParticleEmitterType_GeminiTrail, nullptr}, {25, 2, ovParticleEmitterType_Fixed2, nullptr},
        };
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        ovDependancyManager::Startup();
        for (int id = E::EventType_ZazadiChargeTornado; id < E::c_eventTypeCount; ++id)
            ovDependancyManager::Instance()->ReserveEventEffects(static_cast<E::EventType>(id), 2);
        E::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionScene::RegisterDatabase(new PitGround(plCollisionManager::CreateMaterial("ground")));
    }
    void TearDown() override
    {
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        BehaviourFixture::TearDown();
    }

    // The id's behaviour begun (its class's Begin with the arguments after the stem), as its starter
    // does; a test failure when none started.
    template <typename T, typename... Args>
    T& Start(E::EventType id, Args&&... args)
    {
        T* behaviour = ovStartBehaviour<T>(id, std::forward<Args>(args)...);
        EXPECT_NE(behaviour, nullptr) << id;
        return *behaviour;
    }
    // Steps of the stem: its behaviour's update, releases and motion.
    static void Steps(ovParticleEmitterStem& stem, int count)
    {
        for (int i = 0; i < count; ++i)
            stem.Update();
    }
    static mlVector3D Position(const ParticleBase& particle) { return mlVector3D(particle.m_position); }

    // What a start puts on its stem, with the behaviour's request.
    struct StemRow
    {
        int count;
        ovParticleEmitterType type;
        float life, rate, radius, delta;
        spColor colour; // (r, g, b, a)
        int blend;
        spxParticleEmitterBase::ColorFunction function;
        spxParticleEmitterBase::RenderStyle style;
        const char* texture;
    };
    // The behaviour's request and its stem as the row has them, the stem releasing.
    static void ExpectStem(const ovParticleEmitterBehaviour& behaviour, const StemRow& row)
    {
        const ovParticleEmitterStem& stem = *behaviour.GetStem();
        EXPECT_EQ(behaviour.Request().m_minimumCount, row.count);
        EXPECT_EQ(behaviour.Request().m_wantedCount, row.count);
        EXPECT_EQ(stem.GetType(), row.type);
        EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, row.rate * 1e-5f);
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), row.life);
        EXPECT_FLOAT_EQ(stem.GetRadius(), row.radius);
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetColor().a, row.colour.a);
        EXPECT_EQ(stem.GetColor().r, row.colour.r);
        EXPECT_EQ(stem.GetColor().g, row.colour.g);
        EXPECT_EQ(stem.GetColor().b, row.colour.b);
        EXPECT_EQ(stem.GetPixelBlend(), row.blend);
        EXPECT_EQ(stem.GetColorFunction(), row.function);
        EXPECT_EQ(stem.GetRenderStyle(), row.style);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_FALSE(stem.IsDisabled());
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
    }
    static mlVector3D Velocity(const ParticleBase& particle) { return mlVector3D(particle.m_velocity); }
};

} // namespace ovTest
