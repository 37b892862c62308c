#pragma once
// Draws a mesh surface whose elements are laid out as several render passes: each frame its
// switcher queries say which passes are wanted, and the elements of those passes are drawn, each
// with its pass's shader block.

#include "render/scene/SP_MeshSurface.h"

#include <cstdint>

class ovMultipassShaderElementBehaviour : public spMeshElementBehaviour
{
public:
    using Query = bool (*)(spMeshSurface& surface);

    struct PassParameters
    {
        uint32_t m_shaderBlock;      // the multipass marker selects none
        uint32_t m_enablingQueries;  // the pass draws when one of these bits is set ...
        uint32_t m_disablingQueries; // ... and none of these
    };
    // {multipass marker, all bits, none}.
    static constexpr PassParameters c_resetPass = {0x80000000u, 0xFFFFFFFFu, 0u};

    // Every pass reset, pass count 1, every query null.
    ovMultipassShaderElementBehaviour(int maxPasses, int queryCount);
    ~ovMultipassShaderElementBehaviour() override;
    ovMultipassShaderElementBehaviour(const ovMultipassShaderElementBehaviour&) = delete;
    ovMultipassShaderElementBehaviour& operator=(const ovMultipassShaderElementBehaviour&) = delete;

    // Passes from n up to the old count are reset; with n 1 pass 0's block becomes the marker. A count
    // outside 0 to the maximum is fatal.
    void SetPassCount(int n);
    int GetPassCount() const { return m_passCount; }
    int GetMaxPassCount() const { return m_maxPasses; }
    int GetQueryCount() const { return m_queryCount; }
    // Indices outside the tables are fatal, naming them.
    const PassParameters& GetPassParameters(int pass) const;
    void SetPassParameters(int pass, const PassParameters& parameters);
    void SetSwitcherQuery(int index, Query query);
    Query GetSwitcherQuery(int index) const;

    // Draws the wanted passes of the whole surface and returns false, so the surface draws no
    // element itself.
    bool Render(spMeshSurface* surface, spMeshElement* element, int index) override;
    // Draws one element with its pass's block (nothing without a geometry set).
    void RenderElement(spMeshSurface& surface, spMeshElement& element, int index) const;
    // The query mask of this frame for the surface: bit 31 and the bits of the queries that answer true.
    uint32_t QueryMask(spMeshSurface& surface) const;
    spMeshElementBehaviour* Clone() const override;
    // The behaviour when it is a multipass one, else null. Element behaviours carry no type: the
    // multipass ones alive are linked in a list (no heap use), walked here.
    static ovMultipassShaderElementBehaviour* Cast(spMeshElementBehaviour* behaviour);

private:
    static ovMultipassShaderElementBehaviour* s_firstAlive;
    ovMultipassShaderElementBehaviour* m_previousAlive = nullptr;
    ovMultipassShaderElementBehaviour* m_nextAlive = nullptr;
    PassParameters* m_passes;
    int32_t m_passCount = 1;
    int32_t m_maxPasses;
    Query* m_queries;
    int32_t m_queryCount;
};

// The vertex format whose standard block an element takes: 2 to 1, 4 to 3, 6 to 5, 8 to 7, the others
// unchanged.
int ovFoldVertexFormat(int format);
