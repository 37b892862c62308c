#include "game/effects/OV_Sprite.h"

#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/particles/OV_EffectsManager.h"

#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"

#include "support/ML_Matrix.h"

#include <algorithm>

ovSpriteArchive* ovSpriteArchive::s_instance = nullptr;

namespace
{

// The low eight bits of the channel times 255, truncated toward zero.
uint32_t ChannelByte(float channel)
{
    const float scaled = std::clamp(channel * 255.0f, -1.0e9f, 1.0e9f);
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

// Alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
uint32_t PackColor(const spColor& colour)
{
    return ChannelByte(colour.a) << 24 | ChannelByte(colour.r) << 16 | ChannelByte(colour.g) << 8 |
           ChannelByte(colour.b);
}

// Takes the sprite off the update set, hides it and unbinds it from its behaviour.
void Unbind(ovSprite& sprite)
{
    spxEffectManager::RemoveFromUpdateList(&sprite);
    sprite.SetDisabled(true);
}

} // namespace

// ovSprite

ovSprite::ovSprite() = default;

ovSprite::~ovSprite()
{
    // Unbound here without giving the sprite back: the archive's release would delete a sprite that is
    // not of its pool, and this one is already being destroyed.
    if (m_behaviour != nullptr && m_behaviour->m_sprite == this)
    {
        m_behaviour->m_sprite = nullptr;
        Unbind(*this);
        if (ovSpriteArchive* archive = ovSpriteArchive::GetInstance())
        {
            const int32_t index = archive->IndexOf(this);
            if (index >= 0)
                archive->ReleaseSprite(this);
        }
    }
    m_behaviour = nullptr;
}

void ovSprite::Update()
{
    // Only a sprite whose behaviour ended during the same walk of the update set gets here without one.
    if (m_behaviour != nullptr)
        m_behaviour->Update();
}

void ovSprite::Render(const mlMatrix3x4& camera)
{
    if (m_behaviour == nullptr)
    {
        spxSprite::Render(camera);
        return;
    }
    // The hooks may end the behaviour: keep it for the post hook.
    ovSpriteBehaviour* behaviour = m_behaviour;
    behaviour->PreRender(camera);
    if (m_type == ovSpriteType_Standard)
        spxSprite::Render(camera);
    else if (m_type == ovSpriteType_MirroredQuarters)
        RenderMirroredQuarters(camera);
    behaviour->PostRender(camera);
}

void ovSprite::RenderMirroredQuarters(const mlMatrix3x4& camera)
{
    const mlVector3D& p = m_position;
    const mlVector3D a = camera[1] * m_radius;
    const mlVector3D b = camera[2] * m_radius;
    const uint32_t colour = PackColor(m_colour);
    // Texture (1, 1) at the centre, (0, 0) at the four corners; the second strip is the first mirrored
    // across the A axis.
    const spPrimitiveVertex first[6] = {
        ovPrimitiveVertex(p - a - b, colour, 0.0f, 0.0f), ovPrimitiveVertex(p - a, colour, 0.0f, 1.0f),
        ovPrimitiveVertex(p - b, colour, 1.0f, 0.0f),     ovPrimitiveVertex(p, colour, 1.0f, 1.0f),
        ovPrimitiveVertex(p + a - b, colour, 0.0f, 0.0f), ovPrimitiveVertex(p + a, colour, 0.0f, 1.0f),
    };
    const spPrimitiveVertex second[6] = {
        ovPrimitiveVertex(p - a + b, colour, 0.0f, 0.0f), ovPrimitiveVertex(p - a, colour, 0.0f, 1.0f),
        ovPrimitiveVertex(p + b, colour, 1.0f, 0.0f),     ovPrimitiveVertex(p, colour, 1.0f, 1.0f),
        ovPrimitiveVertex(p + a + b, colour, 0.0f, 0.0f), ovPrimitiveVertex(p + a, colour, 0.0f, 1.0f),
    };
    ovPrimitiveRenderer renderer;
    renderer(spRenderPrimitive_TriangleStrip, first, 6);
    renderer(spRenderPrimitive_TriangleStrip, second, 6);
}

// ovSpriteArchive

ovSpriteArchive::ovSpriteArchive(int32_t count)
    : m_count(std::max(count, 0)), m_sprites(new ovSprite[static_cast<size_t>(m_count)]),
      m_used(new uint8_t[static_cast<size_t>(m_count)]())
{
    s_instance = this;
}

ovSpriteArchive::~ovSpriteArchive()
{
    // The sprites go while the instance and the flags still stand: a bound sprite releases itself.
    delete[] m_sprites;
    m_sprites = nullptr;
    delete[] m_used;
    m_used = nullptr;
    m_count = 0;
    if (s_instance == this)
        s_instance = nullptr;
}

ovSprite* ovSpriteArchive::CaptureSprite()
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_used[i] == 0)
        {
            m_used[i] = 1;
            return &m_sprites[i];
        }
    return nullptr;
}

int32_t ovSpriteArchive::IndexOf(const ovSprite* sprite) const
{
    for (int32_t i = 0; i < m_count; ++i)
        if (&m_sprites[i] == sprite)
            return i;
    return -1;
}

void ovSpriteArchive::ReleaseSprite(ovSprite* sprite)
{
    if (sprite == nullptr)
        return;
    const int32_t index = IndexOf(sprite);
    if (index >= 0)
        m_used[index] = 0;
    if (spxEffectGroup* group = sprite->GetGroup())
        group->RemoveEffect(sprite);
    if (index < 0)
        delete sprite;
}

// ovSpriteBehaviour

ovSpriteBehaviour::~ovSpriteBehaviour()
{
    End();
}

void ovSpriteBehaviour::Begin(ovSprite& sprite)
{
    if (m_sprite != nullptr)
        End();
    // A sprite has at most one behaviour: one still pointing at it lets go.
    if (sprite.m_behaviour != nullptr && sprite.m_behaviour != this && sprite.m_behaviour->m_sprite == &sprite)
        sprite.m_behaviour->m_sprite = nullptr;
    sprite.m_behaviour = this;
    spxEffectManager::AddToUpdateList(&sprite);
    m_sprite = &sprite;
    sprite.SetDisabled(false);
    sprite.SetType(ovSpriteType_Standard);
    if (ovWorldSpaceEffectGroup::s_instance != nullptr)
        ovWorldSpaceEffectGroup::s_instance->AddEffect(&sprite);
}

void ovSpriteBehaviour::End()
{
    if (m_sprite == nullptr)
        return;
    ovSprite* sprite = m_sprite;
    m_sprite = nullptr;
    sprite->m_behaviour = nullptr;
    Unbind(*sprite);
    if (ovSpriteArchive* archive = ovSpriteArchive::GetInstance())
        archive->ReleaseSprite(sprite);
    else if (spxEffectGroup* group = sprite->GetGroup())
        group->RemoveEffect(sprite);
}

void ovSpriteBehaviour::PreRender(const mlMatrix3x4&)
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
}

void ovSpriteBehaviour::PostRender(const mlMatrix3x4&)
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}
