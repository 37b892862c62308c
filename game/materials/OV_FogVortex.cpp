/*
 * Sheds fog particles from a moving scene node while its centre is inside a fog layer, and swirls
 * them towards an attractor. Each Update first lets Release sample the node and add particles,
 * then moves the living ones; Render only reads them. Particles live in a fixed array whose dead
 * slots are reused. The idle flag links the steps: a released particle clears it, and an update
 * that finds none alive sets it again.
 */
#include "game/materials/OV_FogVortex.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_FogLayer.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/materials/OV_VolumeQueryControl.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"

#include <algorithm>
#include <cmath>

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovFogVortex, s_stateBlock,
                              ovRenderStateBlockArchive::GetCommonTexture(ovTexture_Particle),
                              spPixelBlendMode_Alpha, true, false, spTextureBlendMode_Modulate)

namespace
{

// One full cosine wave takes c_pulseSteps updates.
constexpr float c_pulseFrequency = c_mlTwoPi / ovFogVortex::c_pulseSteps;
constexpr float c_farAway = 3.4028235e37f;
// These bounds keep the squares taken in normalising within float range: 2e-18 squared is 4e-36
// and 1e18 squared is 1e36.
constexpr float c_wakeLeast = 2e-18f;
constexpr float c_wakeMost = 1e18f;

float Draw(float min, float max)
{
    shRandom* random = shRandom::GetInstance();
    // Without a random source each draw is the lower bound, so the particles still come, but
    // without variety.
    return random != nullptr ? random->GetFloat(min, max) : min;
}

uint32_t ChannelByte(float value)
{
    if (!(value > 0.0f))
        return 0u;
    return value >= 1.0f ? 255u : static_cast<uint32_t>(value * 255.0f);
}

mlVector3D Horizontal(const mlVector3D& v)
{
    mlVector3D h(v.x, v.y, 0.0f);
    h.NormaliseSafe();
    return h;
}

} // namespace

ovFogVortex::ovFogVortex() : m_particles(new Particle[c_particleCount]) {}

ovFogVortex::~ovFogVortex()
{
    delete[] m_particles;
}

ovFogVortex* ovFogVortex::Occur(spSceneNode& node, bool left)
{
    ovScheduledObjectArchive* archive = ovScheduledObjectArchive::GetInstance();
    if (archive == nullptr)
        return nullptr;
    auto* vortex = new ovFogVortex;
    archive->AddFloatingObject(*vortex);
    vortex->Begin(node, left);
    return vortex;
}

void ovFogVortex::Begin(spSceneNode& node, bool left)
{
    ovScheduledObject::Begin();
    m_node = &node;
    m_left = left;
    m_previousCentre = mlVector3D(0.0f, 0.0f, 0.0f);
    m_previousTransform = mlTransform();
    // No earlier centre exists yet; until one does, Release takes the velocity as zero instead of
    // measuring a jump from the origin.
    m_valid = false;
    // An expired timer makes the first Release aim the attractor at once.
    m_reaimTimer = 0.0f;
    m_attractor = mlVector3D(0.0f, 0.0f, 0.0f);
    m_cursor = 0;
    m_fogTested = false;
    m_idle = true;
    // A full age marks a slot as dead, and so as free for Release.
    for (int i = 0; i < c_particleCount; ++i)
        m_particles[i].m_age = c_particleLife;
}

int ovFogVortex::GetAliveCount() const
{
    int alive = 0;
    for (int i = 0; i < c_particleCount; ++i)
        alive += m_particles[i].IsAlive() ? 1 : 0;
    return alive;
}

void ovFogVortex::Update()
{
    // Tested once, at the first update, so resolvers registered after Begin still count. With none
    // for fog queries the vortex ends itself.
    if (!m_fogTested)
    {
        m_fogTested = true;
        ovVolumeQuery_FogLayer query;
        ovVolumeQueryControl* control = ovVolumeQueryControl::GetInstance();
        if (control == nullptr || !control->HasResolversFor(query))
        {
            End();
            return;
        }
    }
    // Must come before the idle test: only a release clears the flag, so an idle vortex would
    // otherwise never wake.
    Release();
    if (m_idle)
        return;
    const float pulse = std::cos(m_pulseCounter * c_pulseFrequency);
    // Wrapped by one period, which leaves the cosine unchanged and stops the counter from growing
    // without end.
    m_pulseCounter += 1.0f;
    if (m_pulseCounter > c_pulseSteps)
        m_pulseCounter -= c_pulseSteps;

    const float dt = ovGame::GetStepTime();
    const float reach = 10.0f * c_strength;
    bool anyAlive = false;
    for (int i = 0; i < c_particleCount; ++i)
    {
        Particle& p = m_particles[i];
        if (!p.IsAlive())
            continue;
        anyAlive = true;
        const mlVector3D e = p.m_attractor - p.m_position;
        const float dist = e.Magnitude();
        // Drag, which acts on particles beyond the attractor's reach as well.
        mlVector3D a = p.m_velocity * -0.5f;
        if (dist < reach)
        {
            // The pull is strongest at a third of the reach, where k is 0, and sinks to nothing at
            // the edge, where k is 1, so a particle crossing the edge feels no jerk.
            const float k = 1.5f * dist / reach - 0.5f;
            // The pulse moves the strength between 40 and 60 times c_strength; dividing by the
            // distance leaves only the direction of e.
            a += e * (c_strength * (40.0f + 20.0f * 0.5f * (1.0f + pulse)) * (1.0f - k * k) / dist);
        }
        // Uses the velocity from before this step, so it has to precede the velocity's own update.
        p.m_position += p.m_velocity * dt + a * (0.5f * dt * dt);
        p.m_velocity += a * dt;
        p.m_age += dt;
    }
    if (!anyAlive)
        m_idle = true;
}

void ovFogVortex::Release()
{
    const float rate = ovSimulationStepsPerSecond();
    // Keeps the output near 125 particles a second at different step rates: 2 an update at 60
    // steps a second, 4 at 30. The fraction is lost, so 60 steps really give 120.
    const int n = static_cast<int>(125.0f / rate);
    const float step = ovGame::GetStepTime();

    mlTransform t;
    if (m_node != nullptr)
        spSceneUtil::BuildLocalToWorldTransform(t, m_node);
    t.SetScale(c_strength);
    const mlVector3D c = t.TransformPoint(mlVector3D(0.0f, 0.0f, 1.0f));
    // The distance covered in one step, times the steps in a second, gives units a second.
    const mlVector3D v = m_valid ? (c - m_previousCentre) * rate : mlVector3D(0.0f, 0.0f, 0.0f);
    const float speedSquared = v.MagnitudeSquared();

    mlVector3D d(0.0f, 0.0f, 0.0f);
    mlVector3D s(0.0f, 0.0f, 0.0f);
    const float planar = std::fabs(v.x) + std::fabs(v.y);
    if (planar > c_wakeLeast && planar < c_wakeMost)
    {
        // Points back along the horizontal path, against the motion.
        d = Horizontal(mlVector3D(-v.x, -v.y, 0.0f));
        const mlVector3D up(0.0f, 0.0f, 1.0f);
        // Swapping the factors of the cross product mirrors the sideways direction between the
        // left and the right vortex.
        const mlVector3D k = Horizontal(m_left ? mlVectorCross(up, d) : mlVectorCross(d, up));
        s = d + k;
        s.NormaliseSafe();
    }

    if (m_reaimTimer <= 0.0f)
    {
        // For a slow centre the attractor goes far out of reach, so new particles feel only drag.
        mlVector3D offset(c_farAway, c_farAway, c_farAway);
        if (speedSquared > c_movingSpeedSquared)
        {
            // s points behind and to one side, so the negative factor puts the attractor ahead and
            // to the other side.
            offset = s * (-2.5f * c_strength);
            offset.z = 0.0f;
        }
        m_attractor = c + offset;
        m_reaimTimer = c_reaimTime;
    }
    else
    {
        m_reaimTimer -= step;
    }

    ovVolumeQuery_FogLayer query(c);
    ovVolumeQueryControl* control = ovVolumeQueryControl::GetInstance();
    // The centre alone decides: outside fog nothing is released, though the attractor and the
    // saved transform are still kept up to date.
    if (control != nullptr && control->RunQuery(query))
    {
        // The tint is lighter and bluer than the fog: a grey of 128 becomes 153, 153, 204. The
        // alpha byte stays empty, since Render supplies it.
        const float red = static_cast<float>(query.m_colour >> 16 & 0xFFu) / 255.0f + 0.1f;
        const float green = static_cast<float>(query.m_colour >> 8 & 0xFFu) / 255.0f + 0.1f;
        const float blue = static_cast<float>(query.m_colour & 0xFFu) / 255.0f + 0.3f;
        const uint32_t colour = ChannelByte(red) << 16 | ChannelByte(green) << 8 | ChannelByte(blue);
        Particle particle;
        particle.m_colour = colour;
        particle.m_age = 0.0f;
        // Copied into the particle, so a later re-aim doesn't bend the paths of those already
        // released.
        particle.m_attractor = m_attractor;
        if (speedSquared <= c_movingSpeedSquared)
        {
            for (int i = 0; i < n; ++i)
            {
                particle.m_position = c;
                const float x = Draw(-1.0f, 1.0f);
                const float y = Draw(-1.0f, 1.0f);
                particle.m_velocity = mlVector3D(x, y, 0.0f) * 0.75f;
                Release(particle);
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                const float along = Draw(0.0f, 1.0f);
                // Picks an angle within 45 degrees of the local x axis, and half the time the
                // opposite one, giving two facing arcs with gaps along y.
                float angle = -0.25f * c_mlPi + Draw(0.0f, 1.0f) * c_mlHalfPi;
                if (Draw(0.0f, 1.0f) < 0.5f)
                    angle += c_mlPi;
                const mlVector3D local = mlVector3D(0.0f, 0.0f, 1.0f + along) +
                                         mlVector3D(std::cos(angle), std::sin(angle), 0.0f) * 0.6f;
                // One particle an update has no span to spread over: it takes the current place.
                if (m_valid && n > 1)
                    particle.m_position =
                        mlInterpolate(static_cast<float>(i) / static_cast<float>(n - 1),
                                      m_previousTransform.TransformPoint(local), t.TransformPoint(local));
                else
                    particle.m_position = t.TransformPoint(local);
                particle.m_velocity = d * 2.0f;
                Release(particle);
            }
        }
    }
    // Saved on every call, in fog or out, so the next velocity and the next spread cover a single
    // step.
    m_previousTransform = t;
    m_previousCentre = c;
    m_valid = true;
}

void ovFogVortex::Release(const Particle& particle)
{
    // The first particle after an idle spell: the vortex is in fog again.
    if (m_idle)
        kswTraceOutput("ovFogVortex -- the %s thigh sheds fog at (%.2f, %.2f, %.2f) in step %d\n",
                       m_left ? "left" : "right", static_cast<double>(particle.m_position.x),
                       static_cast<double>(particle.m_position.y), static_cast<double>(particle.m_position.z),
                       static_cast<int>(ovGame::GetSimulationFrameCounter()));
    m_idle = false;
    // The search runs from the cursor to the end and then from the start up to it, so each slot is
    // tried once. When all are alive the new particle is dropped and no living one is overwritten.
    m_cursor = (m_cursor + 1) % c_particleCount;
    int slot = -1;
    for (int i = m_cursor; i < c_particleCount && slot < 0; ++i)
        if (!m_particles[i].IsAlive())
            slot = i;
    for (int i = 0; i < m_cursor && slot < 0; ++i)
        if (!m_particles[i].IsAlive())
            slot = i;
    if (slot < 0)
        return;
    m_particles[slot] = particle;
    m_cursor = slot;
}

void ovFogVortex::Render()
{
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld sprites(s_stateBlock, 1.0f, 0.0f);
    for (int i = 0; i < c_particleCount; ++i)
    {
        const Particle& p = m_particles[i];
        if (!p.IsAlive())
            continue;
        // Starts at 38 and falls evenly with age: 19 at half the life, close to 0 at its end.
        const uint32_t alpha =
            static_cast<uint32_t>(static_cast<int32_t>(38.25f * (1.0f - p.m_age / c_particleLife))) & 0xFFu;
        const uint32_t colour = alpha << 24 | (p.m_colour & 0x00FFFFFFu);
        // A sprite widens by 0.1 for each second it has lived, spreading as it fades.
        sprites.AddNativeColor(p.m_position, c_strength * c_sizeFactor + 0.1f * p.m_age, ovNativeColour(colour),
                               colour);
    }
}
