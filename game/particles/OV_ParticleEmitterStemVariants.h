#pragma once
// The stem classes that draw their particles otherwise than the engine's balls and streaks: flat
// squares across the particles' velocities (still, or spinning), camera-facing squares moved along an
// analytic path, particles with dark squares cast onto a ground plane beneath them, a scene-node model
// per particle, and particles drawn twice (a second, differently coloured, sized and offset copy, or a
// glowing core drawn inside shadowed smoke).
// Each reads its settings from the parameter slots its behaviour fills.

#include "game/particles/OV_ParticleEmitterStem.h"

class spSceneNode;
class spTexture;

// Type 1. Slots: 0 ground plane (normal xyz, height w; zero: no shadows), 1 light direction xyz,
// 2 x shadow opacity factor (0.25), 3 x shadow size factor (1).
class ovParticleEmitterStem_SimpleShadow : public ovParticleEmitterStem
{
public:
    explicit ovParticleEmitterStem_SimpleShadow(int capacity);
    ~ovParticleEmitterStem_SimpleShadow() override = default;

    // Inside profiler block 28: the owner's PreRender, the shadows, the particles, the owner's PostRender.
    void Render(const mlMatrix3x4& camera) override;
    // The shadows on the plane of slot 0 when its normal is (0, 0, 1) within 0.001 on each axis.
    virtual void RenderShadows(const mlMatrix3x4& camera);
    // A black square of half size sizeFactor x radius per live particle, moved along the light onto the
    // height plane.w, at opacityFactor of the stem's alpha. A light with no downward part casts none.
    virtual void RenderShadows(const mlMatrix3x4& camera, const mlVector4D& plane, const mlVector3D& light,
                               float sizeFactor, float opacityFactor);

protected:
    // For the shadowed stems of other types.
    ovParticleEmitterStem_SimpleShadow(int capacity, ovParticleEmitterType type);
};

// Type 11: smoke with a glowing core. The particles with their shadows cast straight down onto the
// plane at 0.02, then each live one again as a sprite moved towards a centre and towards the camera.
// Slots of the second sprites: 0 x size factor, 1 first word the pixel blend mode, 2 colour (x red,
// y green, z blue, w alpha), 3 xyz the centre, 4 x the move towards the centre, 5 x the move towards the
// camera, 6 the texture.
class ovParticleEmitterStem_FireySmoke : public ovParticleEmitterStem_SimpleShadow
{
public:
    explicit ovParticleEmitterStem_FireySmoke(int capacity);
    ~ovParticleEmitterStem_FireySmoke() override = default;

    // Inside profiler block 28: the owner's PreRender, the shadows (size 1.35, opacity 0.25), the
    // particles, the second sprites, the owner's PostRender.
    void Render(const mlMatrix3x4& camera) override;
    // Sets the blend mode and texture; the sprites unless the render style is streaks. The stem's colour
    // is the same afterwards. Fatal without a current rendering info.
    virtual void RenderSecondParticles(const mlMatrix3x4& camera);
};

// Type 2. Slot 0: reference direction xyz (1, 0, 0). Its behaviour places the particles with
// ReleaseParticle and ends the effect: the stem neither releases, moves nor gives itself back.
class ovParticleEmitterStem_Fixed : public ovParticleEmitterStem
{
public:
    explicit ovParticleEmitterStem_Fixed(int capacity);
    ~ovParticleEmitterStem_Fixed() override = default;

    // A square across each live particle's velocity, through the vertex function.
    void Render(const mlMatrix3x4& camera) override;
    void Update() override {}
    void Tick(float, int, int) override {}

    // The half-axes w and x of the square of radius r lying across the velocity, from the reference
    // direction (or (P.z, P.x, P.y) when the velocity is parallel to it); false when the velocity or the
    // reference is zero, which gives no orientation.
    static bool OrientedAxes(const mlVector3D& velocity, const mlVector3D& reference, float r, mlVector3D& w,
                             mlVector3D& x);
    // The squares of a stem's live particles, each turned in its plane by spin x the seconds since its
    // release, between the owner's PreRender and PostRender.
    static void RenderOriented(ovParticleEmitterStem& stem, float spin);
};

// Type 3: Fixed's squares turning at slot 1 x radians per second (0: still), with the base stem's
// release and motion.
class ovParticleEmitterStem_Fixed2 : public ovParticleEmitterStem
{
public:
    explicit ovParticleEmitterStem_Fixed2(int capacity);
    ~ovParticleEmitterStem_Fixed2() override = default;

    void Render(const mlMatrix3x4& camera) override;
};

// Type 4. Slots: 0 path start velocity xyz, 1 path acceleration xyz.
class ovParticleEmitterStem_SimplePath : public ovParticleEmitterStem
{
public:
    explicit ovParticleEmitterStem_SimplePath(int capacity);
    ~ovParticleEmitterStem_SimplePath() override = default;

    // A camera-facing square per live particle at position + V0 t + A t^2 / 2, t the seconds since its
    // release; the stored positions stay.
    void Render(const mlMatrix3x4& camera) override;
};

// Type 5. Slot 0: the scene node drawn for every particle (none: nothing).
class ovParticleEmitterStem_Geometry : public ovParticleEmitterStem
{
public:
    explicit ovParticleEmitterStem_Geometry(int capacity);
    ~ovParticleEmitterStem_Geometry() override = default;

    // Draws nothing itself.
    void Render(const mlMatrix3x4&) override {}
    // One display-list entry per live particle: the node turned from +X onto the velocity, at the
    // particle, scaled by its radius.
    void Cull() override;

    // The entry of one particle into the current traversal's first display list.
    static void AddParticle(spSceneNode& node, const spxParticleEmitterBase& stem, const ParticleBase& particle);
};

// Type 6. Slots 0 to 31: a scene node each; a particle draws the node of the slot its user value names.
class ovParticleEmitterStem_MultipleGeometry : public ovParticleEmitterStem
{
public:
    explicit ovParticleEmitterStem_MultipleGeometry(int capacity);
    ~ovParticleEmitterStem_MultipleGeometry() override = default;

    void Render(const mlMatrix3x4&) override {}
    // As the geometry stem's, the node by each particle's slot; a particle whose slot is empty or
    // outside 0 to 31 is skipped.
    void Cull() override;
};

// Type 7. Slots: 0 x radius factor of the second copy, 1 first word the pixel blend mode it is drawn
// with, 2 its colour (x red, y green, z blue, w alpha), 3 xyz its offset, 4 its texture (none: the
// stem's).
class ovParticleEmitterStem_Gemini : public ovParticleEmitterStem
{
public:
    explicit ovParticleEmitterStem_Gemini(int capacity);
    ~ovParticleEmitterStem_Gemini() override = default;

    // Inside profiler block 28: the owner's PreRender, the particles, their second copies, the owner's
    // PostRender.
    void Render(const mlMatrix3x4& camera) override;
    // The second copies: sprites, or streaks when the render style is streaks.
    virtual void RenderSecondParticles(const mlMatrix3x4& camera);
};
