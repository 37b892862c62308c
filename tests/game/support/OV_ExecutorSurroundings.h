#pragma once
// What a test that runs a render-device executor over a host folder sets up around it: the console
// device sized by the display mode it was set to, pad 0 plugged in, the game's screen and item factories,
// the region read from the host folder's "region.trg" (written before), a video memory partition of its
// own; all put back when it goes.

#include "tests/game/support/OV_TestExecutorDevice.h"

#include "game/frontend/OV_UIScreenList.h"
#include "game/ui/OV_UIItemList.h"

#include "platform/host/HOST_Debug.h"
#include "platform/lib/PAD_Pad.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_VideoMemory.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "shell/SH_RegionCodeFile.h"
#include "support/UT_RegionAndBroadcast.h"
#include "ui/OV_UISystem.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace ovTest
{

// The executor device with the size of the display mode it was set to.
class SizedExecutorDevice : public ExecutorDevice
{
public:
    spDisplayModeInfo GetDisplayModeInfo(int mode) override
    {
        return spRenderDevice_PlayStation2::ConvertDisplayModeIndexToInfo(mode == -1 ? GetDisplayMode()
                                                                                     : mode);
    }
    static spRenderDeviceBase* Make() { return new SizedExecutorDevice; }
};

class ExecutorSurroundings
{
public:
    explicit ExecutorSurroundings(spRenderDeviceBase* (*maker)())
    {
        padPorts::Reset();
        // Without a pad the in-game menus hold the game for the missing controller.
        padPorts::SetModel(0, padModel::DualShock2);
        padPorts::SetConnected(0, true);
        ovUIScreenList::Install();
        ovUIItemList::Install();
        spRenderDeviceManager::SetDeviceMaker(maker);
        utRegionAndBroadcast::SetCodeFileReader(&shReadRegionCodeFile);
        utRegionAndBroadcast::Startup();
        m_savedPartition = g_videoMemoryUserPartition;
        m_partition = new spVideoMemoryPartition(nullptr);
        g_videoMemoryUserPartition = m_partition;
    }
    ~ExecutorSurroundings()
    {
        g_videoMemoryUserPartition = m_savedPartition;
        delete m_partition;
        ovUISystem::SetScreenList({});
        ovUISystem::SetItemList({});
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        spRenderDeviceManager::SetDeviceMaker(nullptr);
        padPorts::Reset();
    }
    ExecutorSurroundings(const ExecutorSurroundings&) = delete;
    ExecutorSurroundings& operator=(const ExecutorSurroundings&) = delete;

private:
    spVideoMemoryPartition* m_partition = nullptr;
    spVideoMemoryPartition* m_savedPartition = nullptr;
};

// Collects from now on the phases an executor traces ("+name" as it starts one, "-name" as it takes one
// down) and the lines that begin with the prefix given; anything else (a fatal report) still shows. Ends
// with host::SetDebugHook(nullptr, nullptr).
inline void RecordExecutorLines(std::vector<std::string>& lines, const char* prefix = "")
{
    static std::pair<std::vector<std::string>*, std::string> s_into;
    s_into = {&lines, prefix};
    host::SetDebugHook(
        [](const char* text, size_t length, void*)
        {
            const std::string line(text, length);
            for (const char* marker : {"construction phase \"", "destruction phase \""})
                if (const size_t at = line.find(marker); at != std::string::npos)
                {
                    const size_t begin = at + std::string(marker).size();
                    s_into.first->push_back((marker[0] == 'c' ? "+" : "-") +
                                            line.substr(begin, line.rfind('"') - begin));
                    return;
                }
            if (!s_into.second.empty() && line.starts_with(s_into.second))
                s_into.first->push_back(line.substr(0, line.find('\n')));
            else
                std::fwrite(text, 1, length, stderr);
        },
        nullptr);
}

} // namespace ovTest
