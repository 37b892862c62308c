/*
 * Draws a surface pass by pass, with a bit mask from the switcher queries deciding which passes
 * run. Render gets the mask from QueryMask, tests each pass against it and sends the elements of
 * the admitted passes to RenderElement, which settles the shader block before drawing. The pass
 * and query tables are allocated once by the constructor, and the accessors check their indices
 * against those sizes. Live objects are also linked in a static list, which Cast searches.
 */
#include "game/materials/OV_MultipassShaderElementBehaviour.h"

#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_ShaderUtil.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_Shader.h"

#include "support/KSW_Fatal.h"

ovMultipassShaderElementBehaviour* ovMultipassShaderElementBehaviour::s_firstAlive = nullptr;

ovMultipassShaderElementBehaviour::ovMultipassShaderElementBehaviour(int maxPasses, int queryCount)
    : m_maxPasses(maxPasses > 0 ? maxPasses : 0), m_queryCount(queryCount > 0 ? queryCount : 0)
{
    m_nextAlive = s_firstAlive;
    if (s_firstAlive != nullptr)
        s_firstAlive->m_previousAlive = this;
    s_firstAlive = this;
    // A maximum of 0 starts with no passes, so the count never exceeds the table.
    m_passCount = m_maxPasses > 0 ? 1 : 0;
    m_passes = new PassParameters[static_cast<size_t>(m_maxPasses)];
    for (int i = 0; i < m_maxPasses; ++i)
        m_passes[i] = c_resetPass;
    m_queries = new Query[static_cast<size_t>(m_queryCount)];
    for (int i = 0; i < m_queryCount; ++i)
        m_queries[i] = nullptr;
}

ovMultipassShaderElementBehaviour::~ovMultipassShaderElementBehaviour()
{
    // An object without a predecessor is the head of the list, so the static head has to move on
    // to its successor.
    if (m_previousAlive != nullptr)
        m_previousAlive->m_nextAlive = m_nextAlive;
    else
        s_firstAlive = m_nextAlive;
    if (m_nextAlive != nullptr)
        m_nextAlive->m_previousAlive = m_previousAlive;
    delete[] m_passes;
    delete[] m_queries;
}

ovMultipassShaderElementBehaviour* ovMultipassShaderElementBehaviour::Cast(spMeshElementBehaviour* behaviour)
{
    for (ovMultipassShaderElementBehaviour* alive = s_firstAlive; alive != nullptr && behaviour != nullptr;
         alive = alive->m_nextAlive)
    {
        // Only addresses are compared, so the behaviour is never dereferenced, and the typed
        // pointer comes from the list without a downcast.
        if (alive == behaviour)
            return alive;
    }
    return nullptr;
}

void ovMultipassShaderElementBehaviour::SetPassCount(int n)
{
    if (n < 0 || n > m_maxPasses)
        KSW_FATAL("ovMultipassShaderElementBehaviour::SetPassCount() -- pass count %d outside 0 to %d", n,
                  m_maxPasses);
    // Going from 4 passes to 2 resets passes 2 and 3. Going from 2 to 4 resets nothing, so
    // parameters stored beyond the old count take effect.
    for (int i = n; i < m_passCount && i < m_maxPasses; ++i)
        m_passes[i] = c_resetPass;
    m_passCount = n;
    // This overwrites any block pass 0 had, so a block of its own for a single pass has to be set
    // after this call.
    if (n == 1)
        m_passes[0].m_shaderBlock = c_ovShaderBlockMultipass;
}

const ovMultipassShaderElementBehaviour::PassParameters&
ovMultipassShaderElementBehaviour::GetPassParameters(int pass) const
{
    if (pass < 0 || pass >= m_maxPasses)
        KSW_FATAL("ovMultipassShaderElementBehaviour::GetPassParameters() -- pass %d outside 0 to %d", pass,
                  m_maxPasses - 1);
    return m_passes[pass];
}

void ovMultipassShaderElementBehaviour::SetPassParameters(int pass, const PassParameters& parameters)
{
    // The limit is the table size and not the current count, so a pass can be filled in before
    // SetPassCount brings it into use.
    if (pass < 0 || pass >= m_maxPasses)
        KSW_FATAL("ovMultipassShaderElementBehaviour::SetPassParameters() -- pass %d outside 0 to %d", pass,
                  m_maxPasses - 1);
    m_passes[pass] = parameters;
}

void ovMultipassShaderElementBehaviour::SetSwitcherQuery(int index, Query query)
{
    if (index < 0 || index >= m_queryCount)
        KSW_FATAL("ovMultipassShaderElementBehaviour::SetSwitcherQuery() -- query %d outside 0 to %d", index,
                  m_queryCount - 1);
    m_queries[index] = query;
}

ovMultipassShaderElementBehaviour::Query ovMultipassShaderElementBehaviour::GetSwitcherQuery(int index) const
{
    if (index < 0 || index >= m_queryCount)
        KSW_FATAL("ovMultipassShaderElementBehaviour::GetSwitcherQuery() -- query %d outside 0 to %d", index,
                  m_queryCount - 1);
    return m_queries[index];
}

uint32_t ovMultipassShaderElementBehaviour::QueryMask(spMeshSurface& surface) const
{
    // Bit 31 is set whatever the queries say, so a reset pass, which enables on all bits, draws
    // even when there are no queries.
    uint32_t mask = 0x80000000u;
    // Bit 31 is taken, which leaves bits 0 to 30 for queries; a query with index 31 or above is
    // not asked.
    const int count = m_queryCount < 31 ? m_queryCount : 31;
    for (int i = 0; i < count; ++i)
        if (m_queries[i] != nullptr && m_queries[i](surface))
            mask |= 1u << i;
    return mask;
}

bool ovMultipassShaderElementBehaviour::Render(spMeshSurface* surface, spMeshElement*, int)
{
    if (surface == nullptr)
        return false;
    const uint32_t mask = QueryMask(*surface);
    for (int p = 0; p < m_passCount; ++p)
    {
        const PassParameters& pass = m_passes[p];
        // If queries 0 and 2 answer true, the mask is 0x80000005. A pass enabled by 0x4 then
        // draws, unless its disabling bits include 0x1, since disabling wins.
        if ((pass.m_enablingQueries & mask) == 0 || (pass.m_disablingQueries & mask) != 0)
            continue;
        const int end = ovRenderPassEnd(*surface, p, m_passCount);
        for (int i = ovRenderPassBegin(*surface, p, m_passCount); i < end; ++i)
            RenderElement(*surface, surface->GetElement(i), i);
    }
    return false;
}

void ovMultipassShaderElementBehaviour::RenderElement(spMeshSurface& surface, spMeshElement& element,
                                                      int index) const
{
    spGeometrySet* set = element.GetGeometrySet();
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (set == nullptr || device == nullptr)
        return;
    uint32_t block = set->GetShaderBlock();
    // A block stored on the geometry set takes precedence; only the marker there defers to the
    // element's pass.
    if (block == c_ovShaderBlockMultipass)
        block = m_passes[ovRenderPassOfElement(surface, index, m_passCount)].m_shaderBlock;
    // A clear top bit means a real block. If the marker is still there after the pass lookup,
    // neither branch applies and the element draws with the block already current.
    if ((block & 0x80000000u) == 0)
    {
        device->SetShaderBlock(block);
    }
    else if (block == c_ovShaderBlockStandard)
    {
        if (spShaderGroup* group = spShaderManager::GetShaderGroup())
        {
            const int format = ovFoldVertexFormat(set->GetVertexFormat());
            if (format >= 0 && format < spShaderGroup::c_vertexFormats)
            {
                const uint32_t standard = group->GetVertexFormatShaderBlock(format);
                // Neighbouring elements often share a block, so the device is only called when the
                // block changes.
                if (standard != spShaderManager::GetCurrentShaderBlock())
                    device->SetShaderBlock(standard);
            }
        }
    }
    spInternal_ApplyMeshElementRenderState(*device, element);
    device->RenderGeometrySet(*set, nullptr);
}

spMeshElementBehaviour* ovMultipassShaderElementBehaviour::Clone() const
{
    // The constructor also links the clone into the live list, so Cast recognises it.
    auto* clone = new ovMultipassShaderElementBehaviour(m_maxPasses, m_queryCount);
    clone->m_passCount = m_passCount;
    for (int i = 0; i < m_passCount; ++i)
        clone->m_passes[i] = m_passes[i];
    for (int i = 0; i < m_queryCount; ++i)
        clone->m_queries[i] = m_queries[i];
    return clone;
}

int ovFoldVertexFormat(int format)
{
    switch (format)
    {
    case 2:
    case 4:
    case 6:
    case 8:
        return format - 1;
    default:
        return format;
    }
}
