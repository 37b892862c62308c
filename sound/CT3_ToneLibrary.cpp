/*
 * Drives tone libraries by commands to the driver: the constructor obtains a handle, and load,
 * unload and delete then name it. Only creation waits for its own command; the others wait for the
 * previous one, fill a shared block and return. Availability is judged from a count of pending
 * loads and the time of the last request, both shared by every library.
 */
#include "sound/CT3_ToneLibrary.h"

#include "sound/CT3_AudioDevice_PlayStation2.h"
#include "sound/CT3_Protocol.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"

namespace
{

ctSendBlock<64> s_createReply;
ctSendBlock<64> s_deleteBlock;
ctSendBlock<192> s_loadBlock;

} // namespace

void ctToneLibrary::Load(const kswString& name)
{
    ctPerformanceManagerWarning("ctToneLibrary::Load(const std::basic_string<char, std::char_traits<char>, "
                                "kswCharAllocator<char>> &)");
    DoLoad(name);
}

void ctToneLibrary::Unload()
{
    ctPerformanceManagerWarning("ctToneLibrary::Unload()");
    DoUnload();
}

ctToneLibrary_PlayStation2::ctToneLibrary_PlayStation2(unsigned int attributes,
                                                       ctAudioDevice_PlayStation2& device)
    : ctToneLibrary(device, attributes)
{
    // Has to be waited for, since the handle is read from the reply on the next line.
    device.SendIopCommand(ctIopCommand_CreateToneLibrary, nullptr, 0, s_createReply.bytes, 64, true);
    m_handle = static_cast<int32_t>(s_createReply.GetWord(0));
    if (m_handle == -1)
        KSW_FATAL("Create tone library failed!");
}

ctToneLibrary_PlayStation2::~ctToneLibrary_PlayStation2()
{
    // An earlier command may still be using the shared block, so it is written only after this
    // wait.
    Device().GetModule().WaitForCommand();
    s_deleteBlock.SetWord(0, static_cast<uint32_t>(m_handle));
    Device().SendIopCommand(ctIopCommand_DeleteToneLibrary, s_deleteBlock.bytes, 64, nullptr, 0, false);
}

ctAudioDevice_PlayStation2& ctToneLibrary_PlayStation2::Device() const
{
    // Only the console device makes console libraries.
    return static_cast<ctAudioDevice_PlayStation2&>(m_device);
}

void ctToneLibrary_PlayStation2::SendLoad(uint32_t operation, uint32_t flag, const char* name)
{
    // The block is refilled only once the previous command has completed.
    Device().GetModule().WaitForCommand();
    s_loadBlock.SetWord(0, static_cast<uint32_t>(m_handle));
    s_loadBlock.SetWord(1, operation);
    s_loadBlock.SetWord(2, flag);
    s_loadBlock.SetWord(3, 0);
    // The name starts at byte 16, right behind the four 4-byte words.
    s_loadBlock.SetText(16, name);
    Device().SendIopCommand(ctIopCommand_LoadToneLibrary, s_loadBlock.bytes, 192, nullptr, 0, false);
}

void ctToneLibrary_PlayStation2::DoLoad(const kswString& name)
{
    SendLoad(0, 1, name.c_str());
    // Unloading touches neither this count nor the time below, so it does not hold up
    // DoIsAvailable.
    ++ctAudioDevice_PlayStation2::s_pendingToneLibraryLoads;
    ctAudioDevice_PlayStation2::s_lastToneLibraryRequest = kswProfiler::GetCurrentTime();
}

void ctToneLibrary_PlayStation2::DoUnload()
{
    SendLoad(1, 0, "");
}

bool ctToneLibrary_PlayStation2::DoIsAvailable() const
{
    float since = kswProfiler::GetCurrentTime() - ctAudioDevice_PlayStation2::s_lastToneLibraryRequest;
    // A load asked for at 10.0 s gives false up to and including 11.0 s, even if the count is
    // already 0.
    if (since <= c_settleSeconds)
        return false;
    return ctAudioDevice_PlayStation2::s_pendingToneLibraryLoads == 0;
}
