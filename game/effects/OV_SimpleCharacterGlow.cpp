/*
 * Draws additive sprites over the parts of a character. Begin, shared by both classes, collects
 * the parts under a node and marks the glow as started; Render walks that list and draws nothing
 * until then. The simple glow computes its fade from its age and ends itself, while the
 * energy-suck glow refreshes the part transforms in Update and takes intensity, scale and colour
 * from its owner. Both size a sprite from the part's bounding sphere and reset the depth-write
 * option after drawing.
 */
#include "game/effects/OV_SimpleCharacterGlow.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/materials/OV_TextureSource.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <cmath>

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovSimpleCharacterGlow, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("smallglow"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)

namespace
{

// The frames of the spinner's turn: 15 a second.
constexpr float c_spinFrameTime = 0.06666667f;

// The centre of the part's own bounding sphere through the entry's transform.
mlVector3D PartCentre(const ovBodyPartSet::Entry& entry)
{
    return entry.m_transform.TransformPoint(entry.m_node->GetBoundingVolume().GetSphereCentre());
}

void ResetDepthWrite()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

} // namespace

void ovSimpleCharacterGlow::Begin(spSceneNode& node, const mlTransform& transform)
{
    ovScheduledObject::Begin();
    ovBodyPartSet parts;
    parts.Add(node, mlTransformIdentity);
    parts.SetRootNode(&node);
    m_bodyParts = parts;
    m_age = 0.0f;
    m_glowTransform = transform;
    m_node = &node;
    m_colour = spColor(0.5f, 0.5f, 1.0f, 1.0f);
    m_started = true;
}

void ovSimpleCharacterGlow::Update()
{
    m_age += ovGame::GetStepTime();
    if (m_age > c_duration)
    {
        End();
        return;
    }
    // The squared fall drops quickly at first: at 0.375 s f is 0.5, so blue is 0.25 and red and
    // green 0.125. Alpha stays 1; the glow vanishes because the colour added to the picture goes
    // to black.
    const float f = 1.0f - m_age / c_duration;
    m_colour = spColor(0.5f * f * f, 0.5f * f * f, f * f, 1.0f);
}

uint32_t ovSimpleCharacterGlow::PackedColour() const
{
    // Channels have to stay within 0 to 1, because the mask keeps the low eight bits and does not
    // clamp. The starting colour packs to 0xFF7F7FFF, as 127.5 is truncated to 127.
    const auto byte = [](float value) { return static_cast<uint32_t>(static_cast<int32_t>(255.0f * value)) & 0xFFu; };
    return byte(m_colour.a) << 24 | byte(m_colour.r) << 16 | byte(m_colour.g) << 8 | byte(m_colour.b);
}

void ovSimpleCharacterGlow::Render()
{
    if (!m_started)
        return;
    const uint32_t colour = PackedColour();
    const uint32_t native = ovNativeColour(colour);
    const mlVector3D offset = ovRenderingInfo::GetInstance()->GetCameraDirection() * -0.2f;
    {
        // The inner scope destroys the sprite stream before the depth-write option is reset below.
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld sprites(s_stateBlock, 1.0f, 0.0f);
        for (int i = 0; i < m_bodyParts.GetCount(); ++i)
        {
            const ovBodyPartSet::Entry& entry = m_bodyParts.GetEntry(i);
            const float size = entry.m_node->GetBoundingVolume().GetSphereRadius() * 3.0f *
                               m_glowTransform.GetScale() * entry.m_transform.GetScale();
            const mlVector3D centre = PartCentre(entry) + offset;
            sprites.AddNativeColor(centre, size, native, colour);
            // A second, smaller sprite on the same centre adds to the first and brightens the
            // middle.
            sprites.AddNativeColor(centre, 0.7f * size, native, colour);
        }
    }
    ResetDepthWrite();
}

ovEnergySuckCharacterGlow::ovEnergySuckCharacterGlow()
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    spTexture* texture = source != nullptr ? source->GetTexture(kswString("ElectricitySpinner")) : nullptr;
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    // Each glow owns the block it builds here and deletes it in its destructor, unlike the simple
    // glow, whose block is shared by the class.
    m_block = builder.Build();
}

ovEnergySuckCharacterGlow::~ovEnergySuckCharacterGlow()
{
    delete m_block;
}

ovScheduledObject* ovEnergySuckCharacterGlow::CreationMethod()
{
    return new ovEnergySuckCharacterGlow;
}

void ovEnergySuckCharacterGlow::Update()
{
    m_age += ovGame::GetStepTime();
    // The parts move with the animation, so their transforms are worked out again from the root at
    // every update.
    if (spSceneNode* root = m_bodyParts.GetRootNode())
        m_bodyParts.UpdateTransforms(*root, mlTransformIdentity, 0);
    if (m_node != nullptr)
    {
        // Outside a scene there is nothing to build the transform against, and the glow keeps its
        // last one.
        if (const spSceneNode* scene = m_node->GetScene())
            spSceneUtil::BuildTransform(m_glowTransform, m_node, scene);
    }
}

float ovEnergySuckCharacterGlow::SizeFactor() const
{
    // The size jumps rather than growing from nothing: exactly at the minimum intensity the factor
    // is already 4.03125.
    return m_intensity < c_minimumIntensity ? 0.0f : 4.0f + 8.0f * m_intensity;
}

uint32_t ovEnergySuckCharacterGlow::PartColour(int index, int count) const
{
    // The share stays below 1, so even the last part is not fully opaque: four parts get alpha 0,
    // 127, 180 and 220. A count of 0 gives 0 instead of dividing by it.
    const float share = count > 0 ? static_cast<float>(index) / static_cast<float>(count) : 0.0f;
    const auto alpha = static_cast<uint32_t>(static_cast<int32_t>(255.0f * std::sqrt(share))) & 0xFFu;
    return alpha << 24 | (m_packedColour & 0x00FFFFFFu);
}

float ovEnergySuckCharacterGlow::PartAngle(int index) const
{
    const int frame = static_cast<int>(m_age / c_spinFrameTime);
    // Each frame, and each further part, turns the sprite back by three fifths of a circle, so the
    // pattern repeats after five. For index + frame = 1 the turn is -0.6; subtracting its floor of
    // -1 leaves 0.4, or 144 degrees.
    const float turn = -3.0f * static_cast<float>(index + frame) / 5.0f;
    return c_mlTwoPi * (turn - std::floor(turn));
}

void ovEnergySuckCharacterGlow::Render()
{
    if (!m_started || m_intensity < c_minimumIntensity)
        return;
    const float factor = SizeFactor();
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlVector3D right = info->GetCameraLeft() * -1.0f;
    const mlVector3D& up = info->GetCameraUp();
    {
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld sprites(m_block, 1.0f, 0.0f);
        const int count = m_bodyParts.GetCount();
        for (int i = 0; i < count; ++i)
        {
            const ovBodyPartSet::Entry& entry = m_bodyParts.GetEntry(i);
            const mlVector3D position = m_glowTransform.TransformPoint(PartCentre(entry));
            const float size = entry.m_node->GetBoundingVolume().GetSphereRadius() * factor * m_radiusScale *
                               m_glowTransform.GetScale() * entry.m_transform.GetScale();
            const float angle = PartAngle(i);
            // The two axes are a quarter turn apart in the camera's plane, which keeps the sprite
            // square and facing the viewer while it spins.
            const mlVector3D a = utRotatedVectorOnBasisAxes(angle, right, up);
            const mlVector3D b = utRotatedVectorOnBasisAxes(angle + 0.5f * c_mlPi, right, up);
            sprites.Add(position, a, b, size, PartColour(i, count));
        }
    }
    ResetDepthWrite();
}
