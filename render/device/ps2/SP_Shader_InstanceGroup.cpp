/*
 * Draws one vertex batch several times by running the rest of the VU jump table again under a
 * shifted matrix. LoadContext sends the limited count and the translations to the VU context. The
 * VU program then moves row 3 of the model-to-screen and model-to-clip matrices by one
 * translation, calls the later table entries and puts the rows back. Vertex records are not
 * reloaded between passes, so a program that changes them in place hands its result to the next
 * instance.
 */
#include "render/device/ps2/SP_Shader_InstanceGroup.h"

#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_MicrocodePrograms.h"
#include "render/device/ps2/SP_PS2Transform.h"

#include "platform/hw/vu/VU_Math.h"
#include "platform/hw/vu/VU_Unit.h"

#include <cstring>

spShader_InstanceGroup_PS2Data g_shaderInstanceGroupData;
spShaderContextSource<spShader_InstanceGroup_PS2Data>
    g_shaderInstanceGroupSource("spShader_InstanceGroup_PS2Data", &g_shaderInstanceGroupData);

spShader_InstanceGroup::spShader_InstanceGroup()
{
    m_contextSize = c_contextSize;
    AddContextSource(&g_shaderInstanceGroupSource);
}

void spShader_InstanceGroup::LoadContext()
{
    uint8_t* out =
        spPS2Internal_SetupContextTransferPacket(c_packetBytes, static_cast<uint32_t>(m_contextAddress));
    int32_t n = g_shaderInstanceGroupData.m_count;
    // A count of -3 becomes 0 and 25 becomes 20, which keeps the copy below inside both the array
    // and the packet.
    n = n < 0                                                ? 0
        : n > spShader_InstanceGroup_PS2Data::c_maxInstances ? spShader_InstanceGroup_PS2Data::c_maxInstances
                                                             : n;
    std::memcpy(out, &n, sizeof(n));
    // Byte 96 is quadword 6 of the context, and 96 + 20 × 16 = 416 fills the packet exactly.
    // Quadwords 1 and 2 serve the VU program as its save area.
    std::memcpy(out + 96, g_shaderInstanceGroupData.m_translations, 16 * static_cast<size_t>(n));
}

void spShaderAssembly_InstanceGroup(vuUnit& vu, uint32_t)
{
    using namespace vuMath;
    int32_t* vi = vu.Regs().vi;
    const int32_t first = vi[1];
    const int32_t n = vi[10];
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    const int32_t instances = static_cast<int32_t>(vu.Word(context, 0));
    const uint32_t enabled = spVU1::c_clipContext + 8;
    vuVector* screen = &vu.Regs().vf[spVU1::c_modelToScreenRegister];
    const uint32_t clipRow3 = spVU1::c_clipContext + 3;
    // Save area: model-to-screen row 3 and model-to-clip row 3.
    vu.Store(context + 1, screen[3]);
    vu.Store(context + 2, vu.Load(clipRow3));
    vu.Word(enabled, 1) = 1;
    // Held in locals because the programs called below share the vi registers.
    const int32_t self = vi[13];
    const int32_t count = vi[12];
    // i = 1 reads quadword 6 and i = 20 reads quadword 25. With a count of 0 no later entry runs,
    // so the batch is not drawn.
    for (int32_t i = instances > spShader_InstanceGroup_PS2Data::c_maxInstances
                         ? spShader_InstanceGroup_PS2Data::c_maxInstances
                         : instances;
         i >= 1; --i)
    {
        const vuVector t = vu.Load(context + 5 + static_cast<uint32_t>(i));
        const vuVector savedScreen = vu.Load(context + 1);
        const vuVector savedClip = vu.Load(context + 2);
        vuVector clipRows[3];
        for (uint32_t r = 0; r < 3; ++r)
            clipRows[r] = vu.Load(spVU1::c_clipContext + r);
        // Row 3 += x·row 0 + y·row 1 + z·row 2.
        const vuVector movedScreen =
            Add(savedScreen, Add(Add(Mul(screen[0], t.x), Mul(screen[1], t.y)), Mul(screen[2], t.z)));
        const vuVector movedClip =
            Add(savedClip, Add(Add(Mul(clipRows[0], t.x), Mul(clipRows[1], t.y)), Mul(clipRows[2], t.z)));
        screen[3] = movedScreen;
        vu.Store(spVU1::c_modelToScreen + 3, movedScreen);
        vu.Store(clipRow3, movedClip);
        // Starting behind this entry keeps the program from calling itself: self = 1 and count = 4
        // run entries 2 and 3.
        for (int32_t entry = self + 1; entry < count; ++entry)
        {
            const uint32_t table = spVU1::c_jumpTable + static_cast<uint32_t>(entry);
            vi[1] = first;
            vi[10] = n;
            vi[11] = static_cast<int32_t>(vu.Word(table, 1));
            vi[14] = static_cast<int32_t>(spVU1::c_fanTemplate);
            if (!vu.CallProgram(vu.Word(table, 0)))
                break;
        }
        // Register and memory copies both return to the unmoved row, otherwise the translations
        // would add up from instance to instance.
        screen[3] = savedScreen;
        vu.Store(spVU1::c_modelToScreen + 3, savedScreen);
        vu.Store(clipRow3, savedClip);
    }
    vu.Word(enabled, 1) = 0;
    vi[13] = count - 1; // the dispatcher's next entry is past the end
    vi[14] = static_cast<int32_t>(spVU1::c_fanTemplate);
}
