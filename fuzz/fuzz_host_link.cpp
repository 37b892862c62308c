// library: orv_shell orv_files orv_support orv_platform
// Arbitrary traffic on the host link: the input is a script of packets from the host (any bytes, any
// length field, for the key-and-mouse port or another socket), wait points, updates of the link and
// raw DECI2 events handed to a socket's handler. Nothing may crash, read outside a buffer, hang or
// leave a heap block behind.

#include "fuzz/FUZZ_Harness.h"

#include "shell/DN_Deci2.h"
#include "shell/UT_DebugInputManager.h"
#include "shell/UT_HostCommunication.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Link.h"
#include "platform/host/HOST_Settings.h"
#include "platform/lib/DECI2_Library.h"

#include <cstdint>

namespace
{

constexpr uint16_t c_rawProtocol = 0xE003;

dnDECI2_PS2* g_raw = nullptr;
hostLinkLoopback* g_loopback = nullptr;

void Setup()
{
    hostSettings settings = hostSettings::Current();
    settings.hostLink = hostLinkKind::Loopback;
    settings.clock = hostClockKind::Virtual;
    hostSettings::Set(settings);
    hostClock::Reset(hostClockKind::Virtual);
    deci2Host::Reset();
    utHostCommunication::Start();
    g_raw = new dnDECI2_PS2(256, 256);
    g_raw->Listen(c_rawProtocol);
    g_loopback = hostLinkGetLoopback();
}

// Reads n bytes of the script as a little-endian number; 0 past its end.
uint32_t Take(const uint8_t*& data, const uint8_t* end, int n)
{
    uint32_t value = 0;
    for (int i = 0; i < n && data < end; ++i)
        value |= static_cast<uint32_t>(*data++) << (8 * i);
    return value;
}

void Update()
{
    utHostCommunication::UpdateMouse();
    utDebugInputManager::EndFrameProcessing();
    int length = 256;
    uint8_t payload[256];
    if (g_raw->CheckActivity())
        g_raw->Receive(payload, length);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HeapCheck check;
    const uint8_t* end = data + size;
    int steps = 0;
    while (data < end && steps++ < 256)
    {
        const uint8_t op = *data++;
        switch (op & 3)
        {
        case 0:
        {
            // A packet of the next n bytes; bit 2 sends it to the raw socket, bit 3 to the key and
            // mouse port, otherwise its own header decides.
            int n = static_cast<int>(Take(data, end, 2));
            if (n > end - data)
                n = static_cast<int>(end - data);
            uint8_t packet[hostLinkTransport::c_maxPacketBytes];
            for (int i = 0; i < n; ++i)
                packet[i] = data[i];
            data += n;
            if (n >= 6 && (op & 0xC) != 0)
            {
                const uint16_t protocol = (op & 4) != 0 ? c_rawProtocol : 0xE002;
                packet[4] = static_cast<uint8_t>(protocol);
                packet[5] = static_cast<uint8_t>(protocol >> 8);
            }
            g_loopback->Inject(packet, n);
            break;
        }
        case 1:
            ee::IdleWait();
            break;
        case 2:
            Update();
            break;
        case 3:
        {
            const int event = static_cast<int>(Take(data, end, 1)) % 8;
            const int parameter = static_cast<int16_t>(Take(data, end, 2));
            g_raw->Deci2Event(event, parameter);
            break;
        }
        }
    }
    // Everything waiting is delivered and taken, so the next input starts afresh.
    for (int i = 0; i < 4; ++i)
    {
        ee::IdleWait();
        Update();
    }
    uint8_t sent[64];
    while (g_loopback->Take(sent, sizeof(sent)) > 0)
    {
    }
    g_loopback->Clear();
    utDebugInputManager::ResetHostState();
    return 0;
}
