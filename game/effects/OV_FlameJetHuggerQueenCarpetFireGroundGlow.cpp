/*
 * Throws flat additive squares along a line on the ground and lets them drift and fade, all from
 * one fixed ring of records. Begin clears the ring; Update moves the records and writes three new
 * ones at m_next until the duration has passed; Render works out the fade from m_elapsed and the
 * birth time. The object ends itself once the duration is over and no square is still visible.
 */
#include "game/effects/OV_FlameJetHuggerQueenCarpetFireGroundGlow.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

ovFlameJetHuggerQueenCarpetFireGroundGlow::ovFlameJetHuggerQueenCarpetFireGroundGlow()
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture("queenfireglow"), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true,
                       false);
    m_block.reset(builder.Build());
    for (Record& record : m_records)
        record = {mlVector3DZero, mlVector3DZero, c_neverBorn};
}

ovFlameJetHuggerQueenCarpetFireGroundGlow::~ovFlameJetHuggerQueenCarpetFireGroundGlow() = default;

void ovFlameJetHuggerQueenCarpetFireGroundGlow::Begin(const mlVector3D& from, const mlVector3D& to, float duration)
{
    ovScheduledObject::Begin();
    m_start = from;
    m_end = to;
    m_next = 0;
    m_elapsed = 0.0f;
    m_duration = duration;
    m_spread = 0.0f;
    // The clock restarts at zero, so a birth time left from an earlier run would give a negative
    // age and count as alive.
    for (Record& record : m_records)
        record = {mlVector3DZero, mlVector3DZero, c_neverBorn};
}

void ovFlameJetHuggerQueenCarpetFireGroundGlow::Update()
{
    const float dt = ovGame::GetStepTime();
    m_elapsed += dt;
    m_spread = mlClamp(m_elapsed / c_spreadTime, 0.0f, 1.0f);
    bool alive = false;
    for (Record& record : m_records)
    {
        record.m_position += record.m_velocity * dt;
        alive = alive || IsAlive(record);
    }
    if (!(m_elapsed < m_duration))
    {
        if (!alive)
            End();
        return;
    }
    for (int i = 0; i < c_recordsPerStep; ++i)
    {
        Record& record = m_records[m_next];
        // The oldest slot is overwritten whether or not it has faded. Fifty records at three a
        // step last about 16.7 steps, which at 1/30 s a step is just the record life.
        m_next = (m_next + 1) % c_recordCount;
        // At 0.25 s the spread is 0.5, so a draw of 0.5 puts the square a quarter of the way
        // along.
        const float along = m_spread * ovBehaviourDraw();
        record.m_position = m_start + (m_end - m_start) * along;
        const float x = -2.3f + 4.6f * ovBehaviourDraw();
        const float y = -2.3f + 4.6f * ovBehaviourDraw();
        record.m_velocity = mlVector3D(x, y, 0.0f);
        record.m_birth = m_elapsed;
    }
}

void ovFlameJetHuggerQueenCarpetFireGroundGlow::Render()
{
    const mlVector3D lift(0.0f, 0.0f, 0.01f);
    const mlVector3D a(1.0f, 0.0f, 0.0f);
    const mlVector3D b(0.0f, 1.0f, 0.0f);
    ovPrimitiveDevicePS2_QuadStream stream(m_block.get(), false);
    for (const Record& record : m_records)
    {
        const float age = m_elapsed - record.m_birth;
        if (!(age < c_recordLife))
            continue;
        // The age test above keeps the fraction positive. Alpha starts at 255, and at half the
        // life 127.5 truncates to 127.
        const uint32_t alpha = static_cast<uint32_t>(static_cast<int32_t>(255.0f * (1.0f - age / c_recordLife)));
        const uint32_t packed = (alpha & 0xFFu) << 24 | c_rgb;
        stream.AddNativeColor(record.m_position + lift, a, b, ovPrimitiveDevicePS2_QuadStream::s_defaultUVArray,
                              ovNativeColour(packed), packed);
    }
}
