#pragma once
// The instance-group shader: one batch drawn once per translation of the group, by the shaders that
// follow it in the chain.

#include "render/device/ps2/SP_Shader.h"

#include <cstdint>

class vuUnit;

struct spShader_InstanceGroup_PS2Data
{
    static constexpr int c_maxInstances = 20; // what the context packet carries
    int32_t m_count = 0;
    int32_t m_unused[23] = {};
    float m_translations[c_maxInstances][4] = {}; // model space, from byte 96
};

extern spShader_InstanceGroup_PS2Data g_shaderInstanceGroupData;
extern spShaderContextSource<spShader_InstanceGroup_PS2Data> g_shaderInstanceGroupSource;

class spShader_InstanceGroup : public spShader
{
public:
    static constexpr int32_t c_contextSize = 30;
    static constexpr uint32_t c_packetBytes = 416;

    spShader_InstanceGroup();
    // The count and the translations, at most 20 of them.
    void LoadContext() override;
    const char* GetClassName() const override { return "spShader_InstanceGroup"; }
};

// Runs the rest of the jump table once per instance, then leaves the dispatcher at the table's end.
void spShaderAssembly_InstanceGroup(vuUnit& vu, uint32_t entry);
