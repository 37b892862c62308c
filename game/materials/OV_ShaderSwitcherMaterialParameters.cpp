/*
 * Keeps a table of query functions and two bit masks per pass, and copies them into a multipass
 * element behaviour. The setters have to fill the tables first: MaxSwitcherQueryCount derives the
 * number of slots from them, and InitialiseElementBehaviour writes only as far as the given
 * behaviour has room.
 */
#include "game/materials/OV_ShaderSwitcherMaterialParameters.h"

#include "game/materials/OV_MultipassShaderElementBehaviour.h"

#include "support/KSW_Fatal.h"

namespace
{

void CheckPass(const char* operation, int pass)
{
    if (pass < 0 || pass >= ovSimpleShaderMaterialParameters::c_maxPasses)
        KSW_FATAL("ovShaderSwitcherMaterialParameters::%s() -- pass %d outside 0 to %d", operation, pass,
                  ovSimpleShaderMaterialParameters::c_maxPasses - 1);
}

void CheckQuery(const char* operation, int index)
{
    if (index < 0 || index >= ovShaderSwitcherMaterialParameters::c_maxQueries)
        KSW_FATAL("ovShaderSwitcherMaterialParameters::%s() -- query %d outside 0 to %d", operation, index,
                  ovShaderSwitcherMaterialParameters::c_maxQueries - 1);
}

} // namespace

void ovShaderSwitcherMaterialParameters::InitialiseElementBehaviour(
    ovMultipassShaderElementBehaviour& behaviour) const
{
    // Both limits hold: with 4 passes set and a behaviour made for 2, only passes 0 and 1 get
    // masks.
    for (int p = 0; p < GetPassCount() && p < behaviour.GetMaxPassCount(); ++p)
    {
        // Read, change and write back, so the pass keeps its other fields and only the two masks
        // are replaced.
        ovMultipassShaderElementBehaviour::PassParameters pass = behaviour.GetPassParameters(p);
        pass.m_enablingQueries = m_enabling[p];
        pass.m_disablingQueries = m_disabling[p];
        behaviour.SetPassParameters(p, pass);
    }
    // A null entry is skipped and leaves the behaviour's slot as it was. Query i goes to slot i,
    // so gaps are not closed up.
    for (int i = 0; i < c_maxQueries && i < behaviour.GetQueryCount(); ++i)
        if (m_queries[i] != nullptr)
            behaviour.SetSwitcherQuery(i, m_queries[i]);
}

int ovShaderSwitcherMaterialParameters::MaxSwitcherQueryCount() const
{
    // Searching from the top counts gaps too: queries in slots 0 and 3 give 4, not 2, because they
    // keep their slot numbers.
    for (int i = c_maxQueries - 1; i >= 0; --i)
        if (m_queries[i] != nullptr)
            return i + 1;
    return 1;
}

void ovShaderSwitcherMaterialParameters::SetQuery(int index, Query query)
{
    CheckQuery("SetQuery", index);
    m_queries[index] = query;
}

ovShaderSwitcherMaterialParameters::Query ovShaderSwitcherMaterialParameters::GetQuery(int index) const
{
    CheckQuery("GetQuery", index);
    return m_queries[index];
}

void ovShaderSwitcherMaterialParameters::SetEnablingQueries(int pass, uint32_t mask)
{
    CheckPass("SetEnablingQueries", pass);
    m_enabling[pass] = mask;
}

void ovShaderSwitcherMaterialParameters::SetDisablingQueries(int pass, uint32_t mask)
{
    CheckPass("SetDisablingQueries", pass);
    m_disabling[pass] = mask;
}

uint32_t ovShaderSwitcherMaterialParameters::GetEnablingQueries(int pass) const
{
    CheckPass("GetEnablingQueries", pass);
    return m_enabling[pass];
}

uint32_t ovShaderSwitcherMaterialParameters::GetDisablingQueries(int pass) const
{
    CheckPass("GetDisablingQueries", pass);
    return m_disabling[pass];
}
