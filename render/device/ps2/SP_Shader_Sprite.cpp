/*
 * Moves particles along a closed-form path and draws each as a screen-aligned sprite. The physics
 * program turns a record of size, phase, velocity and start position into size, colour and current
 * position, and the sprite program then projects that record to two opposite corners. Both work on
 * the same three-quadword records, so physics has to run first. The sprite program builds a second
 * batch behind its input and sends that batch itself.
 */
#include "render/device/ps2/SP_Shader_Sprite.h"

#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_MicrocodePrograms.h"
#include "render/device/ps2/SP_PS2Transform.h"

#include "platform/hw/vu/VU_Math.h"
#include "platform/hw/vu/VU_Unit.h"

#include <cmath>

namespace
{
constexpr float c_startSizeCorrection = 0.15625f;
} // namespace

float g_spriteSizeCorrection = c_startSizeCorrection;
// The starting scale cancels the correction: 0.15625 × 6.4 = 1.
spSpriteContext g_spriteContext{1.0f / c_startSizeCorrection};
spShader_ParticlePhysics_ContextSource g_particlePhysicsContext;
spShaderContextSource<spSpriteContext> g_spriteShaderSource("spSpriteContext", &g_spriteContext);
spShaderContextSource<spShader_ParticlePhysics_ContextSource>
    g_particlePhysicsSource("spShader_ParticlePhysics_ContextSource", &g_particlePhysicsContext);

namespace
{

constexpr float c_magic = 12582912.0f; // 1.5 × 2^23
constexpr uint32_t c_eop = 0x8000u;
constexpr uint32_t c_nloopMask = 0x7FFFu;

float Limit(float v, float low, float high)
{
    return v < low ? low : v > high ? high : v;
}

} // namespace

spShader_TransformSprite::spShader_TransformSprite()
{
    SetName("TransformSprite");
    m_contextSize = c_contextSize;
    AddContextSource(&g_spriteShaderSource);
    AddContextSource(&g_transformStateSource_modelToCamera);
    AddContextSource(&g_transformStateSource_cameraToDevice);
}

void spShader_TransformSprite::SetSpriteContext(const spSpriteContext& context)
{
    g_spriteContext.m_scale = context.m_scale;
    g_spriteShaderSource.MarkChanged();
}

void spShader_TransformSprite::LoadContext()
{
    auto* out = reinterpret_cast<float*>(
        spPS2Internal_SetupContextTransferPacket(48, static_cast<uint32_t>(m_contextAddress)));
    const float c = g_spriteSizeCorrection;
    const float scale = g_spriteContext.m_scale;
    // Half extents for a sprite of size 1 before the perspective division. The VU program limits
    // half extents to 0 and above, so the negated y gives a visible height when
    // cameraToDevice[1].y is negative and the other factors are positive.
    out[0] = c * g_cameraToDevice[0].x * scale;
    out[1] = -(c * g_cameraToDevice[1].y * scale);
    out[4] = 0.0f;
    out[5] = 0.0f;
    out[6] = 1.0f;
    out[7] = 0.0f;
    out[8] = 1.0f;
    out[9] = 1.0f;
    out[10] = 1.0f;
    out[11] = 0.0f;
}

spShader_ParticlePhysics::spShader_ParticlePhysics()
{
    SetName("ParticlePhysics");
    m_contextSize = c_contextSize;
    AddContextSource(&g_particlePhysicsSource);
}

void spShader_ParticlePhysics::SetContext(const spShader_ParticlePhysics_ContextSource& context)
{
    g_particlePhysicsContext = context;
    g_particlePhysicsSource.MarkChanged();
}

void spShader_ParticlePhysics::LoadContext()
{
    const spShader_ParticlePhysics_ContextSource& s = g_particlePhysicsContext;
    auto* out = reinterpret_cast<float*>(
        spPS2Internal_SetupContextTransferPacket(64, static_cast<uint32_t>(m_contextAddress)));
    for (int i = 0; i < 4; ++i)
    {
        out[i] = 128.0f;
        out[4 + i] = s.m_acceleration[i];
    }
    out[8] = s.m_phaseStep;
    out[9] = c_magic;
    out[10] = vuMath::Div(-8388608.0f, s.m_tau * 0.69314718f);
    out[11] = 1065353216.0f;
    out[12] = s.m_tau;
    // The reciprocal is sent along so that the VU does no division per particle.
    out[13] = vuMath::Div(1.0f, s.m_tau);
    out[14] = s.m_sizeFactor;
}

float spParticlePhaseStep(float phase, float step)
{
    const float sum = vuMath::Add(phase, step);
    // The VU's add truncates: sum + 1.5 × 2^23 keeps only the whole part, which the subtraction returns.
    const float whole = std::trunc(sum);
    // Floats between 2^23 and 2^24 have a spacing of 1, so adding and subtracting the constant
    // returns the whole part exactly while it stays within about 2^22 either way. A phase of 0.75
    // with step 0.5 gives 1.25 and wraps to 0.25; a negative sum such as -0.25 stays negative.
    const float rounded = vuMath::Sub(vuMath::Add(whole, c_magic), c_magic);
    return vuMath::Sub(sum, rounded);
}

void spShaderAssembly_ParticlePhysics(vuUnit& vu, uint32_t)
{
    using namespace vuMath;
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    const vuVector a = vu.Load(context + 1);
    const float step = vu.Float(context + 2, 0);
    const float tau = vu.Float(context + 3, 0);
    const float inverseTau = vu.Float(context + 3, 1);
    const float sizeFactor = vu.Float(context + 3, 2);
    // Acceleration times τ is the velocity the particle approaches as the exponential dies away.
    const vuVector terminal = Mul(a, tau);
    for (uint32_t v = 0; v < n; ++v)
    {
        const uint32_t record = first + 3 * v;
        const float size = vu.Float(record, 0);
        const float phase = spParticlePhaseStep(vu.Float(record, 1), step);
        // EEXP computes e to the minus x, so this is 1 at phase 0 and falls from there.
        const float e = Eexp(Mul(phase, inverseTau));
        // Starting velocity and position are read here because both slots are overwritten below.
        // The records must be loaded afresh for each run; a second run would take the colour for a
        // velocity.
        const vuVector u = vu.Load(record + 1);
        const vuVector p0 = vu.Load(record + 2);
        // p0 + τ((u - aτ)(1 - e) + a·phase)
        const vuVector path = Add(Mul(Sub(u, terminal), Sub(1.0f, e)), Mul(a, phase));
        // At phase 0 the bracket is 0 and the particle sits at p0. The path is evaluated directly
        // from the phase, so no error builds up from frame to frame.
        vuVector p = Add(p0, Mul(path, tau));
        // The w of the acceleration and velocity quadwords must not leak into the position.
        p.w = p0.w;
        vu.Store(record + 2, p);
        // The size shrinks in a straight line to 0 at phase 1: size 2 at phase 0.25 gives 1.5.
        const float s = Mul(size, Sub(1.0f, phase));
        vu.Word(record + 1, 0) = static_cast<uint32_t>(Ftoi0(128.0f));
        // Green follows s and blue its square, so a shrinking particle drifts to red: s = 0.5
        // gives 128, 64, 32.
        vu.Word(record + 1, 1) = static_cast<uint32_t>(Ftoi0(Mul(128.0f, s)));
        vu.Word(record + 1, 2) = static_cast<uint32_t>(Ftoi0(Mul(128.0f, Mul(s, s))));
        vu.Word(record + 1, 3) = static_cast<uint32_t>(Ftoi0(128.0f));
        // The size factor comes in after the colours, so it changes the drawn size without
        // shifting the tint. TransformSprite reads its size from this word.
        vu.SetFloat(record, 0, Mul(s, sizeFactor));
    }
}

void spShaderAssembly_TransformSprite(vuUnit& vu, uint32_t)
{
    using namespace vuMath;
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    const vuVector* m = &vu.Regs().vf[spVU1::c_modelToScreenRegister];
    const float extentX = vu.Float(context, 0);
    const float extentY = vu.Float(context, 1);
    const uint32_t header = first + 3 * n;
    // Input header, 3n input quadwords, output header and 6n output quadwords must fit, which is
    // 9n + 2 in total, or 92 for ten sprites. A batch that does not fit is dropped whole, before
    // anything is written.
    if (header + 6 * n >= first - 1 + spVU1::c_batchBufferQuadwords)
        return; // the two output vertices per sprite would leave the batch buffer
    const uint32_t headerX = vu.Word(first - 1, 0);
    for (uint32_t v = 0; v < n; ++v)
    {
        const uint32_t record = first + 3 * v;
        vuVector centre = vu.Load(record + 2);
        // The translation row must count fully, whatever the record holds in w.
        centre.w = 1.0f;
        vuVector c = Transform(centre, m);
        // A centre behind the camera would otherwise get a negative Q, which flips the signs of
        // its screen position.
        if (c.w < 0.0f)
            c.w = 0.0f;
        // Saturating division: a centre on the camera plane gives the largest Q, never an infinity.
        const float q = Div(1.0f, c.w);
        const float x =
            Limit(Mul(c.x, q), spShader_TransformSprite::c_screenMin, spShader_TransformSprite::c_screenMax);
        const float y =
            Limit(Mul(c.y, q), spShader_TransformSprite::c_screenMin, spShader_TransformSprite::c_screenMax);
        float z = Mul(c.z, q);
        // Depth is limited at the top only, unlike x and y.
        z = z > spShader_TransformSprite::c_depthMax ? spShader_TransformSprite::c_depthMax : z;
        const float size = vu.Float(record, 0);
        // Size falls with distance: extent 1, size 2 and w = 4 give 0.5. The upper limit catches
        // the very large Q of centres near the camera plane.
        const float hx = Limit(Mul(Mul(extentX, size), q), 0.0f, spShader_TransformSprite::c_halfExtentMax);
        const float hy = Limit(Mul(Mul(extentY, size), q), 0.0f, spShader_TransformSprite::c_halfExtentMax);
        const vuVector colour = vu.Load(record + 1);
        for (uint32_t corner = 0; corner < 2; ++corner)
        {
            // Output vertices are three quadwords each behind the header: sprite 1, corner 1
            // starts at header + 10. The input records stay as they were.
            const uint32_t out = header + 1 + 3 * (2 * v + corner);
            const float st = corner == 0 ? 0.0f : 1.0f;
            const float sign = corner == 0 ? -1.0f : 1.0f;
            vu.Store(out, {st, st, 1.0f, 0.0f});
            vu.Store(out + 1, colour);
            // Fixed point with four fraction bits: 100.5 is stored as 1608.
            vu.Word(out + 2, 0) = static_cast<uint32_t>(Ftoi4(Add(x, Mul(sign, hx))));
            vu.Word(out + 2, 1) = static_cast<uint32_t>(Ftoi4(Add(y, Mul(sign, hy))));
            vu.Word(out + 2, 2) = static_cast<uint32_t>(Ftoi4(z));
            vu.Word(out + 2, 3) = 0;
        }
    }
    // Keeps the upper bits of the input batch's tag, replaces the loop count by two vertices per
    // sprite and sets the end-of-packet bit. Ten sprites give 0x8014 in the low half.
    vu.Word(header, 0) = (headerX & ~c_nloopMask) | ((2 * n) & c_nloopMask) | c_eop;
    for (int f = 1; f < 4; ++f)
        vu.Word(header, f) = vu.Word(spVU1::c_batchTemplate, f);
    // Comes last because the kick hands over the packet starting at this header, so tag and
    // vertices must be complete.
    vu.XgKick(header);
}
