/*
 * Shows particles on the surface of a moving body, a few more at each step. Begin walks the tree
 * of particle sets for the given kind and ties each usable set to a part and a scene node. Update
 * follows the release order, raising the shown counts of the parts, and refreshes their
 * transforms; Render draws that many particles from each set, with colours from a table shared by
 * all instances.
 */
#include "game/effects/OV_AttachedSurfaceParticles.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/OV_SurfaceParticleSet.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"

namespace
{

uint32_t s_colourTable[ovAttachedSurfaceParticles::c_colourCount];
bool s_colourTableBuilt = false;

uint32_t HalvedByte(float value)
{
    // Maps 0 to 1 onto 0 to 127. The mask wraps larger values instead of clamping them, so the
    // input must not exceed 1.
    return (static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu) >> 1;
}

} // namespace

const uint32_t* ovAttachedSurfaceParticles::ColourTable()
{
    if (!s_colourTableBuilt)
    {
        for (int i = 0; i < c_colourCount; ++i)
        {
            // x runs from -1 up to just below 1, so its fourth power is 1 at the start, near 0
            // around the middle and rises again towards the end. Entry 0 gets red 127, green 37
            // and blue 0; the middle is a dark red. Since both ends nearly match, the table can be
            // read in a circle without a visible jump.
            const float x = 2.0f * static_cast<float>(i) / static_cast<float>(c_colourCount) - 1.0f;
            const float f = x * x * x * x;
            const float red = 50.0f / 255.0f + f * (1.0f - 50.0f / 255.0f);
            const float green = 16.0f / 255.0f + f * (75.0f / 255.0f - 16.0f / 255.0f);
            const float blue = 16.0f / 255.0f * (1.0f - f);
            // Red sits in the lowest byte; the top byte stays empty for the alpha that RenderData
            // adds.
            s_colourTable[i] = HalvedByte(red) | HalvedByte(green) << 8 | HalvedByte(blue) << 16;
        }
        s_colourTableBuilt = true;
    }
    return s_colourTable;
}

void ovAttachedSurfaceParticles::Begin(ovSurfaceParticleTestManager::SurfaceParticleObject kind,
                                       spSceneNode& carrier)
{
    ovScheduledObject::Begin();
    m_age = 0.0f;
    // The part count is kept: parts above the new tree's hints have no set and show nothing.
    for (Part& part : m_parts)
    {
        part.m_set = nullptr;
        part.m_shownCount = 0;
        part.m_node = nullptr;
        part.m_enabled = true;
    }
    ovSurfaceParticleTestManager* manager = ovSurfaceParticleTestManager::GetInstance();
    m_set = manager != nullptr ? &manager->GetParticleSet(kind) : nullptr;
    m_carrier = &carrier;
    m_order = nullptr;
    m_orderCount = 0;
    if (m_set != nullptr)
    {
        AddSubSets(*m_set, carrier);
        m_order = m_set->GetIteratorOrder();
        // The count is 0 whenever there is no order, which is what keeps Update from reading a
        // null list.
        m_orderCount = m_order != nullptr ? m_set->GetIteratorOrderCount() : 0;
    }
    m_orderPosition = 0;
    m_alpha = 0.4f;
}

void ovAttachedSurfaceParticles::AddSubSets(ovSurfaceParticleSet& set, spSceneNode& node)
{
    // Children are searched for below this set's own node if it was found, otherwise below the
    // node the set itself was given.
    spSceneNode* childNode = &node;
    const int32_t hint = set.GetIteratorHint();
    // A set without elements or with a hint out of range takes no part, yet its children are still
    // visited. Of two sets with the same hint, the one visited later holds the part.
    if (set.GetElementCount() > 0 && hint >= 0 && hint < c_maxParts)
    {
        Part& part = m_parts[hint];
        part.m_set = &set;
        part.m_shownCount = 0;
        part.m_node = node.FindNode(set.GetSceneNodeName());
        if (part.m_node != nullptr)
            childNode = part.m_node;
        // Highest hint plus one, not the number of sets: hints 0 and 5 give 6, and Render passes
        // over the gaps.
        if (m_partCount < hint + 1)
            m_partCount = hint + 1;
    }
    for (ovSurfaceParticleSet* child = set.GetFirstChild(); child != nullptr; child = set.GetNextChild(child))
        AddSubSets(*child, *childNode);
}

void ovAttachedSurfaceParticles::Update()
{
    const float dt = ovGame::GetStepTime();
    m_age += dt;
    // Cut to a whole number at each step, with no remainder carried over: a rate of 100 and a step
    // of 0.016 release one particle.
    const int release = static_cast<int>(dt * m_releaseRate);
    for (int i = 0; i < release && m_orderPosition < m_orderCount; ++i)
    {
        // Each entry is a part index and may repeat: releasing 0, 0, 2 adds two particles to part
        // 0 and one to part 2.
        const int32_t part = m_order[m_orderPosition++];
        // An entry naming no part of the 32 shows nothing.
        if (part >= 0 && part < c_maxParts)
            ++m_parts[part].m_shownCount;
    }
    // The scene of part 0's node serves all parts; without it they all get the identity.
    const spSceneNode* scene = m_parts[0].m_node != nullptr ? m_parts[0].m_node->GetScene() : nullptr;
    for (int i = 0; i < m_partCount; ++i)
    {
        Part& part = m_parts[i];
        // Has to be saved before the current transform is overwritten below.
        part.m_previousTransform = part.m_currentTransform;
        if (part.m_node != nullptr && scene != nullptr)
            spSceneUtil::BuildTransform(part.m_currentTransform, part.m_node, scene);
        else
            part.m_currentTransform = mlTransformIdentity;
    }
}

void ovAttachedSurfaceParticles::Render()
{
    const ovGenericInterfaceReduced_RenderStateBlock* block = GetStateBlock();
    for (int i = 0; i < m_partCount; ++i)
    {
        const Part& part = m_parts[i];
        if (part.m_set == nullptr || part.m_shownCount <= 0 || !part.m_enabled)
            continue;
        int drawn = 0;
        bool done = false;
        for (int e = 0; e < part.m_set->GetElementCount() && !done; ++e)
        {
            const ovSurfaceParticleElement& element = part.m_set->GetSurfaceElement(e);
            for (int d = 0; d < element.GetSurfaceParticleDataCount(); ++d)
            {
                const ovSurfacePositionData& data = element.GetSurfaceParticleData(d);
                // With 7 shown and blocks of 3, 3 and 5, the first two are drawn whole and the
                // third gives 1. An exact fit takes the lower branch, which ends the walk.
                if (drawn + data.GetCount() < part.m_shownCount)
                {
                    RenderData(data, data.GetCount(), part.m_currentTransform, block);
                    drawn += data.GetCount();
                    continue;
                }
                RenderData(data, part.m_shownCount - drawn, part.m_currentTransform, block);
                // The break leaves only the inner loop; this flag stops the outer one.
                done = true;
                break;
            }
        }
    }
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

void ovAttachedSurfaceParticles::RenderData(const ovSurfacePositionData& data, int count,
                                            const mlTransform& transform,
                                            const ovGenericInterfaceReduced_RenderStateBlock* block)
{
    const uint32_t* table = ColourTable();
    // An alpha of 0.4 becomes 102, halved to 51, and is moved to the top byte.
    const uint32_t alpha = ((static_cast<uint32_t>(static_cast<int32_t>(255.0f * m_alpha)) & 0xFFu) >> 1) << 24;
    const int phase = static_cast<int>(100.0f * m_age);
    transform.UpdateMatrixIfNecessary();
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld sprites(block, 1.0f, 0.0f);
    const int n = count < data.GetCount() ? count : data.GetCount();
    for (int j = 0; j < n; ++j)
    {
        const mlVector3D position = transform.TransformPoint(data.m_positions[static_cast<size_t>(j)]);
        // The phase grows by 100 a second, so the colours travel along the particles: at age 0.5,
        // particle j takes entry 50 + j, wrapped at the table's end. Counting restarts with each
        // block, so their first particles share a colour.
        const uint32_t colour = alpha | table[static_cast<uint32_t>(phase + j) % c_colourCount];
        sprites.AddNativeColor(position, m_particleSize, colour);
    }
}
