/*
 * Reads the visual blocks of the weapon prototype files and draws projectiles as a sprite, a kite
 * or a loaded model. Values travel from the file through a traits record into the static data that
 * embeds it, and Render reads them back from there at each draw. Sprite and kite draw with the
 * state block held by their static data. The model record instead loads a scene node through the
 * model archive and gives it back when destroyed. For the model, Serialise has to run before
 * Construct, because the file and directory names are used there.
 */
#include "game/weapons/OV_ProjectileVisuals.h"

#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "support/UT_Noise.h"

#include <cmath>

namespace
{

// The keys, built before main.
const char* const c_spriteBlock = "SpriteVisualBlock";
const char* const c_spriteRadius = "SpriteRadius:";
const char* const c_kiteBlock = "KiteVisualBlock";
const char* const c_kiteRadius = "KiteRadius:";
const char* const c_kiteTailLength = "KiteTailLength:";
const char* const c_modelBlock = "ModelVisualBlock";
const char* const c_modelDirectory = "ModelDirectory:";
const char* const c_modelFile = "ModelFile:";
const char* const c_modelScale = "ModelScale:";

constexpr int32_t c_modelLoadFlags = 16;

// The vector at length r; a zero vector stays zero.
mlVector3D ScaledTo(mlVector3D v, float r)
{
    // The length is tested before scaling, so a zero vector comes back as it is and no division by
    // zero can spread into the vertices.
    if (!v.NormaliseSafe())
        return v;
    return v * r;
}

} // namespace

// Traits.

bool ovSpriteBoltVisualTraits::Serialise(hrSerialiser& s)
{
    // The chain stops at the first step that fails: later values keep what they held and End is
    // not reached. The order of the calls is the order of the entries in the block.
    return ovWeaponRecord::Begin(s, c_spriteBlock) && ovWeaponRecord::Value(s, c_spriteRadius, m_radius) &&
           ovWeaponRecord::End(s);
}

bool ovSpriteKiteBoltVisualTraits::Serialise(hrSerialiser& s)
{
    return ovWeaponRecord::Begin(s, c_kiteBlock) && ovWeaponRecord::Value(s, c_kiteRadius, m_radius) &&
           ovWeaponRecord::Value(s, c_kiteTailLength, m_tailLength) && ovWeaponRecord::End(s);
}

bool ovProjectileModelVisualTraits::Serialise(hrSerialiser& s)
{
    return ovWeaponRecord::Begin(s, c_modelBlock) && ovWeaponRecord::Value(s, c_modelDirectory, m_directory) &&
           ovWeaponRecord::Value(s, c_modelFile, m_fileName) && ovWeaponRecord::Value(s, c_modelScale, m_scale) &&
           ovWeaponRecord::End(s);
}

// The constructor runs this too, and it gives m_scale its first value, since that member has no
// initialiser.
void ovProjectileModelVisualTraits::SetDefault()
{
    m_directory = "";
    m_fileName = "";
    m_scale = 1.0f;
}

// Static data.

ovSpriteBoltVisualStaticData::~ovSpriteBoltVisualStaticData()
{
    // The record owns the block a derived Construct stored here; deleting null does nothing, so a
    // record that never built one needs no test.
    delete m_stateBlock;
    m_stateBlock = nullptr;
}

ovSpriteKiteVisualStaticData::~ovSpriteKiteVisualStaticData()
{
    delete m_stateBlock;
    m_stateBlock = nullptr;
}

ovProjectileModelVisualStaticData::~ovProjectileModelVisualStaticData()
{
    // The model belongs to the archive, so it is released there and not deleted. Without an
    // archive there is nobody to give it back to and the step is skipped.
    ovModelArchive* archive = ovModelArchive::GetInstance();
    if (m_model != nullptr && archive != nullptr)
        archive->ReleaseModel(*m_model);
}

void ovProjectileModelVisualStaticData::Construct()
{
    ovModelArchive* archive = ovModelArchive::GetInstance();
    // A model already loaded is kept, so a second call does not load again and lose the pointer
    // that the destructor must release.
    if (archive == nullptr || m_model != nullptr)
        return;
    const ovModelDescription description(m_traits.GetFileName(), m_traits.GetDirectory(), c_modelLoadFlags,
                                         ovManagedNodeType_None);
    m_model = archive->Load(description);
}

bool ovProjectileModelVisualStaticData::Serialise(hrSerialiser& s)
{
    if (!s.Good())
        return false;
    return m_traits.Serialise(s);
}

// Sprite.

void ovSpriteBoltVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    // The cast is unchecked: m_staticData must be set, and to the kind of record that
    // GetStaticStruct makes. CalculateCollisionSphereAndOffset, in contrast, can be called without
    // a record.
    const auto* data = static_cast<const ovSpriteBoltVisualStaticData*>(m_staticData);
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(data->m_stateBlock, 1.0f, 0.0f);
    stream.AddNativeColor(position, data->m_traits.m_radius, c_white);
}

void ovSpriteBoltVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    // The fallback 0.25 equals the default radius of the traits, so a visual without a record
    // reports the same sphere as one with an untouched record.
    radius = m_staticData != nullptr ? static_cast<const ovSpriteBoltVisualStaticData*>(m_staticData)->m_traits.m_radius
                                     : 0.25f;
}

// Kite.

void ovSpriteKiteBoltVisual::TextureCorners(float noise, float& ua, float& va, float& ub, float& vb)
{
    // The cast cuts towards zero. Noise 0.3 gives int(2.6) = 2, the corners (0, 1)-(1, 0); noise
    // -0.5 gives 1. Noise of exactly 1 gives 4, which falls outside the table.
    const int k = static_cast<int>(2.0f * (1.0f + noise));
    static constexpr float c_corners[4][4] = {
        {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    if (k < 0 || k > 3)
    {
        ua = va = ub = vb = 0.0f;
        return;
    }
    ua = c_corners[k][0];
    va = c_corners[k][1];
    ub = c_corners[k][2];
    vb = c_corners[k][3];
}

void ovSpriteKiteBoltVisual::BuildVertices(const mlVector3D& position, const mlQuaternion& orientation,
                                           float radius, float tailLength, const mlVector3D& cameraPosition,
                                           const mlVector3D& cameraZ, float noise, spPrimitiveVertex* vertices)
{
    const mlVector3D& p = position;
    const mlVector3D view = p - cameraPosition;
    float ua = 0.0f;
    float va = 0.0f;
    float ub = 0.0f;
    float vb = 0.0f;
    TextureCorners(noise, ua, va, ub, vb);
    // The middle of the texture lies at the position: the head strip uses ua to um and the tail
    // strip um to ub, so one image runs across both strips without a seam.
    const float um = ua + (ub - ua) / 2.0f;
    const mlVector3D forward = orientation.TransformVector(mlVectorX);
    // The side is at right angles to both the line of sight and the flight, which keeps the kite's
    // width turned to the camera while its length follows the flight.
    mlVector3D side = mlVectorCross(view, forward);
    // Seen straight along its flight the kite has no side: the camera's Z axis stands in.
    side = side.Magnitude() == 0.0f ? cameraZ * radius : ScaledTo(side, radius);
    const mlVector3D tail = forward * tailLength;
    // Tail strip: two corners beside the position, then the same two moved back by the tail
    // length. With radius 0.25 and tail length 3.5 it is 0.5 wide and 3.5 long.
    vertices[0] = ovPrimitiveVertex(p - side, c_white, um, va);
    vertices[1] = ovPrimitiveVertex(p - side - tail, c_white, ub, va);
    vertices[2] = ovPrimitiveVertex(p + side, c_white, um, vb);
    vertices[3] = ovPrimitiveVertex(p + side - tail, c_white, ub, vb);
    // Crossing the side with the view gives the flight direction as seen on the screen, so the
    // head points forward from any camera place. It keeps the length of the radius however steeply
    // the flight runs towards the camera, while the tail shortens with perspective. With the
    // camera exactly on the position the view is zero and the head collapses to a line.
    const mlVector3D up = ScaledTo(mlVectorCross(side, view), radius);
    vertices[4] = ovPrimitiveVertex(p - side + up, c_white, ua, va);
    vertices[5] = ovPrimitiveVertex(p - side, c_white, um, va);
    vertices[6] = ovPrimitiveVertex(p + side + up, c_white, ua, vb);
    vertices[7] = ovPrimitiveVertex(p + side, c_white, um, vb);
}

void ovSpriteKiteBoltVisual::Render(const mlVector3D& position, const mlQuaternion& orientation) const
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const auto* data = static_cast<const ovSpriteKiteVisualStaticData*>(m_staticData);
    // The noise is looked up with absolute coordinates, so places mirrored through the axis planes
    // show the same texture corners. It is sampled at each draw, so the mirroring can change as
    // the projectile moves.
    const float noise =
        utNoise::GetNoise(mlVector3D(std::fabs(position.x), std::fabs(position.y), std::fabs(position.z)));
    spPrimitiveVertex vertices[8];
    BuildVertices(position, orientation, data->m_traits.m_radius, data->m_traits.m_tailLength,
                  info->GetCameraPosition(), info->GetCameraUp(), noise, vertices);
    ovPrimitiveRenderer renderer(data->m_stateBlock);
    // Two separate calls of four vertices each; a single strip of eight would join the tail end to
    // the head with extra triangles.
    renderer(spRenderPrimitive_TriangleStrip, vertices, 4);
    renderer(spRenderPrimitive_TriangleStrip, vertices + 4, 4);
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}

void ovSpriteKiteBoltVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = m_staticData != nullptr ? static_cast<const ovSpriteKiteVisualStaticData*>(m_staticData)->m_traits.m_radius
                                     : 0.25f;
}

// Model.

void ovProjectileModelVisual::Render(const mlVector3D& position, const mlQuaternion& orientation) const
{
    const auto* data = static_cast<const ovProjectileModelVisualStaticData*>(m_staticData);
    // A model that could not be loaded leaves the pointer null, and the projectile is then simply
    // not drawn.
    if (data->m_model == nullptr)
        return;
    ovWeaponVisualUtility::RenderSceneNodeAtPosition(data->m_model, position, orientation, data->m_traits.m_scale);
}

void ovProjectileModelVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    // The radius is fixed: ModelScale changes only the drawn size, not the collision sphere.
    radius = c_collisionRadius;
}
