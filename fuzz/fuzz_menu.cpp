// library: orv_ui
// Arbitrary bytes as a menu system's UI data, binary and text, read with the tests' screen and item
// classes: an unknown type, a version word that does not fit or a damaged block ends the reading with
// a bad stream. The menu read is then shown and driven by every input for a few frames; nothing may
// crash, hang, read outside the data or leave a heap block behind.

#include "fuzz/FUZZ_Harness.h"

#include "tests/ui/QK_TestClasses.h"

#include "files/HR_Serialiser.h"

#include <cstdint>

namespace
{

qkTest::Factories* g_factories = nullptr;

void Read(hrStream& stream);

void Setup()
{
    fuzz::HostFolder::Make("menu");
    static qkTest::Factories s_factories;
    g_factories = &s_factories;
    // The first reading makes what the file library keeps for good.
    static const uint8_t c_warmUp[] =
        "~UISystem\n{\n\tVersion = 1\n\t~TestScreen \"main\"\n\t{\n\t\tVersion = "
        "2:3\n\t\t1\n\t\t\"\" 0 0\n\t}\n}\n";
    fuzz::ReadBinaryThenText("menu.tui", c_warmUp, sizeof(c_warmUp) - 1, Read);
}

// Every screen shown in turn, each input given once, and the frames run.
void Drive(qkSystem& system)
{
    kswString names[4];
    int count = 0;
    for (const char* name : {"main", "options", "a", "b"})
        if (system.GetScreen(name) != nullptr)
            names[count++] = name;
    for (int i = 0; i < count; ++i)
    {
        system.GoToScreen(names[i], (i & 1) != 0);
        for (int input = qkInput_Up; input <= qkInput_Back; ++input)
        {
            system.Update(0.25f);
            system.ProcessInput(static_cast<qkInput>(input), 0);
            system.Render();
        }
    }
    system.PopState();
    system.Shutdown(false);
    system.Update(10.0f);
}

void Read(hrStream& stream)
{
    hrSerialiser ser(&stream);
    qkSystem system(&g_factories->items, &g_factories->screens);
    system.LoadFromSerialiser(ser);
    Drive(system);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunBinaryThenText(Setup, "menu.tui", data, size, Read);
}
