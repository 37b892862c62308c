/*
 * Simulates a strand of slime as two moving particles joined by a Hermite curve. Each Update
 * applies the forces, rebuilds the curve and then either breaks the strand at the ground, splits
 * it in three when it is stretched too far, or leaves it whole. Both kinds of break go through
 * BuildSubdivision, which turns a stretch of the curve into this strand, a cheap object or another
 * pooled strand. Velocities drive the ends, while stored tangents keep a new piece in the shape it
 * was cut with until their weight has run down.
 */
#include "game/effects/OV_SlimeCurveSimulation.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_CheapSlimeCurveObject.h"
#include "game/effects/OV_CurveSegmentVisual.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"

#include "shell/SH_Random.h"

#include <algorithm>
#include <cmath>

int ovSlimeCurveSimulation::s_instanceCount = 0;
// Changes only when a strand goes from idle to running or back, so Begin, End and the destructor
// each test IsActive before touching it.
int ovSlimeCurveSimulation::s_activeCount = 0;

namespace
{

constexpr float c_gravity = 9.8f;
constexpr float c_launchPush = 20.0f;
constexpr float c_shapeVelocityShare = 0.6f;
// Pieces with every end slower sideways than 1.58 and closer than 0.5 become cheap objects.
constexpr float c_cheapHorizontalSpeedSquared = 2.4964f;
constexpr float c_cheapLengthSquared = 0.25f;
// A parent living longer than this hands its lifetime on to its pieces.
constexpr float c_inheritedLifetime = 5.0f;
constexpr float c_sampleSpacing = 0.05f;
constexpr int c_maximumSamples = 10;
// Together with the spacing this ends strands shorter than about 0.2 at their first ground
// contact.
constexpr int c_minimumSamples = 4;
constexpr float c_shortestPiece = 0.05f;
constexpr float c_slowestContact = 0.3f;
constexpr float c_splatLift = 0.05f;
constexpr float c_flatTolerance = 0.001f;

float Unit()
{
    return shRandom::GetInstance()->GetFloat(0.0f, 1.0f);
}

float Signed()
{
    return -1.0f + 2.0f * Unit();
}

// Signed distance from the plane for a unit normal, negative below it; w is the normal's product
// with a point of the plane.
float Height(const mlVector4D& plane, const mlVector3D& p)
{
    return plane.x * p.x + plane.y * p.y + plane.z * p.z - plane.w;
}

mlVector3D Normal(const mlVector4D& plane)
{
    return mlVector3D(plane.x, plane.y, plane.z);
}

} // namespace

// Holds a pointer to the curve, which must outlive this object, but copies the velocities, so
// moving the particles later does not change what it returns.
ovCurveSubdivision::ovCurveSubdivision(const utHermiteCurveSegment& curve, const plPhysicsKinematicParticle& endA,
                                       const plPhysicsKinematicParticle& endB)
    : m_curve(&curve), m_speedA(endA.GetVelocity().Magnitude()), m_speedB(endB.GetVelocity().Magnitude()),
      m_velocityA(endA.GetVelocity()), m_velocityB(endB.GetVelocity())
{
}

mlVector3D ovCurveSubdivision::Velocity(float t) const
{
    // Direction and speed are blended separately, so that speed is not lost in the middle. Between
    // (2, 0, 0) and (0, 2, 0) the half-way speed is 2, where a plain blend would give about 1.41.
    mlVector3D direction = m_velocityA + (m_velocityB - m_velocityA) * t;
    // Opposite ends of one speed cancel half way: no direction there.
    if (!direction.NormaliseSafe())
        return mlVector3D(0.0f, 0.0f, 0.0f);
    return direction * (m_speedA + (m_speedB - m_speedA) * t);
}

ovSlimeCurveSimulation::ovSlimeCurveSimulation(ovCurveSegmentVisual* visual) : m_visual(visual)
{
    ++s_instanceCount;
}

ovSlimeCurveSimulation::~ovSlimeCurveSimulation()
{
    // The archive deletes its pools with the strands still running.
    if (IsActive())
        --s_activeCount;
    --s_instanceCount;
}

ovScheduledObject* ovSlimeCurveSimulation::CreationMethod()
{
    return new ovSlimeCurveSimulation(new ovCurveSegmentVisual);
}

ovSlimeCurveSimulation* ovSlimeCurveSimulation::Occur(const utHermiteCurveSegment& segment, bool flag,
                                                      int generation, float radiusScale,
                                                      const mlVector3D* tangentA, const mlVector3D* tangentB,
                                                      float wobbleStart, float wobbleEnd,
                                                      const ovSlimeCurveSimulationTraits& traits)
{
    ovSlimeCurveSimulation* strand = ovScheduledObjectArchive_FindFreeObject<ovSlimeCurveSimulation>();
    // With the pool used up no strand starts, and the caller gets null.
    if (strand == nullptr)
        return nullptr;
    strand->m_visual->SetRadiusScale(radiusScale);
    strand->m_visual->SetBaseColor(traits.m_colour);
    strand->m_visual->SetSpriteCountScale(traits.m_spriteCountScale);
    strand->Begin(segment, flag, generation, radiusScale, tangentA, tangentB, wobbleStart, wobbleEnd, traits);
    return strand;
}

void ovSlimeCurveSimulation::Begin(const utHermiteCurveSegment& segment, bool flag, int generation,
                                   float radiusScale, const mlVector3D* tangentA, const mlVector3D* tangentB,
                                   float wobbleStart, float wobbleEnd, const ovSlimeCurveSimulationTraits& traits)
{
    // Tested before the base class starts the object, so that restarting a running strand does not
    // count it twice.
    if (!IsActive())
        ++s_activeCount;
    ovScheduledObject::Begin();
    m_endA.Initialise();
    m_endB.Initialise();
    m_generation = generation;
    m_age = 0.0f;
    m_flag = flag;
    m_groundCache = 0;
    m_lifetime = traits.m_lifetimeMinimum + Unit() * (traits.m_lifetimeMaximum - traits.m_lifetimeMinimum);
    m_traits = traits;
    m_radiusScale = radiusScale;
    m_wobbleStart = wobbleStart;
    m_wobbleEnd = wobbleEnd;
    // A 0 at either end asks for a random stretch of wobble, one unit long and starting between 0
    // and 100.
    if (m_wobbleStart == 0.0f || m_wobbleEnd == 0.0f)
    {
        m_wobbleStart = 100.0f * Unit();
        m_wobbleEnd = m_wobbleStart + 1.0f;
    }
    const utHermiteBase::Point start = segment(0.0f);
    const utHermiteBase::Point end = segment(1.0f);
    m_endA.SetPosition(start.position);
    // The tangents of the incoming segment serve as the velocities of the ends; the shape's own
    // tangents come through the two pointers.
    m_endA.SetVelocity(start.tangent);
    m_endB.SetPosition(end.position);
    m_endB.SetVelocity(end.tangent);
    // Both tangents are needed; with one missing the shape follows the velocities from the start.
    if (tangentA != nullptr && tangentB != nullptr)
    {
        m_endTangentA = *tangentA;
        m_endTangentB = *tangentB;
        m_tangentWeight = 1.0f;
    }
    else
    {
        m_endTangentA = mlVector3D(0.0f, 0.0f, 0.0f);
        m_endTangentB = mlVector3D(0.0f, 0.0f, 0.0f);
        m_tangentWeight = 0.0f;
    }
    RebuildShape();
    m_visual->Begin();
}

void ovSlimeCurveSimulation::RebuildShape()
{
    const float w = m_tangentWeight;
    // At weight 1 the stored tangents alone shape the curve, at 0 the velocities alone; at 0.25 it
    // is 0.45 of the velocity plus a quarter of the tangent. The start takes its velocity negated,
    // so two ends flying straight apart are joined by a straight line.
    const mlVector3D startTangent = m_endA.GetVelocity() * (-c_shapeVelocityShare * (1.0f - w)) + m_endTangentA * w;
    const mlVector3D endTangent = m_endB.GetVelocity() * (c_shapeVelocityShare * (1.0f - w)) + m_endTangentB * w;
    m_shape = utHermiteCurveSegment({m_endA.GetPosition(), startTangent}, {m_endB.GetPosition(), endTangent});
    m_curveLength = m_shape.Distance(5);
    m_endDistance = mlDistanceBetween(m_endB.GetPosition(), m_endA.GetPosition());
}

void ovSlimeCurveSimulation::Update()
{
    const float dt = m_traits.m_timeScale * ovGame::GetStepTime();
    // The ends and the shape are kept from before the step, because the crossing tests compare
    // both sides of it.
    const mlVector3D beforeA = m_endA.GetPosition();
    const mlVector3D beforeB = m_endB.GetPosition();
    const utHermiteCurveSegment previousShape = m_shape;
    const mlVector3D gravity(0.0f, 0.0f, -c_gravity * m_traits.m_gravityScale);
    // A launch time of 0 makes this false, which also keeps the division below from meeting a
    // zero. Pieces of a later generation get no push.
    const bool launching = m_generation == 0 && m_age < m_traits.m_launchTime;
    for (plPhysicsKinematicParticle* end : {&m_endA, &m_endB})
    {
        end->ApplyForce(gravity);
        // The force points along the velocity for a positive factor, so slowing the strand takes a
        // negative one.
        end->ApplyForce(end->GetVelocity() * m_traits.m_drag);
        if (launching)
        {
            mlVector3D push = end->GetVelocity();
            // The push grows with age from 0 towards 20, reaching 10 half way through the launch;
            // an end at rest has no direction and gets none.
            if (push.NormaliseSafe())
                end->ApplyForce(push * (c_launchPush * m_age / m_traits.m_launchTime));
        }
    }
    m_endA.Tick(dt);
    m_endB.Tick(dt);
    RebuildShape();

    // One plane, taken under the middle of the old ends, stands for the ground along the whole
    // strand.
    const mlVector4D ground = ovCollisionManager::CalculateGroundPlane((beforeA + beforeB) * 0.5f, &m_groundCache);
    bool crossed = false;
    mlVector3D contact;
    for (const auto& [before, end] : {std::pair{beforeA, &m_endA}, std::pair{beforeB, &m_endB}})
    {
        const mlVector3D& after = end->GetPosition();
        const float d0 = Height(ground, before);
        const float d1 = Height(ground, after);
        if ((d0 < 0.0f) != (d1 < 0.0f))
        {
            // The heights have different signs here, so the divisor is not zero. From 0.3 above to
            // 0.1 below, the contact lies 0.75 of the way along.
            contact = before + (after - before) * (d0 / (d0 - d1));
            crossed = true;
            break;
        }
    }
    if (crossed)
    {
        const mlVector3D n = Normal(ground);
        CollideAndBreakApart(previousShape, mlVector4D(n.x, n.y, n.z, n * contact));
    }
    else if (m_curveLength > m_traits.m_breakingLength && (!m_traits.m_fadeOut || m_age < 0.5f * m_lifetime))
    {
        // A fading strand is no longer split in the second half of its life, when Render is
        // already lowering its alpha.
        BreakingPoint();
    }
    // The collision may have ended this strand, and an ended one must not be updated or aged
    // further.
    if (!IsActive())
        return;
    // The weight loses 1 per second of scaled time, so a piece passes from its cut shape to the
    // velocity-driven one within a second.
    m_tangentWeight = std::max(0.0f, m_tangentWeight - dt);
    m_visual->Update();
    m_age += dt;
    if (m_age > m_lifetime)
        End();
}

void ovSlimeCurveSimulation::BreakingPoint()
{
    // A strand already at the highest generation stays whole however long it gets.
    if (m_traits.m_maximumGeneration < m_generation + 1)
        return;
    const utHermiteCurveSegment shape = m_shape;
    const ovCurveSubdivision subdivision(shape, m_endA, m_endB);
    float from = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // The cuts fall in 1/6 to 1/2, 1/2 to 5/6 and 5/6 to 1, so they cannot change order. A
        // draw of 0.5 each time gives 1/3, 2/3 and 1.
        const float to =
            std::clamp(static_cast<float>(i + 1) / 3.0f - 1.0f / 6.0f + Unit() / 3.0f, 0.0f, 1.0f);
        // This strand becomes the last piece, since reusing it overwrites the generation and
        // wobble range from which the earlier pieces are derived.
        BuildSubdivision(subdivision, from, to, i == 2, true, true);
        from = to;
    }
}

// Cuts out the stretch between two curve parameters. Reuse rewrites this strand in place and keeps
// its age and lifetime; otherwise a short, slow piece goes to a cheap object and the rest to a
// free strand. When the pool in question has none, the piece is dropped.
void ovSlimeCurveSimulation::BuildSubdivision(const ovCurveSubdivision& subdivision, float from, float to,
                                              bool reuseThis, bool nextGeneration, bool scatter)
{
    const utHermiteBase::Point a = subdivision.Point(from);
    const utHermiteBase::Point b = subdivision.Point(to);
    const float length = to - from;
    // The piece runs from 0 to 1 over a part of the old parameter range, so its tangents shrink by
    // that part: a cut from 0.25 to 0.75 halves them.
    const mlVector3D tangentA = a.tangent * length;
    const mlVector3D tangentB = b.tangent * length;
    const auto scattered = [&](float t)
    {
        const float scale = 0.4f + 0.6f * Unit();
        // Separate statements fix the order of the random draws, which the arguments of one call
        // would leave open.
        const float z = Signed();
        const float y = Signed();
        const float x = Signed();
        return subdivision.Velocity(t) * scale + mlVector3D(x, y, z);
    };
    // Only freshly cut ends are scattered; the strand's own ends at 0 and 1 keep their velocity.
    const mlVector3D velocityA = scatter && from != 0.0f ? scattered(from) : subdivision.Velocity(from);
    const mlVector3D velocityB = scatter && to != 1.0f ? scattered(to) : subdivision.Velocity(to);
    const int generation = nextGeneration ? m_generation + 1 : m_generation;
    // Each piece keeps its share of the wobble range, so neighbours agree at the cut: 10 to 11 cut
    // from 0.25 to 0.5 gives 10.25 to 10.5.
    const float wobbleStart = m_wobbleStart + from * (m_wobbleEnd - m_wobbleStart);
    const float wobbleEnd = m_wobbleStart + to * (m_wobbleEnd - m_wobbleStart);

    if (reuseThis)
    {
        m_endA.SetPosition(a.position);
        m_endA.SetVelocity(velocityA);
        m_endB.SetPosition(b.position);
        m_endB.SetVelocity(velocityB);
        m_endTangentA = tangentA;
        m_endTangentB = tangentB;
        m_wobbleStart = wobbleStart;
        m_wobbleEnd = wobbleEnd;
        m_tangentWeight = 1.0f;
        // Rebuilding reads the ends, tangents and weight, so all of them have to be set before it.
        RebuildShape();
        m_generation = generation;
        return;
    }
    const auto horizontalSquared = [](const mlVector3D& v) { return v.x * v.x + v.y * v.y; };
    // Vertical speed is not looked at, so a piece falling fast can still become a cheap one.
    if (horizontalSquared(velocityA) < c_cheapHorizontalSpeedSquared &&
        horizontalSquared(velocityB) < c_cheapHorizontalSpeedSquared &&
        (b.position - a.position).MagnitudeSquared() < c_cheapLengthSquared && !m_traits.m_fadeOut)
    {
        ovCheapSlimeCurveObject* cheap = ovScheduledObjectArchive_FindFreeObject<ovCheapSlimeCurveObject>();
        if (cheap == nullptr)
            return;
        const mlVector4D plane = ovCollisionManager::CalculateGroundPlane(a.position);
        cheap->Begin(a.position, b.position, velocityA, velocityB, plane, m_visual->GetRadiusScale(), m_traits);
        if (m_lifetime > c_inheritedLifetime)
            cheap->SetLifetime(m_lifetime);
        return;
    }
    ovSlimeCurveSimulation* strand = ovScheduledObjectArchive_FindFreeObject<ovSlimeCurveSimulation>();
    if (strand == nullptr)
        return;
    // Begin reads velocities from the tangent slots and copies the real tangents through the
    // pointers, so passing locals is enough.
    const utHermiteCurveSegment segment({a.position, velocityA}, {b.position, velocityB});
    const float radiusScale = m_visual->GetRadiusScale();
    strand->m_visual->SetRadiusScale(radiusScale);
    strand->m_visual->SetBaseColor(m_traits.m_colour);
    strand->m_visual->SetSpriteCountScale(m_traits.m_spriteCountScale);
    strand->Begin(segment, m_flag, generation, radiusScale, &tangentA, &tangentB, wobbleStart, wobbleEnd, m_traits);
    // Has to follow Begin, which draws a random lifetime of its own.
    if (m_lifetime > c_inheritedLifetime)
        strand->m_lifetime = m_lifetime;
}

// Samples the old and new shapes at the same parameters. A sample that changed sides has hit the
// plane and may leave a splat; the unbroken runs between such samples become the pieces. The first
// closed run is set aside for this strand, and the others start new objects.
void ovSlimeCurveSimulation::CollideAndBreakApart(const utHermiteCurveSegment& previousShape, const mlVector4D& plane)
{
    // A length of 0.37 gives 7 samples, and anything from 0.5 up gives 10.
    const int samples = std::min(static_cast<int>(m_curveLength / c_sampleSpacing), c_maximumSamples);
    if (samples < c_minimumSamples || m_endDistance < c_shortestPiece)
    {
        End();
        return;
    }
    if (0.5f * (m_endA.GetVelocity().Magnitude() + m_endB.GetVelocity().Magnitude()) < c_slowestContact)
    {
        End();
        return;
    }
    const utHermiteCurveSegment shape = m_shape;
    const ovCurveSubdivision subdivision(shape, m_endA, m_endB);
    const mlVector3D normal = Normal(plane);
    // Splats are laid only where the ground is level and faces up.
    const bool flat = std::fabs(normal.x) <= c_flatTolerance && std::fabs(normal.y) <= c_flatTolerance &&
                      std::fabs(normal.z - 1.0f) <= c_flatTolerance;
    const auto longEnough = [this](float start, float end) { return (end - start) * m_curveLength >= c_shortestPiece; };

    bool open = false;
    float runStart = 0.0f;
    float previousT = 0.0f;
    bool recorded = false;
    float recordedStart = 0.0f;
    float recordedEnd = 0.0f;
    {
        // The current shape on the plain walker, the previous one on the second: a new strand begun
        // meanwhile measures its length the slow way.
        utHermiteCurveSegmentWalk::s_nestingCheck = true;
        utHermiteCurveSegmentWalk2::s_nestingCheck = true;
        // The loop visits both ends of the curve, so 7 samples take 8 points.
        utHermiteCurveSegmentWalk current(shape.GetCoefficients(), samples + 1);
        utHermiteCurveSegmentWalk2 previous(previousShape.GetCoefficients(), samples + 1);
        for (int i = 0; i <= samples; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(samples);
            // Both walkers advance once in every pass, whatever the sample shows, or the two
            // shapes would be compared at different parameters.
            const mlVector3D p1 = previous.StepForward();
            const mlVector3D p2 = current.StepForward();
            const float d1 = Height(plane, p1);
            const float d2 = Height(plane, p2);
            if ((d1 < 0.0f) == (d2 < 0.0f))
            {
                if (!open)
                {
                    open = true;
                    runStart = t;
                }
            }
            else
            {
                if (open)
                {
                    open = false;
                    // The first run is only noted, because building it here would change the
                    // generation, wobble range and curve length that later runs still use.
                    if (!recorded)
                    {
                        recorded = true;
                        recordedStart = runStart;
                        recordedEnd = previousT;
                    }
                    else if (longEnough(runStart, previousT))
                    {
                        BuildSubdivision(subdivision, runStart, t, false, true, false);
                    }
                }
                if (flat)
                {
                    if (auto* splats = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_SlimeSplatterSet>())
                    {
                        const mlVector3D contact = p1 + (p2 - p1) * (d1 / (d1 - d2));
                        splats->Splatter(contact + normal * c_splatLift, normal, m_traits.m_colour, m_radiusScale, true);
                    }
                }
            }
            previousT = t;
        }
        utHermiteCurveSegmentWalk::s_nestingCheck = false;
        utHermiteCurveSegmentWalk2::s_nestingCheck = false;
    }
    if (!recorded)
    {
        // Without a closed run, the only piece left is one reaching the end of the curve, and this
        // strand can take it at once.
        if (open && longEnough(runStart, 1.0f))
            BuildSubdivision(subdivision, runStart, 1.0f, true, true, false);
        else
            End();
        return;
    }
    // The trailing run goes to a new object before this strand is rewritten as the recorded one.
    if (open && longEnough(runStart, 1.0f))
        BuildSubdivision(subdivision, runStart, 1.0f, false, true, false);
    // A run of a single sample has no length and ends the strand here.
    if (longEnough(recordedStart, recordedEnd))
        BuildSubdivision(subdivision, recordedStart, recordedEnd, true, true, false);
    else
        End();
}

void ovSlimeCurveSimulation::Render()
{
    if (!m_visual)
        return;
    m_visual->SetCurve(m_shape, m_curveLength, m_generation, m_wobbleStart, m_wobbleEnd);
    const float half = 0.5f * m_lifetime;
    if (m_traits.m_fadeOut && m_age > half)
    {
        // Alpha falls slowly at first: with a lifetime of 4 and an age of 3, x is 0.5 and alpha
        // 0.75.
        const float x = (m_age - half) / half;
        spColor colour = m_traits.m_colour;
        colour.a = 1.0f - x * x;
        m_visual->SetBaseColor(colour);
    }
    m_visual->Render();
}

void ovSlimeCurveSimulation::End()
{
    // Counted down while the strand still reads as active, so a repeated End leaves the count
    // alone.
    if (IsActive())
        --s_activeCount;
    ovScheduledObject::End();
}
