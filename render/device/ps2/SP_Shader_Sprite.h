#pragma once
// Sprites and particles on VU1. The sprite shader replaces the transform: each input vertex (slot 0 x
// the size, slot 1 the colour, slot 2 the centre) becomes a screen-aligned GS sprite of two vertices.
// The particle shader moves each particle along its path with drag before the sprite shader draws it.

#include "render/device/ps2/SP_Shader.h"

#include <cstdint>

class vuUnit;

struct spSpriteContext
{
    float m_scale = 1.0f;
};

struct spShader_ParticlePhysics_ContextSource
{
    float m_phaseStep = 0.0f; // word 0
    float m_tau = 1.0f;       // word 1: drag time constant
    float m_unused[2] = {};
    float m_acceleration[4] = {}; // words 4 to 7
    float m_sizeFactor = 1.0f;    // word 8
};

// Scales the sprite size to the screen (0.15625 at start).
extern float g_spriteSizeCorrection;
// The sprite scale starts at 1 / the start correction, so that a sprite's half extent is its size as
// projected until the game sets a scale of its own.
extern spSpriteContext g_spriteContext;
extern spShader_ParticlePhysics_ContextSource g_particlePhysicsContext;
extern spShaderContextSource<spSpriteContext> g_spriteShaderSource;
extern spShaderContextSource<spShader_ParticlePhysics_ContextSource> g_particlePhysicsSource;

class spShader_TransformSprite : public spShader
{
public:
    static constexpr int32_t c_contextSize = 4;
    // Screen limits of the sprite program.
    static constexpr float c_screenMin = 1000.0f;
    static constexpr float c_screenMax = 3000.0f;
    static constexpr float c_depthMax = 16000000.0f;
    static constexpr float c_halfExtentMax = 128.0f;

    spShader_TransformSprite();
    static void SetSpriteContext(const spSpriteContext& context);
    void LoadContext() override;
    const char* GetClassName() const override { return "spShader_TransformSprite"; }
};

class spShader_ParticlePhysics : public spShader
{
public:
    static constexpr int32_t c_contextSize = 4;

    spShader_ParticlePhysics();
    static void SetContext(const spShader_ParticlePhysics_ContextSource& context);
    void LoadContext() override;
    const char* GetClassName() const override { return "spShader_ParticlePhysics"; }
};

// The fractional part of phase + step as the VU computes it (adding and subtracting 1.5 × 2^23 with
// truncating arithmetic).
float spParticlePhaseStep(float phase, float step);

void spShaderAssembly_TransformSprite(vuUnit& vu, uint32_t entry);
void spShaderAssembly_ParticlePhysics(vuUnit& vu, uint32_t entry);
