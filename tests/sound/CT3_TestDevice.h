#pragma once
// Test support of the sound library: a temporary disc and host, a freshly loaded host sound driver
// and helpers that read its trace.

#include "tests/files/HR_TestFolder.h"

#include "sound/CT3_AudioDevice_PlayStation2.h"
#include "sound/CT3_Debug.h"
#include "sound/CT3_IopModule.h"
#include "sound/CT3_Protocol.h"

#include "platform/lib/IOP_SifRpc.h"
#include "platform/lib/IOP_SoundDriver.h"

#include <vector>

namespace ctTest
{

class Driver : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        iopSifRpc::Reset();
        iopSoundDriver::Instance().Reset();
        ctIopModule::ForgetLoadedModules();
        ctDebugOptionsInternal::g_optionMap.clear();
        ctDebugOptionsInternal::g_loaded = false;
    }

    void TearDown() override
    {
        iopSoundDriver::Instance().Reset();
        iopSifRpc::Reset();
        hrTest::Folder::TearDown();
    }

    static iopSoundDriver& Sound() { return iopSoundDriver::Instance(); }

    // Trace entries of one command (tag 0) or of one record tag of the frame batches.
    static std::vector<iopSoundDriver::TraceEntry> Entries(uint32_t command, uint32_t tag = 0)
    {
        std::vector<iopSoundDriver::TraceEntry> out;
        for (int i = 0; i < Sound().TraceCount(); ++i)
            if (Sound().Trace(i).command == command && Sound().Trace(i).tag == tag)
                out.push_back(Sound().Trace(i));
        return out;
    }

    // The commands in the order the driver received them (frame-batch records left out).
    static std::vector<uint32_t> Commands()
    {
        std::vector<uint32_t> out;
        for (int i = 0; i < Sound().TraceCount(); ++i)
            if (Sound().Trace(i).tag == 0)
                out.push_back(Sound().Trace(i).command);
        return out;
    }

    // Record tags of the frame batches, in order.
    static std::vector<uint32_t> Records()
    {
        std::vector<uint32_t> out;
        for (int i = 0; i < Sound().TraceCount(); ++i)
            if (Sound().Trace(i).command == ctIopCommand_FrameBatch && Sound().Trace(i).tag != 0)
                out.push_back(Sound().Trace(i).tag);
        return out;
    }
};

// A batch of raw words with an optional text record helper.
struct Batch
{
    alignas(64) uint8_t bytes[c_ctBatchBytes] = {};
    uint32_t size = 0;

    Batch& Word(uint32_t value)
    {
        std::memcpy(bytes + size, &value, 4);
        size += 4;
        return *this;
    }
    Batch& Float(float value)
    {
        std::memcpy(bytes + size, &value, 4);
        size += 4;
        return *this;
    }
    Batch& Byte(uint8_t value)
    {
        bytes[size++] = value;
        return *this;
    }
};

} // namespace ctTest
