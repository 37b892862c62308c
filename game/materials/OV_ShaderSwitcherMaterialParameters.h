#pragma once
// A shader material whose passes are switched per frame by surface queries: each pass has an
// enabling and a disabling mask of query bits. The dynamic lighting builds these in code for its
// attenuation-map modes.

#include "game/materials/OV_ShaderMaterialParameters.h"

#include <cstdint>

class ovShaderSwitcherMaterialParameters : public ovSimpleShaderMaterialParameters
{
public:
    static constexpr int c_maxQueries = 10;

    using Query = bool (*)(spMeshSurface& surface);

    ovShaderSwitcherMaterialParameters() : ovSimpleShaderMaterialParameters(nullptr) {}

    // Puts each pass's masks (below the pass count) and every query into the behaviour.
    void InitialiseElementBehaviour(ovMultipassShaderElementBehaviour& behaviour) const override;
    // One more than the highest query set; 1 when none is.
    int MaxSwitcherQueryCount() const override;

    // Indices outside the tables are fatal, naming them.
    void SetQuery(int index, Query query);
    Query GetQuery(int index) const;
    void SetEnablingQueries(int pass, uint32_t mask);
    void SetDisablingQueries(int pass, uint32_t mask);
    uint32_t GetEnablingQueries(int pass) const;
    uint32_t GetDisablingQueries(int pass) const;

private:
    Query m_queries[c_maxQueries] = {};
    uint32_t m_enabling[c_maxPasses] = {};
    uint32_t m_disabling[c_maxPasses] = {};
};
