#pragma once
// Procedural textures: sub-scenes whose surfaces are redrawn every frame and used as animated
// textures by effects (the queen's fire plasma, the Dezev beam's smoke clouds, the glowing Dezev fire
// ball and a soft swirling cloud). The archive makes the ones the current sub-level needs when an
// in-game run starts and hands them out by their creation function.

#include "game/materials/OV_SubScene.h"

#include <vector>

class ovDezevFireyProjectileCentre;
class ovDezevFireyProjectileSphericalParticles;
class ovFirePlasma2D;
class ovGenericStreakyCarona;
class ovParticleEmitterBehaviour_DezevFireyProjectileHaloParticles;
class ovParticleEmitterBehaviour_DezevFireyProjectileOrb;
class ovParticleEmitterBehaviour_SwirlingCloud;
class ovSmokeCloud2D;
class spTexture;

class ovProceduralTexture : public ovSubScene
{
    SP_DECLARE_TYPE(ovProceduralTexture)

public:
    // Joins the game's active sub-scenes (when a game runs).
    ovProceduralTexture();
    // Leaves them.
    ~ovProceduralTexture() override;

    bool GetAlphaFromGreen() const { return m_alphaFromGreen; }
    spTexture* GetOverlayTexture() const { return m_overlayTexture; }

protected:
    // With alpha from green: the drawn green becomes the alpha, then the overlay texture is drawn over
    // the colour channels only.
    void PreEndFrame() override;

    bool m_alphaFromGreen = false;
    spTexture* m_overlayTexture = nullptr;
};

using ovProceduralTextureCreateFunction = ovProceduralTexture* (*)();

// 128 x 128 of fire plasma seen straight on.
class ovProceduralTexture_QueenFirePlasma : public ovProceduralTexture
{
    SP_DECLARE_TYPE(ovProceduralTexture_QueenFirePlasma)

public:
    ovProceduralTexture_QueenFirePlasma();
    static ovProceduralTexture* CreateProceduralTexture();

    ovFirePlasma2D& Simulation() const { return *m_simulation; }

private:
    ovFirePlasma2D* m_simulation;
};

// 256 x 256 of smoke clouds seen straight on.
class ovProceduralTexture_SmokeCloud : public ovProceduralTexture
{
    SP_DECLARE_TYPE(ovProceduralTexture_SmokeCloud)

public:
    ovProceduralTexture_SmokeCloud();
    static ovProceduralTexture* CreateProceduralTexture();

    ovSmokeCloud2D& Simulation() const { return *m_simulation; }

private:
    ovSmokeCloud2D* m_simulation;
};

// 128 x 128 of the Dezev fire ball: an orb of particles drawn with the swirling cloud, halo particles
// and the fire ball's streaks, centre and corona; every pixel's alpha is made full.
class ovProceduralTexture_DezevFireyProjectile : public ovProceduralTexture
{
    SP_DECLARE_TYPE(ovProceduralTexture_DezevFireyProjectile)

public:
    ovProceduralTexture_DezevFireyProjectile();
    ~ovProceduralTexture_DezevFireyProjectile() override;
    static ovProceduralTexture* CreateProceduralTexture();

    ovParticleEmitterBehaviour_DezevFireyProjectileOrb* GetOrb() const { return m_orb; }
    ovParticleEmitterBehaviour_DezevFireyProjectileHaloParticles* GetHalo() const { return m_halo; }

protected:
    void PreEndFrame() override;

private:
    ovParticleEmitterBehaviour_DezevFireyProjectileOrb* m_orb = nullptr;
    ovParticleEmitterBehaviour_DezevFireyProjectileHaloParticles* m_halo = nullptr;
    ovDezevFireyProjectileSphericalParticles* m_sphericalParticles = nullptr;
    ovDezevFireyProjectileCentre* m_centre = nullptr;
    ovGenericStreakyCarona* m_corona = nullptr;
};

// 128 x 128 of particles swirling about three vortices; alpha from their brightness, colour from
// "smoothsmoke".
class ovProceduralTexture_SwirlingCloud : public ovProceduralTexture
{
    SP_DECLARE_TYPE(ovProceduralTexture_SwirlingCloud)

public:
    ovProceduralTexture_SwirlingCloud();
    ~ovProceduralTexture_SwirlingCloud() override;
    static ovProceduralTexture* CreateProceduralTexture();

    ovParticleEmitterBehaviour_SwirlingCloud* GetBehaviour() const { return m_behaviour; }

private:
    ovParticleEmitterBehaviour_SwirlingCloud* m_behaviour = nullptr;
};

class ovProceduralTextureArchive
{
public:
    struct Texture
    {
        ovProceduralTexture* m_texture;
        ovProceduralTextureCreateFunction m_create;
    };

    // The textures of the current sub-level, their surfaces made at once: 22 the swirling cloud, the
    // Dezev fire ball and the smoke cloud; 27 the swirling cloud; 18 the queen's fire plasma; none
    // elsewhere. Becomes the instance.
    ovProceduralTextureArchive();
    // Deletes every texture (each leaves the active sub-scenes).
    ~ovProceduralTextureArchive();
    ovProceduralTextureArchive(const ovProceduralTextureArchive&) = delete;
    ovProceduralTextureArchive& operator=(const ovProceduralTextureArchive&) = delete;

    // The texture made by the function; null when the sub-level has none.
    ovProceduralTexture* FindTexture(ovProceduralTextureCreateFunction create) const;
    const std::vector<Texture>& GetTextures() const { return m_textures; }

    static ovProceduralTextureArchive* GetInstance() { return s_instance; }

private:
    std::vector<Texture> m_textures;

    static ovProceduralTextureArchive* s_instance;
};

// The texture of the surface of the archive's procedural texture of class T; null without an archive,
// without such a texture or without its surface's texture.
spTexture* ovProceduralTextureArchive_FindTexture(ovProceduralTextureCreateFunction create);

template <typename T>
spTexture* ovProceduralTextureArchive_FindTexture()
{
    return ovProceduralTextureArchive_FindTexture(&T::CreateProceduralTexture);
}
