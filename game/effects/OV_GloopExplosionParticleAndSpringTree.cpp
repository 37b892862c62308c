/*
 * Simulates and draws a burst of gloop with two independent scheduled objects. The first finds the
 * ground under its starting position and, in its updates, scatters splats in a ring that widens
 * with age. The second throws out particles joined into a random tree of springs, moves them in
 * Update and draws the joints as rows of sprites in Render. Begin must run before either is
 * updated, since it sets the ground or the parent links the later steps read. Both end themselves
 * once their elapsed time passes their life.
 */
#include "game/effects/OV_GloopExplosionParticleAndSpringTree.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"
#include "support/UT_Noise.h"

#include <cmath>

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovGloopExplosionParticleAndSpringTree, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("gloopstrand"),
                              spPixelBlendMode_Alpha, true, false, spTextureBlendMode_Modulate)

namespace
{

constexpr float c_gloopGravity = -9.8f;
constexpr float c_gloopRestLength = 0.1f;

} // namespace

// ovSpreadMuchoGloopiness

ovScheduledObject* ovSpreadMuchoGloopiness::CreationMethod()
{
    return new ovSpreadMuchoGloopiness;
}

void ovSpreadMuchoGloopiness::Begin(const mlVector3D& position, const spColor& colour)
{
    ovScheduledObject::Begin();
    m_elapsed = 0.0f;
    // The ground is looked up once here; later updates reuse this point and plane.
    ovCollisionManager::CalculateGroundPlaneAndPosition(position, m_groundPosition, m_groundPlane);
    m_colour = colour;
}

void ovSpreadMuchoGloopiness::Update()
{
    const float dt = ovGame::GetStepTime();
    m_elapsed += dt;
    if (m_elapsed > c_life)
    {
        End();
        return;
    }
    const float f = m_elapsed / c_life;
    auto* splats = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_SlimeSplatterSet>();
    if (splats == nullptr)
        return;
    const mlVector3D normal(m_groundPlane.x, m_groundPlane.y, m_groundPlane.z);
    mlVector3D a;
    mlVector3D b;
    utCalculateBasisAxesOnPlane(normal, a, b);
    // The ring's inner edge moves from 0.25 to 2.15 over the life, and draws between 0 and 1 add
    // up to 0.5. At half life the splats land between 1.2 and 1.7 from the centre.
    const float inner = 0.25f + 1.9f * f;
    // The fraction is dropped and not carried over, so a step shorter than 1 / c_splatsPerSecond
    // lays no splat.
    const int count = static_cast<int>(c_splatsPerSecond * dt);
    for (int i = 0; i < count; ++i)
    {
        const float theta = c_mlTwoPi * ovBehaviourDraw();
        const mlVector3D direction = a * std::cos(theta) + b * std::sin(theta);
        const float r = inner + 0.5f * ovBehaviourDraw();
        const float s = ovBehaviourDraw();
        const float shade = 0.75f + 0.25f * ovBehaviourDraw();
        const spColor colour(m_colour.r * shade, m_colour.g * shade, m_colour.b * shade, m_colour.a);
        // The small offset along the normal lifts the splat off the ground plane. Cubing s favours
        // small splats: sizes run from 2 to 6, but s = 0.5 gives only 2.5.
        splats->Splatter(m_groundPosition + direction * r + normal * 0.01f, normal, colour,
                         2.0f + 4.0f * s * s * s, false);
    }
}

// ovGloopExplosionParticleAndSpringTree

ovScheduledObject* ovGloopExplosionParticleAndSpringTree::CreationMethod()
{
    return new ovGloopExplosionParticleAndSpringTree;
}

void ovGloopExplosionParticleAndSpringTree::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    Record& root = m_records[0];
    root.m_body.Initialise();
    root.m_body.SetPosition(position);
    root.m_restLength = 0.0f;
    root.m_parent = nullptr;

    const float vx = -1.0f + 2.0f * ovBehaviourDraw();
    const float vy = -1.0f + 2.0f * ovBehaviourDraw();
    const float vz = -1.0f + 2.0f * ovBehaviourDraw();
    // The added unit z shifts the random z range from -1..1 to 0..2, so the burst leans upwards.
    mlVector3D main = mlVector3D(0.0f, 0.0f, 1.0f) + mlVector3D(vx, vy, vz);
    main.Normalise();

    plPhysicsKinematicParticle* parent = &root.m_body;
    // Later particles fly faster and closer to the main direction: at t = 0.5 the jitter is at
    // most 0.2 per axis and the speed factor is 15 · 0.6 = 9.
    for (int k = 1; k < c_particleCount; ++k)
    {
        const float t = static_cast<float>(k) / c_particleCount;
        Record& record = m_records[k];
        record.m_body.Initialise();
        record.m_body.SetPosition(position);
        const float spread = 0.4f * (1.0f - t);
        const float jx = -spread + 2.0f * spread * ovBehaviourDraw();
        const float jy = -spread + 2.0f * spread * ovBehaviourDraw();
        const float jz = -spread + 2.0f * spread * ovBehaviourDraw();
        record.m_body.SetVelocity((main + mlVector3D(jx, jy, jz)) * (15.0f * (0.2f + 0.8f * t)));
        record.m_restLength = c_gloopRestLength;
        // Points at a body inside this object's own array, so a member-wise copy of the tree would
        // still refer to the original's bodies.
        record.m_parent = parent;
        // About half the time the new particle becomes the parent of the next ones, lengthening
        // the branch; otherwise the next particle is its sibling. A parent thus has a lower index
        // than its children, and no loops can form.
        if (ovBehaviourDraw() < 0.5f)
            parent = &record.m_body;
    }
    m_stiffness = 10.0f;
    m_damping = 0.1f;
    m_elapsed = 0.0f;
}

void ovGloopExplosionParticleAndSpringTree::Update()
{
    const float dt = ovGame::GetStepTime();
    for (Record& record : m_records)
    {
        plPhysicsKinematicParticle& body = record.m_body;
        body.ApplyForce(mlVector3D(0.0f, 0.0f, c_gloopGravity * body.GetMass()));
        // Damping applies per update, not per second: at 0.1, ten updates leave about 35 % of the
        // speed.
        body.SetVelocity(body.GetVelocity() * (1.0f - m_damping));
        body.Tick(dt);
    }
    // Runs after all bodies have moved, so the springs compare positions from the same step.
    for (Record& record : m_records)
    {
        if (record.m_parent == nullptr)
            continue;
        const mlVector3D d = record.m_body.GetPosition() - record.m_parent->GetPosition();
        const float length = d.Magnitude();
        // A strand pulls only when stretched and never pushes. The zero test protects the division
        // below when the rest length is 0 too.
        if (length < record.m_restLength || length <= 0.0f)
            continue;
        // Dividing by the length turns d into a direction. With stiffness 10, rest length 0.1 and
        // length 0.3, the force is 2 towards the parent.
        const mlVector3D pull = d * (-m_stiffness * (length - record.m_restLength) / length);
        record.m_body.ApplyForce(pull);
        record.m_parent->ApplyForce(-pull);
    }
    m_elapsed += dt;
    if (m_elapsed > c_life)
        End();
}

uint32_t ovGloopExplosionParticleAndSpringTree::StrandColour(int k) const
{
    const float t = static_cast<float>(k) / c_particleCount;
    const float fade = 1.0f - m_elapsed / c_life;
    // Strands fade with age and towards higher indices. At half life and t = 0.5 the alpha is
    // 127.5 · 0.5 · 0.5, cut to 31.
    const auto alpha = static_cast<uint32_t>(static_cast<int32_t>(255.0f * 0.5f * fade * (1.0f - t))) & 0xFFu;
    return alpha << 24 | 229u << 16 | 242u << 8 | 255u;
}

void ovGloopExplosionParticleAndSpringTree::Render()
{
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld sprites(s_stateBlock, 1.0f, 0.0f);
    for (int k = 1; k < c_particleCount; ++k)
    {
        const Record& record = m_records[k];
        if (record.m_parent == nullptr)
            continue;
        const float t = static_cast<float>(k) / c_particleCount;
        const float base = 0.1f - 0.05f * t;
        const uint32_t native = ovNativeColour(StrandColour(k));
        const mlVector3D from = record.m_parent->GetPosition();
        const mlVector3D span = record.m_body.GetPosition() - from;
        for (int i = 0; i < c_spritesPerStrand; ++i)
        {
            // The noise depends only on the sprite's index, so sizes along a strand do not flicker
            // between frames.
            const float n = utNoise::GetNoiseInternalPS2({6.0f * static_cast<float>(i), 0.0f, 0.0f, 0.0f},
                                                         utNoise::c_k2, utNoise::c_k3);
            // Sprites start at the parent and stop one step short of the child body, where any
            // strand hanging from that child places its first sprite.
            sprites.AddNativeColor(from + span * (static_cast<float>(i) / c_spritesPerStrand),
                                   base * (0.75f + 0.25f * n), native);
        }
    }
}
