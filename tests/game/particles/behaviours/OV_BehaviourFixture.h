#pragma once
// The ground of the behaviour tests: steps of 1/30 s, the game's random sequence seeded, a texture
// archive that logs its look-ups with the texture source over it, and stems of the sizes and types the
// behaviours ask for, at root level.

#include "tests/game/materials/OV_TestTextureArchive.h"
#include "tests/game/support/OV_ParticleColorGlobals.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/textures/SP_Texture.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ovTest
{

class BehaviourFixture : public ::testing::Test
{
protected:
    static constexpr float c_step = 1.0f / 30.0f;
    static constexpr uint32_t c_seed = 321;

    void SetUp() override
    {
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        spxEffectManager::Startup();
        m_random.Seed(c_seed);
        m_source = std::make_unique<ovTextureSource>();
        static const ovEmitterStemDistribution c_stems[] = {
            {10, 2, ovParticleEmitterType_Standard, nullptr},     {20, 4, ovParticleEmitterType_Standard, nullptr},
            {30, 2, ovParticleEmitterType_Standard, nullptr},     {50, 2, ovParticleEmitterType_Standard, nullptr},
            {100, 2, ovParticleEmitterType_Standard, nullptr},    {200, 1, ovParticleEmitterType_Standard, nullptr},
            {40, 2, ovParticleEmitterType_SimpleShadow, nullptr}, {40, 2, ovParticleEmitterType_Gemini, nullptr},
        };
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        spxEffectBase::s_isRootLevel = true;
    }
    void TearDown() override
    {
        m_stems.reset();
        m_source.reset();
        spxEffectManager::Startup();
    }

    // A stem for the behaviour's request (a test failure without one).
    ovParticleEmitterStem& Stem(const ovParticleEmitterBehaviour& behaviour)
    {
        ovParticleEmitterStem* stem = m_stems->FindStem(behaviour.Request());
        EXPECT_NE(stem, nullptr);
        return *stem;
    }
    uint32_t State() const { return m_random.GetGenerator().GetState(); }
    // The next draws of the sequence as the behaviours take them, without moving it.
    static float R(shRandomGenerator& g) { return static_cast<float>(g.Get()) * shRandom::s_reciprocalMax; }
    shRandomGenerator Copy() const { return shRandomGenerator(State()); }

    // Particles alive (age below 1) in the stem's enabled range.
    static int Alive(const ovParticleEmitterStem& stem)
    {
        int alive = 0;
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
            alive += stem.GetParticleArray()[i].m_age < 1.0f ? 1 : 0;
        return alive;
    }
    static std::string TextureName(const spTexture* texture)
    {
        return texture != nullptr ? std::string(texture->GetName().c_str()) : std::string("(none)");
    }

    // The behaviours' drawing sets the colour functions' shared parameters.
    ParticleColorGlobals m_savedColours;
    TestTextureArchive m_archive;
    shRandom m_random;
    std::unique_ptr<ovTextureSource> m_source;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
};

} // namespace ovTest
