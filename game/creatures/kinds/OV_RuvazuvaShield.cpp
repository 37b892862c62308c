/*
 * Draws a dome-shaped shield that turns with the camera, and pairs it with a collision sphere that
 * reacts to player shots. Activate and Deactivate start the timed changes of state; Update
 * advances them, works out the strength and moves the sphere and the hum along. Render only reads
 * that strength, so the dome's size is as fresh as the last Update. The collision handler reports
 * a hit to the owner's callback and places two sparkles on the sphere, with the shield's collision
 * node as their parent.
 */
#include "game/creatures/kinds/OV_RuvazuvaShield.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/OV_ShieldOwnerCallBack.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/sound/OV_LoopingSoundPlayer.h"

#include "files/HR_Directory.h"
#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/UT_CatmullRomSpline1D.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

const char* const c_shieldDirectory = "/weapons/RuvazuvaShield/";
constexpr ovSoundList::soundPriority c_shieldSoundPriority = 5;
constexpr float c_shieldDegreesToRadians = 0.017453292f;
// The other party of a player shot.
constexpr int c_playerWeaponMask = 8;

// Read forwards while the shield comes up and backwards while it goes down, so the dome shrinks
// along the curve it grew on.
constexpr float c_fadeKnots[11] = {0.0f, 0.0f, 0.6f, 0.8f, 0.9f, 0.89f, 0.885f, 0.89f, 0.9f, 1.0f, 1.1f};
constexpr utCatmullRomSpline1D c_fadeCurve{11, c_fadeKnots};
constexpr float c_ringAlphaKnots[10] = {1.0f, 1.0f, 1.0f, 0.95f, 0.9f, 0.85f, 0.5f, 0.0f, 0.0f, 0.0f};
constexpr utCatmullRomSpline1D c_ringAlphaCurve{10, c_ringAlphaKnots};

ovGenericInterfaceReduced_RenderStateBlock* ShieldBlock(const char* texture, spPixelBlendMode blend)
{
    // With a null name or no texture archive this stays null and the block is still built; the rim
    // gets its untextured block that way.
    spTexture* found = nullptr;
    if (texture != nullptr)
        if (spTextureArchive* archive = spTextureArchive::GetInstance())
            found = archive->GetTexture(texture);
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(found, spMaterialDefault, blend, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    return builder.Build();
}

ovLoopingSoundPlayer& ShieldHum()
{
    return ovLoopingSoundPlayer::Started();
}

uint32_t ShieldColour(uint32_t colour, uint32_t alpha)
{
    // The top byte is replaced, whatever alpha the colour had: 0x40FF8000 with alpha 0x80 gives
    // 0x80FF8000. An alpha above 0xFF would lose its upper bits, so callers keep it within a byte.
    return (alpha << 24) | (colour & 0xFFFFFFu);
}

// The summed absolute noise at two scales, finer scales weighing less.
float ShieldTurbulence(const mlVector3D& p)
{
    float sum = 0.0f;
    // Scale 3 weighs a third and scale 1.5 two thirds. The absolute coordinates mirror the pattern
    // about each axis.
    for (const float scale : {3.0f, 1.5f})
    {
        const mlVector3D q = p * scale;
        sum += std::fabs(utNoise::GetNoiseInternalPS2({std::fabs(q.x), std::fabs(q.y), std::fabs(q.z), 0.0f},
                                                      utNoise::c_k2, utNoise::c_k3)) /
               scale;
    }
    return sum;
}

// An edge of the dome: its bulge towards the camera, radius, alpha and texture v.
struct ShieldDomeEdge
{
    float x;
    float radius;
    uint32_t alpha;
    float v;
};

} // namespace

// The collision handler.

ovShieldCollisionHandler::ovShieldCollisionHandler(ovRuvazuvaShield* shield)
    : m_impactBlock(ShieldBlock("impact_caustic", spPixelBlendMode_AddAlpha)), m_shield(shield)
{
}

ovShieldCollisionHandler::~ovShieldCollisionHandler()
{
    // The block was built for this handler alone; the shield pointer is only borrowed.
    delete m_impactBlock;
}

void ovShieldCollisionHandler::HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data)
{
    // The type is compared for equality, not tested as a bit, so just the exact value 8 gets
    // through.
    if (data == nullptr || data->m_otherType != c_playerWeaponMask)
        return;
    const ovRuvazuvaShield::ShieldTraits& traits = m_shield->GetTraits();
    // The callback is optional and is told first; the sparkles appear with or without it.
    if (traits.m_ownerCallback != nullptr)
        traits.m_ownerCallback->ShieldHit(data);
    const mlQuaternion q = mlQuaternionFromVectorRotation(mlVector3D(0.0f, 0.0f, 1.0f), data->m_normal);
    const mlVector3D centre = spSceneUtil::GetWorldSpacePosition(m_shield);
    mlVector3D out = data->m_position - centre;
    // The hit is pushed out or pulled in along its direction from the centre until it lies on the
    // sphere. With the centre at the origin and radius 3, a hit at (0, 0, 2) gives (0, 0, 3). The
    // full radius is used even while the dome is still growing.
    out.NormaliseSafe();
    const mlVector3D at = centre + out * traits.m_radius;
    const uint32_t clear = ShieldColour(traits.m_colour, 0u);
    const uint32_t half = ShieldColour(traits.m_colour, 0x80u);
    // Because the sparkles get this node as parent, the shield's destructor has to detach its
    // children before deleting it.
    plxCollisionNode* parent = m_shield->GetCollisionNode();
    ovGeometryCircleSparkle::Occur(at, q, m_impactBlock, parent, 0.8f, 1.0f, 0.0f, 0.0f, 0.7f, clear, half,
                                   30, c_catmullRomLinear, 3.0f, 0);
    // The colours run the other way round from the first sparkle, so the two meet at alpha 0x80.
    ovGeometryCircleSparkle::Occur(at, q, m_impactBlock, parent, 1.0f, 1.2f, 0.0f, 0.0f, 0.7f, half, clear,
                                   30, c_catmullRomLinear, 3.0f, 0);
}

// The shield.

ovRuvazuvaShield::ovRuvazuvaShield(ovActorBase* owner, const ShieldTraits& traits)
    : m_owner(owner), m_traits(traits),
      m_segmentCount(traits.m_segments >= 1.0f ? static_cast<int32_t>(traits.m_segments) : 1),
      m_ringCount(traits.m_rings >= 1.0f ? static_cast<int32_t>(traits.m_rings) : 1),
      m_stripVertexCount(2 * (m_segmentCount + 1)), m_strip(new spPrimitiveVertex[m_stripVertexCount])
{
    // The directory stays pushed while the texture blocks are built, and each Push needs its Pop.
    hrDirectory::Push(c_shieldDirectory);
    m_causticBlock = ShieldBlock("caustic", spPixelBlendMode_AddAlpha);
    m_rimBlock = ShieldBlock(nullptr, spPixelBlendMode_Alpha);
    m_collisionNode =
        new plxCollisionNode(ovCollisionEntity::c_strShield, mlVector3D(0.0f, 0.0f, 0.0f), m_traits.m_radius);
    // Created before the Pop because the handler's constructor builds a texture block of its own.
    m_collisionHandler = new ovShieldCollisionHandler(this);
    hrDirectory::Pop();
    m_collisionNode->SetCollisionHandler(m_collisionHandler);
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_collisionNode, ovManagedNodeType_AfterImage);
    m_collisionNode->Register(ovCollisionEntity::c_strShield);
    // The shield starts hidden and without collision, which matches the inactive state; Activate
    // turns both on together.
    m_collisionNode->Disable();
    SetAttribute(spSceneNodeAttribute_Visible, false);
}

ovRuvazuvaShield::~ovRuvazuvaShield()
{
    // Impact sparkles lent to the sphere belong to the sparkle pool: they leave it, not die with it.
    while (spSceneNode* child = m_collisionNode->GetFirstChild())
        child->SetParent(nullptr);
    // The node goes before the handler it was given, so it never points at a deleted one.
    delete m_collisionNode;
    delete m_collisionHandler;
    delete m_causticBlock;
    delete m_rimBlock;
    delete[] m_strip;
}

float ovRuvazuvaShield::FadeCurve(float t)
{
    return c_fadeCurve(t);
}

float ovRuvazuvaShield::RingAlphaCurve(float t)
{
    return c_ringAlphaCurve(t);
}

void ovRuvazuvaShield::StopHum()
{
    // Zero means no voice is held, so stopping twice does nothing the second time.
    if (m_loopSound == 0)
        return;
    ShieldHum().StopVoice(m_loopSound);
    m_loopSound = 0;
}

void ovRuvazuvaShield::Activate()
{
    // A call during the fade-out is ignored too: the shield has to reach inactive before it can
    // come up again.
    if (m_shieldState != ShieldState_Inactive)
        return;
    // Without an owner there is no position to play from, so the shield comes up silently.
    if (m_owner != nullptr)
        m_loopSound =
            ShieldHum().PlayVoice(m_traits.m_soundId, m_owner->GetPosition(), false, c_shieldSoundPriority);
    SetAttribute(spSceneNodeAttribute_Visible, true);
    m_collisionNode->Enable();
    m_scroll = 0.0f;
    m_shieldState = ShieldState_Activating;
    m_stateTime = 0.0f;
}

void ovRuvazuvaShield::Deactivate()
{
    // Ignored in every state but active, including while the shield is still coming up.
    if (m_shieldState != ShieldState_Active)
        return;
    StopHum();
    m_shieldState = ShieldState_Deactivating;
    m_stateTime = 0.0f;
    // Collision ends at once, while the dome stays visible until its fade-out has run.
    m_collisionNode->Disable();
}

void ovRuvazuvaShield::Uninitialise()
{
    // The immediate way down, from any state: no fade, and hum, picture and collision all end
    // here.
    StopHum();
    m_shieldState = ShieldState_Inactive;
    m_stateTime = 0.0f;
    SetAttribute(spSceneNodeAttribute_Visible, false);
    m_collisionNode->Disable();
}

bool ovRuvazuvaShield::IsShieldCollisionActive() const
{
    // These are the states between Activate, which enables the collision node, and Deactivate,
    // which disables it.
    return m_shieldState == ShieldState_Activating || m_shieldState == ShieldState_Active;
}

void ovRuvazuvaShield::Teleport()
{
    m_collisionNode->Teleport();
}

void ovRuvazuvaShield::Update()
{
    const float step = ovGame::GetStepTime();
    switch (m_shieldState)
    {
    case ShieldState_Activating:
        // The time is tested before it is advanced. With an activation time of 1 and steps of
        // 0.25, four updates read the curve at 0, 0.25, 0.5 and 0.75, the fifth changes state and
        // the sixth sets full strength. A time of zero changes state at once and never reaches the
        // division.
        if (m_stateTime >= m_traits.m_activateTime)
        {
            m_shieldState = ShieldState_Active;
            m_stateTime = 0.0f;
        }
        else
        {
            m_strength = c_fadeCurve(mlClamp(m_stateTime / m_traits.m_activateTime, 0.0f, 1.0f));
            m_stateTime += step;
        }
        break;
    case ShieldState_Active:
        m_strength = 1.0f;
        m_stateTime += step;
        break;
    case ShieldState_Deactivating:
        if (m_stateTime >= m_traits.m_deactivateTime)
        {
            // The dome is hidden only now, when the fade has run its full time.
            SetAttribute(spSceneNodeAttribute_Visible, false);
            m_shieldState = ShieldState_Inactive;
            m_stateTime = 0.0f;
        }
        else
        {
            // Counting down from 1 reads the curve backwards: a quarter of the way through the
            // fade it is read at 0.75.
            m_strength = c_fadeCurve(mlClamp(1.0f - m_stateTime / m_traits.m_deactivateTime, 0.0f, 1.0f));
            m_stateTime += step;
        }
        break;
    default:
        m_stateTime += step;
        break;
    }
    // The scroll moves by a fixed amount per update, not by the step time, so its speed follows
    // the update rate.
    m_scroll += c_scrollStep;
    if (m_scroll > 1.0f)
        m_scroll = 0.0f;
    // The sphere is not a child of the shield, so it has to be given the shield's world position
    // on each update, in the inactive state too.
    m_collisionNode->SetPosition(spSceneUtil::GetWorldSpacePosition(this));
    if (m_loopSound != 0 && m_owner != nullptr)
        ShieldHum().SetVoicePosition(m_loopSound, m_owner->GetPosition());
}

void ovRuvazuvaShield::Render()
{
    // A deactivating shield is still drawn; otherwise its fade-out would not be seen.
    if (m_shieldState == ShieldState_Inactive)
        return;
    const ovRenderingInfo& info = *ovRenderingInfo::GetInstance();
    spRenderDeviceBase* device = spGetRenderDevice();

    // The dome's x axis towards the camera, its y and z the camera's left and up.
    const mlVector3D origin = spSceneUtil::GetWorldSpacePosition(this);
    mlVector3D toCamera = info.GetCameraPosition() - origin;
    toCamera.NormaliseSafe();
    const mlMatrix3x4 frame(toCamera, info.GetCameraLeft(), info.GetCameraUp(), origin);
    mlMatrix4x4 worldToCamera;
    device->GetTransform(spRenderTransform_WorldToCamera, &worldToCamera);
    mlMatrix4x4 saved;
    // Kept so that the device can be given its own transform back after the rim.
    device->GetTransform(spRenderTransform_ModelToCamera, &saved);
    mlMatrix4x4 modelToCamera;
    mlMatrixMultiply(modelToCamera, worldToCamera, mlMatrix4x4(frame));
    device->SetTransform(spRenderTransform_ModelToCamera, modelToCamera);

    const float radius = m_traits.m_radius * m_strength;
    // The constructor keeps both counts at 1 or more, so these divisions are defined. Twelve
    // segments give 30 degrees each, about 0.524 radians.
    const float segmentAngle = 360.0f / static_cast<float>(m_segmentCount) * c_shieldDegreesToRadians;
    const float ringAngle =
        m_traits.m_arcDegrees / static_cast<float>(m_ringCount) * c_shieldDegreesToRadians;
    const uint32_t baseAlpha = m_traits.m_colour >> 24;
    {
        const ovPrimitiveRenderer draw(m_causticBlock);
        // The first edge is the open rim of the dome: no bulge and the full radius, in the plane x
        // = 0.
        ShieldDomeEdge previous{0.0f, radius, baseAlpha, 0.0f};
        for (int32_t r = 0; r < m_ringCount; ++r)
        {
            const float theta = static_cast<float>(r + 1) * ringAngle;
            // One minus this is the ring's share of the way to the front: 0.2, 0.4, 0.6 and 0.8
            // for four rings. The alpha curve falls along it, so the dome gets clearer towards the
            // camera.
            const float a = 1.0f - static_cast<float>(r + 1) / static_cast<float>(m_ringCount + 1);
            const float alpha =
                static_cast<float>(baseAlpha) * c_ringAlphaCurve(mlClamp(1.0f - a, 0.0f, 1.0f));
            // At 30 degrees and radius 2 the edge bulges by 1 and has a radius of about 1.73. At
            // 90 degrees the radius shrinks to nearly nothing and the dome closes.
            const ShieldDomeEdge next{radius * std::sin(theta), radius * std::cos(theta),
                                      static_cast<uint32_t>(mlClamp(alpha, 0.0f, 255.0f)),
                                      static_cast<float>(r + 1) / static_cast<float>(m_ringCount) + m_scroll};
            int32_t k = 0;
            // The last step repeats the first angle to close the ring. With 16 segments that makes
            // 17 pairs, or 34 vertices, exactly the size m_strip was allocated with.
            for (int32_t s = 0; s <= m_segmentCount; ++s)
            {
                const float phi = static_cast<float>(s) * segmentAngle;
                const float sinPhi = std::sin(phi);
                const float cosPhi = std::cos(phi);
                // Going round, u runs from 0 to 6. The whole number lets a repeating texture meet
                // itself where the ring closes.
                const float u = 6.0f * static_cast<float>(s) / static_cast<float>(m_segmentCount);
                const ShieldDomeEdge* const edges[2] = {&previous, &next};
                for (const ShieldDomeEdge* edge : edges)
                {
                    const mlVector3D p(edge->x, edge->radius * sinPhi, edge->radius * cosPhi);
                    m_strip[k++] = ovPrimitiveVertex(p, ShieldColour(m_traits.m_colour, edge->alpha),
                                                     u + 0.5f * ShieldTurbulence(p), edge->v);
                }
            }
            draw(spRenderPrimitive_TriangleStrip, m_strip, k);
            // The next strip starts on the edge this one ended on, so no gap opens between rings.
            previous = next;
        }
    }
    {
        const ovPrimitiveRenderer draw(m_rimBlock);
        // The rim is a flat ring around the dome's open edge, fading to clear at its outer side.
        // Its width scales with the strength, so it grows and shrinks with the dome.
        const float outer = radius + m_traits.m_rimWidth * m_strength;
        // The strip buffer is used again from its start; the rim needs the same two vertices per
        // step as a ring.
        int32_t k = 0;
        for (int32_t s = 0; s <= m_segmentCount; ++s)
        {
            const float phi = static_cast<float>(s) * segmentAngle;
            const float sinPhi = std::sin(phi);
            const float cosPhi = std::cos(phi);
            m_strip[k++] = ovPrimitiveVertex(mlVector3D(0.0f, radius * sinPhi, radius * cosPhi),
                                             ShieldColour(m_traits.m_colour, c_rimAlpha));
            m_strip[k++] = ovPrimitiveVertex(mlVector3D(0.0f, outer * sinPhi, outer * cosPhi),
                                             ShieldColour(m_traits.m_colour, 0u));
        }
        draw(spRenderPrimitive_TriangleStrip, m_strip, k);
    }
    // Without this, later drawing could inherit the dome's camera-facing frame.
    device->SetTransform(spRenderTransform_ModelToCamera, saved);

    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
    device->SetRenderOption(static_cast<spRenderOption>(1), false);
}
