/*
 * Drives the charging look of one tentacle from a single clock. The constructor hangs edge glows
 * on the meshes and takes a pooled character glow; StartPowerup resets the clock, and Update turns
 * elapsed time into a fraction of the duration, picks the brightening, fading or finished case and
 * sends three strengths through Apply. The scene light is shared: active sequences offer colours
 * to one behaviour, which keeps the strongest until its own Update opens a new frame. The tentacle
 * is held by plain pointer and must outlive the sequence, because the destructor walks its tree.
 */
#include "game/effects/OV_TentaclePowerupSequence.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_SimpleCharacterGlow.h"
#include "game/materials/OV_EdgeGlow.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_EnergySuckBehaviours.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"

ovTentaclePowerupIlluminationGeometryBehaviour* ovTentaclePowerupIlluminationGeometryBehaviour::s_made = nullptr;

ovTentaclePowerupIlluminationGeometryBehaviour::ovTentaclePowerupIlluminationGeometryBehaviour()
{
    s_made = this;
}

ovTentaclePowerupIlluminationGeometryBehaviour::~ovTentaclePowerupIlluminationGeometryBehaviour()
{
    // Clears the tag only while it still names this object, so destroying an older behaviour does
    // not lose track of a newer one.
    if (s_made == this)
        s_made = nullptr;
}

void ovTentaclePowerupIlluminationGeometryBehaviour::ApplyColour(const spColor& colour)
{
    if (m_fresh)
    {
        m_colour = colour;
        m_fresh = false;
        return;
    }
    // A maximum per channel, not a sum, so tentacles charging together do not add up to a brighter
    // light. Alpha stays that of the frame's first colour.
    m_colour.r = colour.r > m_colour.r ? colour.r : m_colour.r;
    m_colour.g = colour.g > m_colour.g ? colour.g : m_colour.g;
    m_colour.b = colour.b > m_colour.b ? colour.b : m_colour.b;
}

ovTentaclePowerupIlluminationGeometryBehaviour* ovTentaclePowerupIlluminationGeometryBehaviour::Find()
{
    ovDynamicLightingControl* lighting = ovDynamicLightingControl::s_instance;
    if (lighting == nullptr || s_made == nullptr)
        return nullptr;
    // Comparing pointers stands in for a type check: if some other behaviour holds the domain, the
    // result is null and Apply leaves the scene light alone.
    return lighting->GetIlluminationGeometryBehaviour(c_domain) == s_made ? s_made : nullptr;
}

ovTentaclePowerupSequence::ovTentaclePowerupSequence(spSceneNode& tentacle)
{
    if (spSceneNode* geometry = tentacle.FindNode("T6_geo"))
    {
        for (spSceneNode* node = geometry; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(geometry, node))
        {
            spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(*node);
            if (surface == nullptr)
                continue;
            const ovModelDescription description(surface->GetName(), "Tentacle", 16, ovManagedNodeType_None);
            const std::vector<ovGeometryEdge>* edges = ovAnimationManager::GetEdgeSet(description);
            ovGeometricEnergySuck* glow = nullptr;
            // The archive keeps its edge sets for as long as the models; the glow only points at them.
            if (edges != nullptr)
                glow = new ovGeometricEnergySuck(const_cast<std::vector<ovGeometryEdge>&>(*edges));
            else if (surface->GetVertexSet() != nullptr)
                glow = new ovGeometricEnergySuck(*surface);
            if (glow == nullptr)
                continue;
            glow->SetGlowOpacity(0.0f);
            // The size grows with the glows made so far, not the meshes visited: 0.5 for the
            // first, about 0.79 for the second, 1.08 for the third. It must therefore be read
            // before the push_back.
            glow->SetGlowSize(0.5f + 0.2916667f * static_cast<float>(m_glows.size()));
            glow->SetParent(surface, spSceneNode::c_first);
            m_glows.push_back(glow);
            // The walk goes on past the new child: it is no mesh surface.
        }
    }
    m_characterGlow = ovScheduledObjectArchive_FindFreeObject<ovEnergySuckCharacterGlow>();
    // The qualified name calls the base class's Begin directly, without virtual dispatch.
    if (m_characterGlow != nullptr)
        m_characterGlow->ovSimpleCharacterGlow::Begin(tentacle, mlTransform());
    m_root = &tentacle;
    ovDynamicLightingControl* lighting = ovDynamicLightingControl::s_instance;
    // The first sequence installs the shared behaviour; later ones find the domain taken and leave
    // its occupant in place. The destructor does not detach it, since other tentacles may still be
    // using it.
    if (lighting != nullptr &&
        lighting->GetIlluminationGeometryBehaviour(ovTentaclePowerupIlluminationGeometryBehaviour::c_domain) == nullptr)
        lighting->AttachIlluminationGeometryBehaviour(ovTentaclePowerupIlluminationGeometryBehaviour::c_domain,
                                                      *new ovTentaclePowerupIlluminationGeometryBehaviour);
}

ovTentaclePowerupSequence::~ovTentaclePowerupSequence()
{
    if (m_characterGlow != nullptr)
        m_characterGlow->End();
    m_characterGlow = nullptr;
    // The glows are deleted by walking the tree, so the pointers in m_glows dangle from here until
    // the clear below.
    if (m_root != nullptr)
        ovDeleteNodesOfType<ovGeometricEnergySuck>(*m_root);
    m_glows.clear();
}

void ovTentaclePowerupSequence::StartPowerup(float duration)
{
    m_active = true;
    m_peaked = false;
    m_duration = duration;
    m_elapsed = 0.0f;
    if (m_root == nullptr)
        return;
    // The particles get 65% of the run, ending their count before the peak at 80%. The product is
    // truncated: a duration of 1 at 50 steps a second gives 32.5, so 32 frames.
    const auto frames = static_cast<int32_t>(0.65f * duration * ovSimulationStepsPerSecond());
    // This walk starts at the tentacle itself, so it also reaches meshes outside the node that
    // carries the edge glows.
    for (spSceneNode* node = m_root; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(m_root, node))
    {
        if (ovSceneNodeUtil::CastToMeshSurface(*node) == nullptr)
            continue;
        ovParticleEmitterStem* stem = nullptr;
        auto* suck = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_QueenTentacleEnergySuck>(
            ovGraphicsEventsManager::EventType_QueenTentacleEnergySuck, stem);
        // A mesh that gets no behaviour is skipped, and the walk still tries the rest. The stem is
        // used only past this check.
        if (suck == nullptr)
            continue;
        const mlVector3D zero(0.0f, 0.0f, 0.0f);
        suck->Begin(*stem, zero, zero);
        suck->m_node = node;
        stem->SetReleaseRate(50.0f);
        stem->SetRadius(1.5f);
        stem->SetRadiusDelta(-1.5f);
        stem->SetColor(spColor(0.05f, 0.2f, 0.7f, 0.7f));
        suck->m_framesLeft = frames;
        suck->m_totalFrames = frames;
        suck->m_spread = 20.0f;
    }
}

void ovTentaclePowerupSequence::Apply(float level, float opacity, float intensity)
{
    if (m_characterGlow != nullptr)
        m_characterGlow->SetIntensity(intensity);
    // Blue gets the full level, red and green half: level 0.6 offers (0.3, 0.3, 0.6).
    if (ovTentaclePowerupIlluminationGeometryBehaviour* light = ovTentaclePowerupIlluminationGeometryBehaviour::Find())
        light->ApplyColour(spColor(0.5f * level, 0.5f * level, level, 1.0f));
    m_glowOpacity = opacity;
    for (ovGeometricEnergySuck* glow : m_glows)
        glow->SetGlowOpacity(opacity);
}

void ovTentaclePowerupSequence::Update()
{
    if (!m_active)
        return;
    m_elapsed += ovGame::GetStepTime();
    m_peakedThisUpdate = false;
    // A run without a duration is over at once.
    const float p = m_duration > 0.0f ? m_elapsed / m_duration : 2.0f;
    // The m_peaked latch makes m_peakedThisUpdate true for a single update per run, the first one
    // past 80% of the duration.
    if (p > c_peak && !m_peaked)
    {
        m_peaked = true;
        m_peakedThisUpdate = true;
    }
    if (p < 1.0f)
    {
        shRandom* random = shRandom::GetInstance();
        const float r = random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
        // The scene light flickers by up to 0.05 either side of twice the progress: at p = 0.3 it
        // lies between 0.55 and 0.65. From p = 0.525 on the clamp holds it at 1, while the glows
        // keep following p.
        float level = -0.05f + 0.1f * r + 2.0f * p;
        level = level < 0.0f ? 0.0f : (level > 1.0f ? 1.0f : level);
        Apply(level, p, p);
    }
    else if (p < 1.0f + c_fadeLength)
    {
        // q falls from 1 to 0 across the fade. The character glow takes 2q capped at 1, so it
        // holds full strength for the first half: p = 1.075 gives q = 0.5 and intensity 1, p =
        // 1.12 gives 0.2 and 0.4.
        const float q = 1.0f - (p - 1.0f) / c_fadeLength;
        Apply(q, q, 2.0f * q > 1.0f ? 1.0f : 2.0f * q);
    }
    else
    {
        // Zeros are sent once more because the last fade step rarely lands on 0, and the light
        // behaviour keeps its last colour when nobody applies a new one. The peak flag is cleared
        // too, as idle updates return before reaching the reset above.
        Apply(0.0f, 0.0f, 0.0f);
        m_active = false;
        m_peakedThisUpdate = false;
    }
}
