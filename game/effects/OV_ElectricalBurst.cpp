/*
 * Keeps a fixed set of sparks, each with a position and an age, and draws them as additive sprites
 * turned in the camera plane. Begin scatters them, Update ages them and moves the expired ones,
 * and Render derives colour and angle from the ages and the shared elapsed time. Begin and Update
 * need the random generator to exist, as its pointer is used unchecked.
 */
#include "game/effects/OV_ElectricalBurst.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_Material.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <cmath>

namespace
{

// The range holds per axis, so offsets fill a cube and a corner lies about 1.73 times the range
// away. Separate statements keep the draws in the order z, y, x.
mlVector3D RandomOffset(float range)
{
    shRandom* random = shRandom::GetInstance();
    const float z = random->GetFloat(-range, range);
    const float y = random->GetFloat(-range, range);
    const float x = random->GetFloat(-range, range);
    return mlVector3D(x, y, z);
}

} // namespace

ovElectricalBurst::ovElectricalBurst()
{
    spTexture* texture = nullptr;
    if (ovTextureSource* source = ovTextureSource::GetInstance())
        texture = source->GetTexture("ElectricitySpinner");
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                       static_cast<spTextureBlendMode>(0), true, false);
    m_stateBlock = builder.Build();
}

ovElectricalBurst::~ovElectricalBurst()
{
    delete m_stateBlock;
}

ovScheduledObject* ovElectricalBurst::CreationMethod()
{
    return new ovElectricalBurst;
}

void ovElectricalBurst::Begin(const mlVector3D& centre)
{
    ovScheduledObject::Begin();
    shRandom* random = shRandom::GetInstance();
    for (int i = 0; i < c_sparkCount; ++i)
    {
        m_positions[i] = centre + RandomOffset(1.0f);
        // Random starting ages spread the jumps out; equal ages would make the sparks jump
        // together.
        m_ages[i] = random->GetFloat(0.0f, 1.0f);
    }
    m_elapsed = 0.0f;
    m_centre = centre;
}

void ovElectricalBurst::Update()
{
    const float dt = ovGame::GetStepTime();
    m_elapsed += dt;
    if (m_elapsed > 1.0f)
        End();
    for (int i = 0; i < c_sparkCount; ++i)
    {
        // Age is a fraction of the spark's life, so a step of 0.025 s adds 0.1.
        m_ages[i] += dt / c_sparkLife;
        if (m_ages[i] > 1.0f)
        {
            m_positions[i] = m_centre + RandomOffset(0.5f);
            m_ages[i] = 0.0f;
        }
    }
}

uint32_t ovElectricalBurst::SparkColour(int index) const
{
    const float fade = 1.0f - m_elapsed * m_elapsed;
    const float age = m_ages[index];
    // With elapsed and age both 0.5 this is 255 * 0.75 * 0.75, cut to 143. The fade turns negative
    // past one second, and converting a negative float straight to unsigned is undefined, hence
    // the signed step.
    const auto alpha =
        static_cast<uint32_t>(static_cast<int32_t>(255.0f * fade * (1.0f - age * age))) & 0xFFu;
    return alpha << 24 | 0x00FFFFFFu;
}

float ovElectricalBurst::SparkAngle(int index) const
{
    const auto step = static_cast<int32_t>(m_elapsed / c_stepTime);
    // Each time step turns a spark by -3/5 of a turn, the same as 2/5 forward, so the angles
    // repeat after five steps. Spark 1 at 0.1 s is in step 1: -1.2 less its floor of -2 leaves 0.8
    // of a turn.
    const float a = -3.0f * static_cast<float>(index + step) / 5.0f;
    return c_mlTwoPi * (a - std::floor(a));
}

void ovElectricalBurst::Render()
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlVector3D& left = info->GetCameraLeft();
    const mlVector3D& up = info->GetCameraUp();
    {
        // The inner scope destroys the stream before depth writing is reset below, so anything its
        // destructor draws still comes under the block's state.
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(m_stateBlock, 1.0f, 0.0f);
        for (int i = 0; i < c_sparkCount; ++i)
        {
            const float angle = SparkAngle(i);
            // Two axes a quarter turn apart in the camera plane keep the sprite facing the viewer
            // at any angle.
            const mlVector3D a = utRotatedVectorOnBasisAxes(angle, left, up);
            const mlVector3D b = utRotatedVectorOnBasisAxes(angle + c_mlHalfPi, left, up);
            stream.Add(m_positions[i], a, b, c_sparkSize, SparkColour(i));
        }
    }
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}
