/*
 * Draws short-lived flare models at a weapon's muzzle and starts the light that goes with each
 * shot. Initialise records the muzzle place and lights it, Update advances the effect and
 * refreshes its place or roll, and Render turns the elapsed fraction and weapon level into a list
 * of sized parts. DrawParts then builds a matrix for each part and draws it, restoring the device
 * transform afterwards. The derived flares differ in their description, size curves and whether
 * they follow the weapon. A model or node that fails to load leaves its part null, and drawing
 * skips it.
 */
#include "game/weapons/OV_PlayerMuzzleFlares.h"

#include "support/ML_Scalar.h"

#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/behaviours/OV_AgentSpreadBeamZidoderEffects.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "shell/SH_Random.h"
#include "shell/UT_ExecutionProfiler.h"

namespace
{


// The light's size, then its attack, hold and decay times.
constexpr float c_lightRadius = 5.0f;
constexpr float c_lightAttack = 0.05f;
constexpr float c_lightHold = 0.0f;
constexpr float c_lightDecay = 0.2f;

const ovPlayerMuzzleFlareBase::Part c_allParts[] = {ovPlayerMuzzleFlareBase::Part_Flare,
                                                    ovPlayerMuzzleFlareBase::Part_Tail,
                                                    ovPlayerMuzzleFlareBase::Part_Halo};

// The arrays hold alpha first while spColor takes it last: {0.0, 0.15, 0.15, 0.17} becomes red
// 0.15, green 0.15, blue 0.17, alpha 0.
spColor ColourOf(const float (&argb)[4])
{
    return spColor(argb[1], argb[2], argb[3], argb[0]);
}

mlVector3D Unit(mlVector3D v)
{
    v.NormaliseSafe();
    return v;
}

// Visits a node before its children. A null node is accepted, which lets the constructor pass on
// parts it did not find.
template <typename Visit>
void ForEachSurface(spSceneNode* node, Visit visit)
{
    if (node == nullptr)
        return;
    if (spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(*node))
        visit(*surface);
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        ForEachSurface(child, visit);
}

} // namespace

// Shared.

ovPlayerMuzzleFlareBase::ovPlayerMuzzleFlareBase(ovWeaponBase* owner, float duration,
                                                 const Description& description)
    : ovMuzzleEffectBase(owner, duration), m_description(description)
{
    // Without an archive m_model stays null, so every part below resolves to null and the flare is
    // lit but never drawn.
    if (ovModelArchive* archive = ovModelArchive::GetInstance())
        m_model = archive->Load(ovModelDescription(description.m_model, description.m_folder,
                                                   ovModelDescription::Flag_Optimised, ovManagedNodeType_None));
    for (Part part : c_allParts)
    {
        const char* name = description.m_nodes[part];
        spSceneNode* node = m_model != nullptr && name != nullptr ? m_model->FindNode(name) : nullptr;
        // A node that is found but is not a mesh surface also leaves the part null.
        m_parts[part] = node != nullptr ? ovSceneNodeUtil::CastToMeshSurface(*node) : nullptr;
        SetRenderDetails(m_parts[part]);
    }
}

ovPlayerMuzzleFlareBase::~ovPlayerMuzzleFlareBase()
{
    ovModelArchive* archive = ovModelArchive::GetInstance();
    // The model belongs to the archive, so it is released there and not deleted.
    if (m_model != nullptr && archive != nullptr)
        archive->ReleaseModel(*m_model);
}

int32_t ovPlayerMuzzleFlareBase::GetWeaponLevel() const
{
    return m_owner != nullptr ? m_owner->GetWeaponLevel() : 0;
}

// Takes a snapshot, not a link: the flare follows a moving weapon only if Update calls this again.
void ovPlayerMuzzleFlareBase::CaptureMuzzle()
{
    spSceneNode* node = m_owner != nullptr ? m_owner->GetWeaponNode() : nullptr;
    if (node == nullptr)
    {
        m_position = mlVector3DZero;
        m_orientation = mlQuaternionIdentity;
        return;
    }
    m_position = spSceneUtil::GetWorldSpacePosition(node);
    m_orientation = spSceneUtil::GetWorldSpaceOrientation(node);
}

void ovPlayerMuzzleFlareBase::DrawRollAngle()
{
    // Without a random source the previous angle is kept.
    if (shRandom* random = shRandom::GetInstance())
        m_rollAngle = static_cast<float>(random->GetIntegerBelow(360)) * c_mlDegreesToRadians;
}

void ovPlayerMuzzleFlareBase::Initialise(ovWeaponFireRequestBase* request)
{
    ovMuzzleEffectBase::Initialise(request);
    // Must come before the light, which is placed at m_position; otherwise it would appear where
    // the previous shot was fired.
    CaptureMuzzle();
    // The light's attack, hold and decay add up to 0.25, so it outlasts the 0.1 bolt and spread
    // flares but not the 0.3 homing flare.
    ovCreatePlayerMuzzlePointLightSource(m_position, ColourOf(m_description.m_background),
                                         ColourOf(m_description.m_character), c_lightRadius, c_lightAttack,
                                         c_lightHold, c_lightDecay);
}

void ovPlayerMuzzleFlareBase::PreRender()
{
    // PostRender has to follow, or depth writing stays off for whatever is drawn next.
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
}

void ovPlayerMuzzleFlareBase::PostRender()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

void ovPlayerMuzzleFlareBase::SetRenderDetails(spSceneNode* node)
{
    ForEachSurface(node,
                   [](spMeshSurface& surface)
                   {
                       for (int i = 0; i < surface.GetElementCount(); ++i)
                           if (spSurfaceProperties* properties = surface.GetElement(i).GetSurfaceProperties())
                           {
                               properties->GetRenderStateGroup().SetPixelBlend(spPixelBlendMode_AddAlpha);
                               properties->GetRenderStateGroup().SetTextureBlend(2);
                           }
                   });
}

void ovPlayerMuzzleFlareBase::RenderRecursive(spSceneNode* node)
{
    if (node == nullptr)
        return;
    node->Render();
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        RenderRecursive(child);
}

void ovPlayerMuzzleFlareBase::SetSurfaceColour(spMeshSurface* surface, float factor)
{
    if (surface == nullptr)
        return;
    for (int i = 0; i < surface->GetElementCount(); ++i)
        if (spSurfaceProperties* properties = surface->GetElement(i).GetSurfaceProperties())
        {
            spMaterial& material = properties->GetMaterial();
            // Callers lower the factor from 1 to 0 over the flare's life. At 0 the part is black,
            // which adds nothing under the additive blend set in SetRenderDetails.
            material.m_diffuse = spColor(factor, factor, factor, material.m_diffuse.a);
        }
}

mlMatrix3x4 ovPlayerMuzzleFlareBase::PartMatrix(Part part, float size, float roll, const mlVector3D& a1,
                                                const mlVector3D& a2, const mlVector3D& a3,
                                                const mlVector3D& cameraPosition) const
{
    // The tail keeps its Y axis along the muzzle's forward direction and can only turn about it to
    // face the camera, unlike the other parts, which face the camera fully.
    if (part == Part_Tail)
    {
        const mlVector3D x = m_orientation.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        const mlVector3D d = m_position - cameraPosition;
        // With the muzzle at the origin, unrotated, and the camera at (0, 0, -10), d is (0, 0, 10)
        // and side is (0, 10, 0). The model's X, Y and Z axes become (0, 0, 1), (1, 0, 0) and (0,
        // 1, 0). When the camera lies on the muzzle's forward line, side is zero, hence the safe
        // normalise in Unit.
        const mlVector3D side = mlVectorCross(d, x);
        return mlMatrix3x4(Unit(mlVectorCross(x, side)) * size, x * size, Unit(side) * size, m_position);
    }
    // An exact comparison is enough, as unrolled parts are passed a literal 0; it merely spares
    // building a rotation that would change nothing.
    if (roll == 0.0f)
        return mlMatrix3x4(a3 * size, a1 * size, a2 * size, m_position);
    const mlQuaternion q(a3, roll);
    // The roll turns the Y and Z axes within the screen plane; X stays on the view direction, so
    // the part keeps facing the camera.
    return mlMatrix3x4(a3 * size, q.TransformVector(a1) * size, q.TransformVector(a2) * size, m_position);
}

void ovPlayerMuzzleFlareBase::DrawParts(const PartDraw* parts, int32_t count)
{
    if (!m_active)
        return;
    utRunTimed(utExecution_WeaponRender,
               [&]
               {
                   const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
                   spRenderDeviceBase* device = spGetRenderDevice();
                   // Leaves before any state has been changed, so there is nothing to restore.
                   if (device == nullptr)
                       return;
                   mlMatrix4x4 saved;
                   // The loop overwrites this transform for each part, so it is saved for whoever
                   // draws next.
                   device->GetTransform(spRenderTransform_ModelToCamera, &saved);
                   ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
                   if (environment != nullptr)
                   {
                       // Depth testing lets nearer geometry hide the flare, while leaving depth
                       // unwritten keeps the overlapping parts from cutting into each other.
                       environment->SetRenderOption(ovRegulatedRenderOption_DepthTest, true);
                       environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
                   }
                   const mlVector3D a1 = info->GetCameraLeft();
                   const mlVector3D a2 = info->GetCameraUp();
                   const mlVector3D a3 = info->GetCameraDirection();
                   const mlVector3D camera = info->GetCameraPosition();
                   mlMatrix4x4 worldToCamera;
                   device->GetTransform(spRenderTransform_WorldToCamera, &worldToCamera);
                   for (int32_t i = 0; i < count; ++i)
                   {
                       const PartDraw& draw = parts[i];
                       spMeshSurface* surface = m_parts[draw.m_part];
                       if (surface == nullptr)
                           continue;
                       // The colour is written into the surface's material and stays there, so a
                       // part drawn with a negative value shows whatever was set last.
                       if (draw.m_colour >= 0.0f)
                           SetSurfaceColour(surface, draw.m_colour);
                       const mlMatrix4x4 part(PartMatrix(draw.m_part, draw.m_size, draw.m_roll, a1, a2, a3, camera));
                       mlMatrix4x4 modelToCamera;
                       // The part's matrix takes the model into the world first, then the camera
                       // transform is applied to the result.
                       mlMatrixMultiply(modelToCamera, worldToCamera, part);
                       device->SetTransform(spRenderTransform_ModelToCamera, modelToCamera);
                       RenderRecursive(surface);
                   }
                   device->SetTransform(spRenderTransform_ModelToCamera, saved);
                   if (environment != nullptr)
                   {
                       environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
                       environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
                   }
               });
}

namespace
{

// The base class keeps a reference to its description, so these must outlive every flare; a
// temporary passed to the constructor would dangle.
const ovPlayerMuzzleFlareBase::Description c_boltFlare = {
    "flare_bolt", "/weapons/quinbolt/", {"flare", "tail", "halo"}, {0.0f, 0.15f, 0.15f, 0.17f},
    {0.075f, 0.25f, 0.5f, 0.5f}};
// The null halo name leaves that part empty, which matches the two parts this flare's Render asks
// for.
const ovPlayerMuzzleFlareBase::Description c_spreadFlare = {
    "flare_spread", "/weapons/quinspread/", {"flare", "tail", nullptr}, {0.0f, 0.2f, 0.05f, 0.05f},
    {0.075f, 0.5f, 0.2f, 0.1f}};
const ovPlayerMuzzleFlareBase::Description c_homingFlare = {
    "flare_homing", "/weapons/quinhoming/", {"flare", nullptr, "halo"}, {0.0f, 0.05f, 0.15f, 0.05f},
    {0.075f, 0.25f, 0.5f, 0.5f}};

} // namespace

// Bolt flare.

ovQuinBoltMuzzleFlare::ovQuinBoltMuzzleFlare(ovWeaponBase* owner) : ovPlayerMuzzleFlareBase(owner, 0.1f, c_boltFlare)
{
}

// As t runs from 0 to 1 the flare shrinks to nothing while the halo grows. At level 3 and t = 0.5,
// s is 1.5 * 0.5 = 0.75 and h is 0.2 + 0.5 = 0.7. Levels outside 0 to 5 use the plain curves 1 - t
// and t.
void ovQuinBoltMuzzleFlare::Sizes(int32_t level, float t, float& s, float& h)
{
    switch (level)
    {
    case 0:
    case 1:
        s = 1.0f - t;
        h = 0.2f + 0.6f * t;
        break;
    case 2:
    case 3:
        s = 1.5f * (1.0f - t);
        h = 0.2f + 1.0f * t;
        break;
    case 4:
    case 5:
        s = 2.0f * (1.0f - t);
        h = 0.2f + 1.3f * t;
        break;
    default:
        s = 1.0f - t;
        h = t;
        break;
    }
}

void ovQuinBoltMuzzleFlare::Update(float dt)
{
    ovMuzzleEffectBase::Update(dt);
    CaptureMuzzle();
    // A new angle on each update makes the halo flicker instead of turning smoothly.
    DrawRollAngle();
}

void ovQuinBoltMuzzleFlare::Render()
{
    const float t = m_elapsed / m_duration;
    float s = 0.0f;
    float h = 0.0f;
    Sizes(GetWeaponLevel(), t, s, h);
    // Only the halo is dimmed and rolled; flare and tail fade by shrinking alone.
    const PartDraw parts[] = {{Part_Flare, s, 0.0f, -1.0f},
                              {Part_Halo, h, m_rollAngle, 1.0f - t},
                              {Part_Tail, s, 0.0f, -1.0f}};
    DrawParts(parts, 3);
}

// Spread flare.

ovQuinSpreadMuzzleFlare::ovQuinSpreadMuzzleFlare(ovWeaponBase* owner)
    : ovPlayerMuzzleFlareBase(owner, 0.1f, c_spreadFlare)
{
}

float ovQuinSpreadMuzzleFlare::Size(int32_t level, float t)
{
    // Holds the size steady for the first 30 percent of the life, so the flare starts at 0.7 for
    // level 1 and at 1.05 for level 2, then shrinks to 0.
    if (t < 0.3f)
        t = 0.3f;
    if (level == 0 || level == 1)
        return 1.0f - t;
    if (level >= 2 && level <= 6)
        return 1.5f * (1.0f - t);
    // Any other level keeps a constant size until the effect ends.
    return 1.0f;
}

void ovQuinSpreadMuzzleFlare::Initialise(ovWeaponFireRequestBase* request)
{
    // Has to run first, since it captures the position and orientation that the burst is given.
    ovPlayerMuzzleFlareBase::Initialise(request);
    ovParticleEmitterStem* stem = nullptr;
    // When no behaviour can be taken, the burst is skipped and the shot still has its flare and
    // light. The stem is used only on success.
    if (auto* burst = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_QuinSpreadMuzzle>(
            ovGraphicsEventsManager::EventType_QuinSpreadMuzzle, stem))
        burst->Begin(*stem, m_position, m_orientation.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)));
}

void ovQuinSpreadMuzzleFlare::Update(float dt)
{
    ovMuzzleEffectBase::Update(dt);
    CaptureMuzzle();
}

void ovQuinSpreadMuzzleFlare::Render()
{
    const float s = Size(GetWeaponLevel(), m_elapsed / m_duration);
    const PartDraw parts[] = {{Part_Flare, s, 0.0f, -1.0f}, {Part_Tail, s, 0.0f, -1.0f}};
    DrawParts(parts, 2);
}

// Homing flare.

ovQuinHomingMuzzleFlare::ovQuinHomingMuzzleFlare(ovWeaponBase* owner)
    : ovPlayerMuzzleFlareBase(owner, 0.3f, c_homingFlare)
{
}

ovQuinHomingMuzzleFlare::ovQuinHomingMuzzleFlare(ovWeaponBase* owner, float duration)
    : ovPlayerMuzzleFlareBase(owner, duration, c_homingFlare)
{
}

// Levels 0 to 2 share the start 0.5 and differ in their end value; all others run from 0 to 1.
void ovQuinHomingMuzzleFlare::Range(int32_t level, float& a, float& b)
{
    static constexpr float c_ends[] = {1.2f, 1.5f, 1.7f};
    if (level >= 0 && level <= 2)
    {
        a = 0.5f;
        b = c_ends[level];
        return;
    }
    a = 0.0f;
    b = 1.0f;
}

void ovQuinHomingMuzzleFlare::Update(float dt)
{
    ovMuzzleEffectBase::Update(dt);
    DrawRollAngle();
}

void ovQuinHomingMuzzleFlare::Render()
{
    const float t = m_elapsed / m_duration;
    float a = 0.0f;
    float b = 0.0f;
    Range(GetWeaponLevel(), a, b);
    // The halo grows from a to b while the flare shrinks from b to a, and both dim together. At
    // level 1 and t = 0.25 the halo is 0.5 + 1.0 * 0.25 = 0.75, the flare is 0.5 + 1.0 * 0.75 =
    // 1.25, and both are at 0.75 brightness.
    const PartDraw parts[] = {{Part_Halo, a + (b - a) * t, 0.0f, 1.0f - t},
                              {Part_Flare, a + (b - a) * (1.0f - t), m_rollAngle, 1.0f - t}};
    DrawParts(parts, 2);
}

// Zidoder flare.

void ovQuinZidoderMuzzleFlare::Initialise(ovWeaponFireRequestBase* request)
{
    // Calls the root class directly, because ovPlayerMuzzleFlareBase::Initialise would also start
    // the homing flare's own light. The muzzle capture done there must therefore be repeated here,
    // ahead of the light.
    ovMuzzleEffectBase::Initialise(request);
    CaptureMuzzle();
    ovCreatePlayerMuzzlePointLightSource(m_position, spColor(0.5f, 0.5f, 0.5f, 2.0f), spColor(0.5f, 0.5f, 0.5f, 0.75f),
                                         15.0f, 0.0f, 0.1f, 0.3f);
}
