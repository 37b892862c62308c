// library: orv_platform
// Arbitrary bytes as a recording of the graphics model's input: opening must end in a recording or a
// refusal, and a recording must replay, never crash or hang.

#include "platform/hw/gs/GS_LocalMemory.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_Recording.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/gs/GS_Synthesizer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The model and the reader are large: made once. The synthesiser draws nothing (the null hook):
    // only what the recording feeds it is under test.
    static gsLocalMemory* const s_memory = new gsLocalMemory();
    static gsSynthesizer* const s_gs = new gsSynthesizer(*s_memory, nullptr);
    static gsPrivileged* const s_privileged = new gsPrivileged(s_gs);
    static gsRecording* const s_recording = new gsRecording();
    gsSetReportsQuiet(true);
    if (!s_recording->Open(data, size))
    {
        if (s_recording->Frames() != 0 || s_recording->Error()[0] == '\0')
            __builtin_trap();
        return 0;
    }
    if (s_recording->Start(*s_memory, *s_gs))
        for (int frame = 0; frame < s_recording->Frames(); ++frame)
            s_recording->PlayFrame(frame, *s_gs, s_privileged);
    s_gs->Reset();
    return 0;
}
