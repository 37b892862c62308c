/*
 * Implements the stem classes that draw or queue particles in their own way, and the factory that
 * picks a class for a type. The Render methods put their drawing between the owner's PreRender and
 * PostRender, while the Cull methods queue scene nodes for live particles instead. Behaviours
 * steer both through the numbered parameter slots, whose meaning changes from class to class. A
 * pass that needs another colour sets it on the stem, calls the colour function and then puts the
 * saved colour back, so later drawing is unaffected.
 */
#include "game/particles/OV_ParticleEmitterStemVariants.h"

#include "game/effects/OV_FrameDistortion.h"
#include "game/effects/OV_ParticleEmitterStem_Rotate.h"
#include "game/particles/OV_ParticleEmitterStem_GeminiTrail.h"
#include "game/materials/OV_GenericQuadStream.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneTraversal.h"
#include "shell/UT_ExecutionProfiler.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <cstring>

namespace
{

using Particle = spxParticleEmitterBase::ParticleBase;

constexpr float c_halfPi = 1.5707963f;

mlVector3D Xyz(const mlVector4D& v)
{
    return mlVector3D(v.x, v.y, v.z);
}

// Age runs from 0 at release to 1 at the end of life, so a particle at exactly 1 is still drawn
// and one past it is skipped.
bool Live(const Particle& particle)
{
    return particle.m_age <= 1.0f;
}

// The seconds since a particle's release.
float SecondsOld(const spxParticleEmitterBase& stem, const Particle& particle)
{
    // Undoes the scaling applied when ticking: age 0.5 at a rate of 0.25 per second is 2 seconds.
    // The rate must not be zero, and changing it during a particle's life changes the seconds
    // derived for it.
    return particle.m_age / stem.GetAgeRate();
}

// Render overrides that do not go through the base stem's Render use this and PostRender to keep
// the owner's two calls. The owner is looked up afresh each time.
void PreRender(const ovParticleEmitterStem& stem)
{
    if (ovParticleEmitterBehaviour* owner = stem.GetOwner())
        owner->PreRender();
}

void PostRender(const ovParticleEmitterStem& stem)
{
    if (ovParticleEmitterBehaviour* owner = stem.GetOwner())
        owner->PostRender();
}

// A whole 32-bit integer travelling as the bit pattern of a slot's first component.
int32_t ParameterWord(const ovParticleEmitterStem& stem, int slot)
{
    int32_t word = 0;
    // The writer must store the integer's bits, not its value as a float: a slot holding 1.0f
    // would read back here as 1065353216.
    std::memcpy(&word, &stem.Parameter(slot).x, sizeof(word));
    return word;
}

// Each channel times 255, truncated, low eight bits: alpha in the top byte, then red, green, blue.
uint32_t PackTruncated(const mlVector4D& colour)
{
    // For example, red 1, green 0.5, blue 0 and alpha 1 give 0xFFFF7F00, since 127.5 is cut to
    // 127. A channel above 1 wraps instead of clamping: 1.01 becomes 257 and then 1.
    const auto byte = [](float c) { return static_cast<uint32_t>(static_cast<int32_t>(c * 255.0f)) & 0xFFu; };
    return byte(colour.w) << 24 | byte(colour.x) << 16 | byte(colour.y) << 8 | byte(colour.z);
}

spColor ToColour(const mlVector4D& colour)
{
    return spColor(colour.x, colour.y, colour.z, colour.w);
}

} // namespace

// SimpleShadow

ovParticleEmitterStem_SimpleShadow::ovParticleEmitterStem_SimpleShadow(int capacity)
    : ovParticleEmitterStem_SimpleShadow(capacity, ovParticleEmitterType_SimpleShadow)
{
}

ovParticleEmitterStem_SimpleShadow::ovParticleEmitterStem_SimpleShadow(int capacity, ovParticleEmitterType type)
    : ovParticleEmitterStem(capacity, type)
{
    // Slot 2 holds the shadow's opacity factor and slot 3 its size factor, so by default a shadow
    // is as large as its particle with a quarter of the stem's alpha.
    SetParameter(2, mlVector4D(0.25f, 0.0f, 0.0f, 0.0f));
    SetParameter(3, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
}

void ovParticleEmitterStem_SimpleShadow::Render(const mlMatrix3x4& camera)
{
    utRunTimed(utExecution_ParticleStemRender,
               [&]
               {
                   PreRender(*this);
                   RenderShadows(camera);
                   spxParticleEmitterBase::Render(camera);
                   PostRender(*this);
               });
}

void ovParticleEmitterStem_SimpleShadow::RenderShadows(const mlMatrix3x4& camera)
{
    const mlVector4D& plane = Parameter(0);
    const auto near = [](float a, float b) { return a - b > -0.001f && a - b < 0.001f; };
    // Only a plane facing straight up z, to within 0.001, gets shadows. Slot 0 starts at zero and
    // fails this test, so there are none until a behaviour writes the plane.
    if (!near(plane.x, 0.0f) || !near(plane.y, 0.0f) || !near(plane.z, 1.0f))
        return;
    RenderShadows(camera, plane, Xyz(Parameter(1)), Parameter(3).x, Parameter(2).x);
}

void ovParticleEmitterStem_SimpleShadow::RenderShadows(const mlMatrix3x4&, const mlVector4D& plane,
                                                       const mlVector3D& light, float sizeFactor,
                                                       float opacityFactor)
{
    // A light along the plane never reaches it.
    if (light.z == 0.0f)
        return;
    // The sideways shift for each unit of height lost along the light. With light (1, 0, -1), step
    // is (1, 0, -1), and a particle at (0, 0, 5) over a plane at height 1 drops 4 units to (4, 0,
    // 1).
    const mlVector3D step(-light.x / light.z, -light.y / light.z, -1.0f);
    const spColor saved = GetColor();
    // The colour and vertex functions receive the stem, so the shadow colour has to be on the stem
    // itself while they run.
    SetColor(spColor(0.0f, 0.0f, 0.0f, saved.a * opacityFactor));
    const ColorFunction colour = GetColorFunction();
    const RadiusFunction radius = GetRadiusFunction();
    const VertexFunction vertex = GetVertexFunction();
    const Particle* particles = GetParticleArray();
    const int count = GetEnabledParticleCount();
    const auto shadow = [&](const Particle& p, mlVector3D& centre, mlVector3D& a, mlVector3D& b)
    {
        const float h = sizeFactor * radius(*this, p);
        const mlVector3D position(p.m_position);
        // The z part of step is -1, so moving by the height above the plane lands exactly at
        // plane.w. The two axes then lie flat in x and y.
        centre = position + step * (position.z - plane.w);
        a = mlVector3D(h, 0.0f, 0.0f);
        b = mlVector3D(0.0f, h, 0.0f);
    };
    mlVector3D centre, a, b;
    // A custom vertex function gets the particle and stem and works out its own corners; otherwise
    // plain quads with the default texture coordinates are enough.
    if (vertex != nullptr && vertex != VertexFunction_Default)
    {
        ovGeneric_QuadStreamVertexFunction stream;
        for (int i = 0; i < count; ++i)
            if (Live(particles[i]))
            {
                shadow(particles[i], centre, a, b);
                stream.Add(centre, a, b, particles[i], *this, vertex);
            }
    }
    else
    {
        ovPrimitiveDevicePS2_QuadStream stream(nullptr, true);
        for (int i = 0; i < count; ++i)
            if (Live(particles[i]))
            {
                shadow(particles[i], centre, a, b);
                const uint32_t packed = colour(*this, particles[i]);
                stream.AddNativeColor(centre, a, b, ovPrimitiveDevicePS2_QuadStream::s_defaultUVArray,
                                      ovNativeColour(packed), packed);
            }
    }
    // The particles themselves are drawn after the shadows and need the stem's own colour back.
    SetColor(saved);
}

// Fixed

ovParticleEmitterStem_Fixed::ovParticleEmitterStem_Fixed(int capacity)
    : ovParticleEmitterStem(capacity, ovParticleEmitterType_Fixed)
{
    // The reference direction that orients the quads, the x axis unless a behaviour writes
    // another.
    SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
}

bool ovParticleEmitterStem_Fixed::OrientedAxes(const mlVector3D& velocity, const mlVector3D& reference, float r,
                                               mlVector3D& w, mlVector3D& x)
{
    // Builds two axes at right angles to the velocity, so the quad faces along the direction of
    // travel. With velocity (0, 0, 2) and reference (1, 0, 0), u is (0, 2, 0), w is (4, 0, 0) and
    // x is (0, 8, 0); normalising then leaves the pure directions, which are scaled by r.
    mlVector3D u = mlVectorCross(velocity, reference);
    // A reference parallel to the velocity gives a zero cross product, so its components are
    // rotated to get another direction: (1, 0, 0) becomes (0, 1, 0).
    if (u.x == 0.0f && u.y == 0.0f && u.z == 0.0f)
        u = mlVectorCross(velocity, mlVector3D(reference.z, reference.x, reference.y));
    w = mlVectorCross(u, velocity);
    x = mlVectorCross(velocity, w);
    // Fails for a particle at rest, or when the rotated reference is parallel too, as (1, 1, 1) is
    // to itself. The caller then skips the particle.
    if (!w.NormaliseSafe() || !x.NormaliseSafe())
        return false;
    w *= r;
    x *= r;
    return true;
}

void ovParticleEmitterStem_Fixed::RenderOriented(ovParticleEmitterStem& stem, float spin)
{
    PreRender(stem);
    {
        const mlVector3D reference = Xyz(stem.Parameter(0));
        const RadiusFunction radius = stem.GetRadiusFunction();
        const VertexFunction vertex = stem.GetVertexFunction();
        const Particle* particles = stem.GetParticleArray();
        ovGeneric_QuadStreamVertexFunction stream;
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
        {
            const Particle& p = particles[i];
            mlVector3D w, x;
            if (!Live(p) || !OrientedAxes(mlVector3D(p.m_velocity), reference, radius(stem, p), w, x))
                continue;
            // Turns both axes within the quad's own plane by the particle's age in seconds times
            // spin, in radians. The second axis is a quarter turn ahead of the first, so they stay
            // perpendicular and keep their length; at angle 0 the result is w and x again.
            if (spin != 0.0f)
            {
                const float angle = SecondsOld(stem, p) * spin;
                const mlVector3D a = w * std::cos(angle) + x * std::sin(angle);
                const mlVector3D b = w * std::cos(angle + c_halfPi) + x * std::sin(angle + c_halfPi);
                w = a;
                x = b;
            }
            stream.Add(mlVector3D(p.m_position), w, x, p, stem, vertex);
        }
    }
    PostRender(stem);
}

void ovParticleEmitterStem_Fixed::Render(const mlMatrix3x4&)
{
    RenderOriented(*this, 0.0f);
}

// Fixed2

ovParticleEmitterStem_Fixed2::ovParticleEmitterStem_Fixed2(int capacity)
    : ovParticleEmitterStem(capacity, ovParticleEmitterType_Fixed2)
{
    SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
}

void ovParticleEmitterStem_Fixed2::Render(const mlMatrix3x4&)
{
    // Slot 0 is the reference direction as in the Fixed stem, and slot 1 adds the spin in radians
    // per second; left at zero, the quads do not turn.
    ovParticleEmitterStem_Fixed::RenderOriented(*this, Parameter(1).x);
}

// SimplePath

ovParticleEmitterStem_SimplePath::ovParticleEmitterStem_SimplePath(int capacity)
    : ovParticleEmitterStem(capacity, ovParticleEmitterType_SimplePath)
{
}

void ovParticleEmitterStem_SimplePath::Render(const mlMatrix3x4& camera)
{
    PreRender(*this);
    {
        const mlVector3D v0 = Xyz(Parameter(0));
        const mlVector3D acceleration = Xyz(Parameter(1));
        const RadiusFunction radius = GetRadiusFunction();
        const VertexFunction vertex = GetVertexFunction();
        const Particle* particles = GetParticleArray();
        ovGeneric_QuadStreamVertexFunction stream;
        for (int i = 0; i < GetEnabledParticleCount(); ++i)
        {
            const Particle& p = particles[i];
            if (!Live(p))
                continue;
            const float t = SecondsOld(*this, p);
            const float r = radius(*this, p);
            // The path is worked out from age at each draw and added to the stored position, which
            // is not changed. With v0 (0, 0, 4) and acceleration (0, 0, -2), a particle one second
            // old is drawn 3 units higher in z.
            const mlVector3D centre = mlVector3D(p.m_position) + v0 * t + acceleration * (0.5f * t * t);
            stream.Add(centre, camera[1] * r, camera[2] * r, p, *this, vertex);
        }
    }
    PostRender(*this);
}

// Geometry

ovParticleEmitterStem_Geometry::ovParticleEmitterStem_Geometry(int capacity)
    : ovParticleEmitterStem(capacity, ovParticleEmitterType_Geometry)
{
}

void ovParticleEmitterStem_Geometry::AddParticle(spSceneNode& node, const spxParticleEmitterBase& stem,
                                                 const ParticleBase& particle)
{
    spSceneTraversalInfo* info = spSceneTraversalInfo::GetTraversalInfo();
    spDisplayList* list = info != nullptr ? info->GetDisplayList(0) : nullptr;
    // The current matrix is the entry just below m_matrixStackTop, so an empty stack has none to
    // read.
    if (list == nullptr || info->m_matrixStackTop == info->m_matrixStack)
        return;
    mlVector3D direction(particle.m_velocity);
    // A particle at rest keeps the node unturned.
    direction.NormaliseSafe();
    // The model's x axis is turned onto the direction of travel, and the particle's radius sets
    // its size.
    const mlTransform transform(mlQuaternionFromVectorRotation(mlVectorX, direction),
                                mlVector3D(particle.m_position), stem.GetRadiusFunction()(stem, particle));
    // Has to come before m_matrix is read below, which otherwise might not yet reflect the
    // rotation, position and radius just given.
    transform.UpdateMatrixIfNecessary();
    mlMatrix3x4 matrix;
    mlMatrixMultiply(matrix, info->m_matrixStackTop[-1], transform.m_matrix);
    list->Add(&node, matrix, 63);
}

void ovParticleEmitterStem_Geometry::Cull()
{
    // Slot 0 carries a node pointer the stem does not own, so the node must stay alive as long as
    // the slot names it. The cast is needed because ParameterPointer returns a pointer to const.
    auto* node = static_cast<spSceneNode*>(const_cast<void*>(ParameterPointer(0)));
    if (IsDisabled() || node == nullptr)
        return;
    const Particle* particles = GetParticleArray();
    for (int i = 0; i < GetEnabledParticleCount(); ++i)
        if (Live(particles[i]))
            AddParticle(*node, *this, particles[i]);
}

// MultipleGeometry

ovParticleEmitterStem_MultipleGeometry::ovParticleEmitterStem_MultipleGeometry(int capacity)
    : ovParticleEmitterStem(capacity, ovParticleEmitterType_MultipleGeometry)
{
}

void ovParticleEmitterStem_MultipleGeometry::Cull()
{
    if (IsDisabled())
        return;
    const Particle* particles = GetParticleArray();
    for (int i = 0; i < GetEnabledParticleCount(); ++i)
    {
        const Particle& p = particles[i];
        // A user value outside the slots names no node.
        if (!Live(p) || p.m_user >= static_cast<uint32_t>(c_parameterCount))
            continue;
        // Each particle picks its model through m_user, the slot number given at release. The
        // value is unsigned, so a release with -1 arrives as 4294967295 and is dropped by the
        // range check above.
        auto* node = static_cast<spSceneNode*>(const_cast<void*>(ParameterPointer(static_cast<int>(p.m_user))));
        if (node != nullptr)
            ovParticleEmitterStem_Geometry::AddParticle(*node, *this, p);
    }
}

// Gemini

ovParticleEmitterStem_Gemini::ovParticleEmitterStem_Gemini(int capacity)
    : ovParticleEmitterStem(capacity, ovParticleEmitterType_Gemini)
{
}

void ovParticleEmitterStem_Gemini::Render(const mlMatrix3x4& camera)
{
    utRunTimed(utExecution_ParticleStemRender,
               [&]
               {
                   PreRender(*this);
                   spxParticleEmitterBase::Render(camera);
                   RenderSecondParticles(camera);
                   PostRender(*this);
               });
}

void ovParticleEmitterStem_Gemini::RenderSecondParticles(const mlMatrix3x4& camera)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    // Slot 0 is the size factor of the second image, slot 1 its blend mode, slot 2 its colour,
    // slot 3 its offset from the first and slot 4 an optional texture; without one, the texture
    // already set stays in use.
    const float k = Parameter(0).x;
    const mlVector4D& second = Parameter(2);
    const mlVector3D offset = Xyz(Parameter(3));
    device->SetRenderState(spRenderState_PixelBlendMode, ParameterWord(*this, 1));
    if (const void* texture = ParameterPointer(4))
        device->SetTexture(0, static_cast<const spTexture*>(texture));

    const ColorFunction colour = GetColorFunction();
    const RadiusFunction radius = GetRadiusFunction();
    const Particle* particles = GetParticleArray();
    const int count = GetEnabledParticleCount();
    if (GetRenderStyle() != RenderStyle_Streaks)
    {
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(nullptr, 1.0f, 0.0f);
        if (colour != ColorFunction_Default)
        {
            // The colour function reads the stem, so the second colour is put there for the whole
            // loop and taken off afterwards.
            const spColor saved = GetColor();
            SetColor(ToColour(second));
            for (int i = 0; i < count; ++i)
                if (Live(particles[i]))
                {
                    const uint32_t packed = colour(*this, particles[i]);
                    stream.AddNativeColor(mlVector3D(particles[i].m_position) + offset,
                                          k * radius(*this, particles[i]), ovNativeColour(packed), packed);
                }
            SetColor(saved);
        }
        else
        {
            // With the default function, one colour serves every particle, so it is packed once
            // and the stem's colour is not touched.
            const uint32_t packed = PackTruncated(second);
            const uint32_t native = ovNativeColour(packed);
            for (int i = 0; i < count; ++i)
                if (Live(particles[i]))
                {
                    stream.AddNativeColor(mlVector3D(particles[i].m_position) + offset,
                                          k * radius(*this, particles[i]), native, packed);
                }
        }
        return;
    }

    ovPrimitiveDevicePS2_QuadStream stream(nullptr, false);
    const spColor saved = GetColor();
    for (int i = 0; i < count; ++i)
    {
        const Particle& p = particles[i];
        if (!Live(p))
            continue;
        // The second colour is on the stem only for this call; the radius function below already
        // sees the stem's own colour again.
        SetColor(ToColour(second));
        const uint32_t packed = colour(*this, p);
        SetColor(saved);
        const float r = k * radius(*this, p);
        const mlVector3D position(p.m_position);
        const mlVector3D step = mlVector3D(p.m_velocity) * s_timeStep;
        mlVector3D n = position - camera[3];
        // A particle exactly at the camera has no viewing direction to normalise.
        if (n.MagnitudeSquared() == 0.0f)
            continue;
        n.Normalise();
        // Removes the part of the motion that runs along the line of sight. With n (1, 0, 0) and
        // step (0.5, 0.2, 0), across is (0, 0.2, 0), and for r = 1 the width axis w becomes (0, 1,
        // 0).
        const mlVector3D across = step - n * (step * n);
        const float length = across.Magnitude();
        // Motion almost straight towards or away from the camera leaves next to nothing to scale,
        // so a camera axis stands in and the division by a tiny length is avoided.
        const mlVector3D w = length < 0.001f ? camera[1] * r : across * (r / length);
        stream.AddNativeColor(position + offset, step + w, mlVectorCross(w, camera[0]),
                              ovPrimitiveDevicePS2_QuadStream::s_defaultUVArray, ovNativeColour(packed), packed);
    }
}

// FireySmoke

ovParticleEmitterStem_FireySmoke::ovParticleEmitterStem_FireySmoke(int capacity)
    : ovParticleEmitterStem_SimpleShadow(capacity, ovParticleEmitterType_FireySmoke)
{
}

void ovParticleEmitterStem_FireySmoke::Render(const mlMatrix3x4& camera)
{
    utRunTimed(utExecution_ParticleStemRender,
               [&]
               {
                   PreRender(*this);
                   // Shadows use fixed values, not slots 0 to 3, because those slots feed the
                   // second pass in this class. The light points straight down, so each shadow
                   // lies directly under its particle at height 0.02.
                   RenderShadows(camera, mlVector4D(0.0f, 0.0f, 1.0f, 0.02f), mlVector3D(0.0f, 0.0f, -1.0f), 1.35f,
                                 0.25f);
                   spxParticleEmitterBase::Render(camera);
                   RenderSecondParticles(camera);
                   PostRender(*this);
               });
}

void ovParticleEmitterStem_FireySmoke::RenderSecondParticles(const mlMatrix3x4&)
{
    const mlVector3D towardsCamera = -ovRenderingInfo::GetInstance()->GetCameraDirection() * Parameter(5).x;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    device->SetRenderState(spRenderState_PixelBlendMode, ParameterWord(*this, 1));
    device->SetTexture(0, static_cast<const spTexture*>(ParameterPointer(6)));
    // Streak stems get no second image.
    if (GetRenderStyle() == RenderStyle_Streaks)
        return;
    // Slot 0 is the size factor, slot 1 the blend mode, slot 2 the colour, slot 3 the point
    // particles are drawn towards, slot 4 the distance they shift towards it, slot 5 the shift
    // towards the camera and slot 6 the texture. The inherited constructor fills slots 2 and 3
    // with shadow defaults, so a behaviour should write both.
    const float k = Parameter(0).x;
    const mlVector3D centre = Xyz(Parameter(3));
    const float towardsCentre = Parameter(4).x;
    const ColorFunction colour = GetColorFunction();
    const RadiusFunction radius = GetRadiusFunction();
    const Particle* particles = GetParticleArray();
    const int count = GetEnabledParticleCount();
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(nullptr, 1.0f, 0.0f);
    const spColor saved = GetColor();
    SetColor(ToColour(Parameter(2)));
    for (int i = 0; i < count; ++i)
    {
        const Particle& p = particles[i];
        if (!Live(p))
            continue;
        const mlVector3D position(p.m_position);
        // A particle at the centre stays where it is.
        mlVector3D d = centre - position;
        if (!d.NormaliseSafe())
            d = mlVector3DZero;
        const uint32_t packed = colour(*this, p);
        // The shift is a fixed distance, not a fraction: with 0.5, a particle 3 units from the
        // centre is drawn 2.5 away, while one 0.2 away ends up 0.3 beyond it. Only the drawn place
        // moves, not the particle.
        stream.AddNativeColor(position + d * towardsCentre + towardsCamera, k * radius(*this, p),
                              ovNativeColour(packed), packed);
    }
    SetColor(saved);
}

// The factory.

ovParticleEmitterStem* ovCreateParticleEmitterStem(ovParticleEmitterType type, int32_t capacity)
{
    // The caller owns the new stem; the archive deletes those it builds in its destructor.
    switch (type)
    {
    case ovParticleEmitterType_SimpleShadow:
        return new ovParticleEmitterStem_SimpleShadow(capacity);
    case ovParticleEmitterType_Fixed:
        return new ovParticleEmitterStem_Fixed(capacity);
    case ovParticleEmitterType_Fixed2:
        return new ovParticleEmitterStem_Fixed2(capacity);
    case ovParticleEmitterType_SimplePath:
        return new ovParticleEmitterStem_SimplePath(capacity);
    case ovParticleEmitterType_Geometry:
        return new ovParticleEmitterStem_Geometry(capacity);
    case ovParticleEmitterType_MultipleGeometry:
        return new ovParticleEmitterStem_MultipleGeometry(capacity);
    case ovParticleEmitterType_Gemini:
        return new ovParticleEmitterStem_Gemini(capacity);
    case ovParticleEmitterType_Distortion:
        return new ovParticleEmitterStem_Distortion(capacity);
    case ovParticleEmitterType_Rotate:
        return new ovParticleEmitterStem_Rotate(capacity);
    case ovParticleEmitterType_GeminiTrail:
        return new ovParticleEmitterStem_GeminiTrail(capacity);
    case ovParticleEmitterType_FireySmoke:
        return new ovParticleEmitterStem_FireySmoke(capacity);
    // Every valid type but the standard one has its own case above, so the range check below lets
    // through just that one.
    default:
        break;
    }
    // The standard stem, and the later types as base stems answering for their type until their own
    // classes exist.
    if (type >= 0 && type < c_ovParticleEmitterTypeCount)
        return new ovParticleEmitterStem(capacity, type);
    kswInternal::FatalErrorStream::s_instance << kswInternal::FormatDebugString(
        "ovCreateParticleEmitterStem -- cannot create particle emitter stem of type (%s)",
        ovParticleEmitterTypeName(type));
}
