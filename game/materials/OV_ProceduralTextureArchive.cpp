/*
 * Renders animated pictures, made from particles or flat simulations, into small surfaces that
 * serve as textures. Each concrete texture's constructor sets the surface size, places the camera
 * and fills the scene; PreEndFrame then adjusts the drawn pixels where a class needs it. The
 * archive picks a list of creation functions by sub-level, runs them in order and keeps each
 * result beside its function. That function is the key for lookups, including one made by a
 * constructor here while the archive is still being filled.
 */
#include "game/materials/OV_ProceduralTextureArchive.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/materials/OV_CellularSimulations2D.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_ProceduralTextureBehaviours.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderSurfaceUtil.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_ParticleFunctions.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderSurface.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/scene/SP_Camera.h"

ovProceduralTextureArchive* ovProceduralTextureArchive::s_instance = nullptr;

namespace
{

// About a tenth of the largest float, so a duration this long stays finite even when ordinary
// times are added to it.
constexpr float c_endless = 3.4e37f;
const mlVector3D c_origin(0.0f, 0.0f, 0.0f);

spTexture* EffectTexture(const char* name)
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(name) : nullptr;
}

// The camera of the flat simulations: looking down -z at the plane z = 0 from the height.
void LookDown(spCamera& camera, float height, float fieldOfView)
{
    camera.SetPosition(mlVector3D(0.0f, 0.0f, height));
    // Turns the +x view direction to -z. At height 1 with a 90 degree field, half the width seen
    // at z = 0 is 1 x tan 45 = 1, so the frame spans -1 to 1 there.
    camera.SetOrientation(mlQuaternionFromVectorRotation(mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, -1.0f)));
    camera.SetFieldOfView(fieldOfView);
}

// An effect group child of the scene that clears depth write after its colour-precise drawing.
spxEffectGroup* MakeEffectGroup(spSceneNode& scene)
{
    auto* group = new spxEffectGroup;
    group->SetRenderBehaviour(new ovPreciseColorBlendAndDepthWriteClearBehaviour, spSceneNodeBehaviourUsage_Owned);
    // The calling constructors keep no pointer to the group; it stays reachable through this link
    // to the scene.
    group->SetParent(&scene);
    return group;
}

// A stem of the capacity, ready for the behaviour, in the group.
ovParticleEmitterStem& MakeStem(spxEffectGroup& group, const ovParticleEmitterBehaviour& behaviour, int capacity)
{
    auto* stem = new ovParticleEmitterStem(capacity);
    stem->Initialise(behaviour.Request());
    group.AddEffect(stem);
    return *stem;
}

} // namespace

// ovProceduralTexture

ovProceduralTexture::ovProceduralTexture()
{
    // Runs before the derived constructor, so the scene is registered while still empty, and a
    // virtual call made on it at this point reaches this class's version.
    if (ovGame::s_instance != nullptr)
        ovGame::s_instance->ActivateSubScene(this);
}

ovProceduralTexture::~ovProceduralTexture()
{
    if (ovGame::s_instance != nullptr && ovGame::s_instance->IsSubSceneActive(this))
        ovGame::s_instance->DeactivateSubScene(this);
}

void ovProceduralTexture::PreEndFrame()
{
    if (!m_alphaFromGreen)
        return;
    spRenderSurface* surface = RenderSurface();
    // Green must be copied before the overlay replaces it. A pixel drawn with green 0x40 gets
    // alpha 0x40, and the write mask below keeps that alpha while the overlay changes the colour.
    ovRenderSurfaceUtil::MoveGreenToAlpha(*surface, *surface);
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
    {
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
        environment->SetRenderOption(ovRegulatedRenderOption_DepthTest, false);
    }
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    device->SetTexture(0, m_overlayTexture);
    device->SetRenderState(spRenderState_FrameBufferWriteMask, 0x00FFFFFF);
    const spScreenVertex corner0{0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 1.0f};
    const spScreenVertex corner1{static_cast<float>(GetWidth()), static_cast<float>(GetHeight()), 0xFFFFFFFFu, 1.0f,
                                 0.0f};
    spImmediate::RenderRect(corner0, corner1);
    device->SetTexture(0, nullptr);
    if (environment != nullptr)
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
    device->SetRenderState(spRenderState_FrameBufferWriteMask, static_cast<int>(0xFFFFFFFFu));
}

// Queen fire plasma

ovProceduralTexture_QueenFirePlasma::ovProceduralTexture_QueenFirePlasma() : m_simulation(new ovFirePlasma2D)
{
    SetRenderSurfaceResolution(128, 128);
    SetRenderSurfaceBitDepth(32);
    SetBackgroundColor(spColor(0.0f, 0.0f, 0.0f, 1.0f));
    LookDown(Camera(), 1.0f, 90.0f);
    // The scene's tree holds the simulation through this link; m_simulation is a plain pointer for
    // Simulation(), and the class declares no destructor that deletes it.
    m_simulation->SetParent(this);
}

// The archive deletes the returned object, and FindTexture compares this function's address, so
// each texture class needs a creation function of its own.
ovProceduralTexture* ovProceduralTexture_QueenFirePlasma::CreateProceduralTexture()
{
    return new ovProceduralTexture_QueenFirePlasma;
}

// Smoke cloud

ovProceduralTexture_SmokeCloud::ovProceduralTexture_SmokeCloud() : m_simulation(new ovSmokeCloud2D)
{
    SetRenderSurfaceResolution(256, 256);
    SetRenderSurfaceBitDepth(32);
    SetBackgroundColor(spColor(0.0f, 0.0f, 0.0f, 1.0f));
    LookDown(Camera(), 1.0f, 90.0f);
    m_simulation->SetParent(this);
}

ovProceduralTexture* ovProceduralTexture_SmokeCloud::CreateProceduralTexture()
{
    return new ovProceduralTexture_SmokeCloud;
}

// Dezev firey projectile

ovProceduralTexture_DezevFireyProjectile::ovProceduralTexture_DezevFireyProjectile()
    : m_orb(new ovParticleEmitterBehaviour_DezevFireyProjectileOrb),
      m_halo(new ovParticleEmitterBehaviour_DezevFireyProjectileHaloParticles),
      m_sphericalParticles(new ovDezevFireyProjectileSphericalParticles), m_centre(new ovDezevFireyProjectileCentre),
      m_corona(new ovGenericStreakyCarona)
{
    SetRenderSurfaceResolution(128, 128);
    SetBackgroundColor(spColor(0.0f, 0.0f, 0.0f, 1.0f));
    // With the identity orientation the view runs along +x, so from x = -3.5 the camera faces the
    // origin, where the parts are placed.
    Camera().SetPosition(mlVector3D(-3.5f, 0.0f, 0.0f));
    Camera().SetOrientation(mlQuaternionIdentity);
    Camera().SetFieldOfView(45.0f);
    spxEffectGroup* group = MakeEffectGroup(*this);

    ovParticleEmitterStem& orbStem = MakeStem(*group, *m_orb, 100);
    m_orb->Begin(orbStem, c_origin, 0.8f, 100);
    // Null unless the swirling cloud is already in the archive, which is why that texture has to
    // come first in the sub-level's list.
    orbStem.SetTexture(ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>());
    orbStem.SetRadius(0.3f);
    orbStem.SetColor(spColor(1.0f, 0.5f, 0.25f, 0.25f));
    orbStem.SetPixelBlend(10);

    ovParticleEmitterStem& haloStem = MakeStem(*group, *m_halo, 200);
    m_halo->m_texture = EffectTexture("haloparticle");
    m_halo->m_duration = c_endless;
    m_halo->m_speedMin = 0.75f;
    m_halo->m_speedMax = 1.25f;
    m_halo->m_sphericalSpread = true;
    m_halo->m_airResistance = 0.025f;
    // Begin comes after the behaviour's fields and before the stem's settings, so it can read the
    // former and cannot overwrite the latter.
    m_halo->Begin(haloStem);
    haloStem.SetParticleLife(0.75f);
    haloStem.SetReleaseRate(166.0f);
    haloStem.SetRadius(0.125f);
    haloStem.SetRadiusDelta(-0.125f);
    haloStem.SetReleaseVelocity(c_origin);
    haloStem.SetColor(spColor(1.0f, 0.5f, 0.25f, 1.0f));
    haloStem.SetPixelBlend(10);
    haloStem.SetColorFunction(ovParticleColorFunction_FadeAlphaIn);
    haloStem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);

    m_sphericalParticles->Begin(c_origin);
    m_centre->Begin(c_origin);
    const spColor glow(1.0f, 0.5f, 0.25f, 0.125f);
    m_corona->Begin(c_origin, glow, glow, c_endless, 3.25f, 3.25f, 0.3f, 0.3f, c_origin, 0.25f);
    // These three are not part of the effect group. A kick node holding a reference to each joins
    // the scene instead, while the objects themselves stay owned by this class and are deleted in
    // its destructor.
    ovScheduledObject* const kicked[] = {m_sphericalParticles, m_centre, m_corona};
    for (ovScheduledObject* object : kicked)
        (new ovKickScheduledObject(*object))->SetParent(this);
}

ovProceduralTexture_DezevFireyProjectile::~ovProceduralTexture_DezevFireyProjectile()
{
    delete m_orb;
    delete m_halo;
    // The kick nodes go with the scene's tree after this, without reaching their objects again.
    delete m_sphericalParticles;
    delete m_centre;
    delete m_corona;
}

ovProceduralTexture* ovProceduralTexture_DezevFireyProjectile::CreateProceduralTexture()
{
    return new ovProceduralTexture_DezevFireyProjectile;
}

void ovProceduralTexture_DezevFireyProjectile::PreEndFrame()
{
    // Runs instead of the base version, so m_alphaFromGreen and the overlay have no effect in this
    // class. Filling after the drawing replaces whatever alpha the particles left.
    ovRenderSurfaceUtil::FillBuffer(*RenderSurface(), 0xFF000000u);
}

// Swirling cloud

ovProceduralTexture_SwirlingCloud::ovProceduralTexture_SwirlingCloud()
    : m_behaviour(new ovParticleEmitterBehaviour_SwirlingCloud)
{
    SetRenderSurfaceResolution(128, 128);
    SetBackgroundColor(spColor(0.0f, 0.0f, 0.0f, 0.0f));
    LookDown(Camera(), 8.0f, 45.0f);
    // Turns on the work in the base PreEndFrame. The background is black, so where no particle was
    // drawn green is 0 and the alpha becomes 0 too.
    m_alphaFromGreen = true;
    m_overlayTexture = EffectTexture("smoothsmoke");
    spxEffectGroup* group = MakeEffectGroup(*this);
    ovParticleEmitterStem& stem = MakeStem(*group, *m_behaviour, 250);
    ovParticleEmitterBehaviour_SwirlingCloud& b = *m_behaviour;
    b.m_texture = EffectTexture("smoothsmoke");
    b.m_duration = c_endless;
    b.m_speedMax = 2.5f;
    b.m_speedMin = 1.0f;
    b.m_sphericalSpread = true;
    b.m_boxMin = mlVector3D(-0.05f, -0.05f, 0.0f);
    b.m_boxMax = mlVector3D(0.05f, 0.05f, 0.0f);
    b.m_airResistance = 0.05f;
    b.m_vortexCentre = c_origin;
    b.m_vortexAngle[0] = 0.0f;
    b.m_vortexAngle[1] = 1.0367256f;
    b.m_vortexAngle[2] = 2.0734513f;
    for (float& speed : b.m_vortexSpeed)
        speed = 4.08407f;
    b.m_pulseStep[0] = 0.20943952f;
    b.m_pulseStep[1] = 0.15707964f;
    b.Begin(stem);
    stem.SetParticleLife(3.0f);
    // 83 released x 3 of life is 249 particles alive at once, one below the capacity of 250. Raise
    // the rate or the life only together with the capacity given to MakeStem.
    stem.SetReleaseRate(83.0f);
    stem.SetRadius(0.4f);
    stem.SetRadiusDelta(0.0f);
    stem.SetReleaseVelocity(c_origin);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.25f));
    stem.SetPixelBlend(10);
}

ovProceduralTexture_SwirlingCloud::~ovProceduralTexture_SwirlingCloud()
{
    delete m_behaviour;
}

ovProceduralTexture* ovProceduralTexture_SwirlingCloud::CreateProceduralTexture()
{
    return new ovProceduralTexture_SwirlingCloud;
}

// ovProceduralTextureArchive

ovProceduralTextureArchive::ovProceduralTextureArchive()
{
    // Set before any texture is made, because the Dezev constructor looks up the swirling cloud
    // through GetInstance. Set after the loop, that lookup would return null and the orb would get
    // no texture.
    s_instance = this;
    static const ovProceduralTextureCreateFunction s_subLevel22[] = {
        &ovProceduralTexture_SwirlingCloud::CreateProceduralTexture,
        &ovProceduralTexture_DezevFireyProjectile::CreateProceduralTexture,
        &ovProceduralTexture_SmokeCloud::CreateProceduralTexture};
    static const ovProceduralTextureCreateFunction s_subLevel27[] = {
        &ovProceduralTexture_SwirlingCloud::CreateProceduralTexture};
    static const ovProceduralTextureCreateFunction s_subLevel18[] = {
        &ovProceduralTexture_QueenFirePlasma::CreateProceduralTexture};
    // Both stay null for a sub-level without a list; the creation loop then runs no times and the
    // archive stays empty.
    const ovProceduralTextureCreateFunction* begin = nullptr;
    const ovProceduralTextureCreateFunction* end = nullptr;
    switch (ovMetaGameTransientData::GetSubLevel())
    {
    case 22:
        begin = std::begin(s_subLevel22), end = std::end(s_subLevel22);
        break;
    case 27:
        begin = std::begin(s_subLevel27), end = std::end(s_subLevel27);
        break;
    case 18:
        begin = std::begin(s_subLevel18), end = std::end(s_subLevel18);
        break;
    default:
        break;
    }
    // One at a time: the Dezev texture finds the swirling cloud made before it.
    for (const ovProceduralTextureCreateFunction* create = begin; create != end; ++create)
        m_textures.push_back({(*create)(), *create});
    // The returned surface is ignored; the call is there so that the surface is made now and not
    // at the first lookup.
    for (const Texture& texture : m_textures)
        texture.m_texture->RenderSurface();
}

ovProceduralTextureArchive::~ovProceduralTextureArchive()
{
    for (const Texture& texture : m_textures)
        delete texture.m_texture;
    m_textures.clear();
    // Another archive may have become the instance since, and its registration must survive this
    // destructor.
    if (s_instance == this)
        s_instance = nullptr;
}

ovProceduralTexture* ovProceduralTextureArchive::FindTexture(ovProceduralTextureCreateFunction create) const
{
    for (const Texture& texture : m_textures)
        if (texture.m_create == create)
            return texture.m_texture;
    return nullptr;
}

// Null is passed along at each step, so callers must accept a null result: in sub-level 27 the
// Dezev function has no entry and the lookup gives null.
spTexture* ovProceduralTextureArchive_FindTexture(ovProceduralTextureCreateFunction create)
{
    const ovProceduralTextureArchive* archive = ovProceduralTextureArchive::GetInstance();
    ovProceduralTexture* texture = archive != nullptr ? archive->FindTexture(create) : nullptr;
    spRenderSurface* surface = texture != nullptr ? texture->RenderSurface() : nullptr;
    return surface != nullptr ? surface->GetTexture() : nullptr;
}
