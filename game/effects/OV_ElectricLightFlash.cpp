/*
 * Draws a short flash in two phases chosen by a step counter: a tinted rectangle over the screen,
 * then random lightning arms with a glow. Begin and Update store the shared generator's state as a
 * seed, and Render replays from it with a local generator, so the arms take no draws from the
 * shared one. DrawArm calls itself for forks and hands on the same generator by reference, which
 * makes the whole pattern follow from the seed.
 */
#include "game/effects/OV_ElectricLightFlash.h"

#include "game/effects/OV_PrimitiveScreenSpaceRibbon.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SimplePrimitives.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

namespace
{

constexpr uint32_t c_armColour = 0x7FFFFFFFu;
// One chance in fifteen at each of an arm's five inner points, so about a third of a fork per arm.
// That average is what makes the recursion die out, as it has no depth limit.
constexpr float c_forkChance = 0.0666667f;
// Applied again at each level: an arm of width 0.5 has forks of 0.2, and theirs are 0.08.
constexpr float c_forkWidth = 0.4f;

std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> OverlayBlock(const char* texture)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture(texture), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, false,
                       false);
    return std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock>(builder.Build());
}

float Draw(shRandomGenerator& generator)
{
    // Scales the generator's integer to a fraction.
    return static_cast<float>(generator.Get()) * shRandom::s_reciprocalMax;
}

} // namespace

ovElectricLightFlash::ovElectricLightFlash()
    : m_armBlock(OverlayBlock("energeticlight")), m_glowBlock(OverlayBlock("lensflare"))
{
}

ovElectricLightFlash::~ovElectricLightFlash() = default;

void ovElectricLightFlash::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_stepCounter = 0;
    m_stepCount = c_stepCount;
    if (shRandom* random = shRandom::GetInstance())
    {
        // The result is dropped; the call is made to move the shared generator on, so that the
        // state read next differs from the last seed.
        random->GetFloat(0.0f, 1.0f);
        m_seed = random->GetGenerator().GetState();
    }
}

void ovElectricLightFlash::Update()
{
    if (shRandom* random = shRandom::GetInstance())
    {
        random->GetFloat(0.0f, 1.0f);
        m_seed = random->GetGenerator().GetState();
    }
    ++m_stepCounter;
    if (m_stepCounter >= m_stepCount)
        End();
}

void ovElectricLightFlash::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    if (m_stepCounter < c_flashSteps)
    {
        ovRenderStateManager::ApplyBaseState();
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AddAlpha);
        const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
        spScreenVertex topLeft;
        topLeft.colour = c_flashColour;
        spScreenVertex bottomRight = topLeft;
        bottomRight.x = static_cast<float>(mode.m_width);
        bottomRight.y = static_cast<float>(mode.m_height);
        spImmediate::RenderRect(topLeft, bottomRight);
        return;
    }
    // The same seed between two updates: the arms keep their shape.
    shRandomGenerator generator(m_seed);
    for (int i = 0; i < c_armCount; ++i)
    {
        // Separate statements fix the order of the draws, which C++ would leave open between two
        // arguments of one call. The first draw becomes y and the second x; a draw of 0.75 maps to
        // 0.5.
        const float a = Draw(generator);
        const float b = Draw(generator);
        mlVector2D direction(-1.0f + 2.0f * b, -1.0f + 2.0f * a);
        direction.Normalise();
        DrawArm(m_position, direction, 0.5f, generator);
    }
    if (m_glowBlock != nullptr)
        m_glowBlock->Apply();
    // Two sprites of one tint overlap, with alpha 63 and 51, so the additive blend is brightest in
    // the middle.
    ovSimplePrimitives::DrawLargeSprite(m_position, 10.0f, 0x3F19B299u);
    ovSimplePrimitives::DrawLargeSprite(m_position, 3.0f, 0x3319B299u);
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
}

void ovElectricLightFlash::DrawArm(const mlVector3D& start, const mlVector2D& direction, float width,
                                   shRandomGenerator& generator)
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlVector3D& left = info->GetCameraLeft();
    const mlVector3D& up = info->GetCameraUp();
    ovPrimitiveScreenSpaceRibbon<32> ribbon(m_armBlock.get(), width);
    const mlVector2D first = direction;
    mlVector2D d = direction;
    // From 0.25 to 1.25, the same span as the later segments: those measure 1.25 along the arm's
    // first direction, 0.75 at right angles to it and 0.25 straight back.
    float length = 0.25f + Draw(generator);
    mlVector3D p = start;
    ribbon.Add(p, c_armColour, 0.0f);
    for (int k = 1; k < c_armPoints; ++k)
    {
        const float t = static_cast<float>(k) / static_cast<float>(c_armPoints - 1);
        p += left * (length * d.x) + up * (length * d.y);
        ribbon.Add(p, c_armColour, t);
        // The last point needs no turn or fork; stopping here also saves their draws.
        if (k == c_armPoints - 1)
            break;
        // A fork leaves along the direction before this arm's next turn and takes its draws from
        // the same sequence, so it changes every later bend, yet repeatably for one seed.
        if (Draw(generator) < c_forkChance)
            DrawArm(p, d, c_forkWidth * width, generator);
        // Sharper bends near the arm's start than near its end.
        const float low = 0.7853982f - 0.6283185f * t;
        // The turn is drawn between the two limits: about 39 to 90 degrees at the first bend (t =
        // 1/6) and 15 to 54 at the last (t = 5/6).
        const float high = 1.7278761f - 0.9424778f * t;
        float angle = low + Draw(generator) * (high - low);
        if (Draw(generator) < 0.5f)
            angle = -angle;
        float sine = 0.0f;
        float cosine = 0.0f;
        mlSinCosFast(mlAngleNormalise(angle), sine, cosine);
        // Rotates the direction by the angle. Both components are read before the assignment, and
        // the length stays 1, which the segment length below relies on.
        d = mlVector2D(d.x * cosine + d.y * sine, d.y * cosine - d.x * sine);
        // Segments shorten as the arm bends away from where it started.
        length = 0.25f + (0.5f + 0.5f * (d * first));
    }
    ribbon.Render();
}
