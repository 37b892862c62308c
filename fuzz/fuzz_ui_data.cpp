// library: orv_ui
// Arbitrary bytes as the UI system's data file, read as "fuzz.bui" (binary) and as "fuzz.tui" (text)
// through ovUISystem with the tests' screen and item classes. A small good file "inc" in both forms
// is there to be included, and the input may include itself or the other form; damage ends the
// reading quietly. The menu read is then shown and driven with key repeat for a few frames; nothing
// may crash, hang, read outside the data or leave a heap block behind.

#include "fuzz/FUZZ_Harness.h"

#include "tests/ui/QK_TestClasses.h"

#include "ui/OV_UISystem.h"
#include "ui/QK_System.h"

#include "files/HR_Serialiser.h"

#include <cstdint>

namespace
{

const ovUIFactoryEntry<qkScreen> c_screens[] = {
    {"TestScreen", &ovUIRegisterClass<qkTest::TestScreen, qkScreen>}};
const ovUIFactoryEntry<qkItem> c_items[] = {{"TestItem", &ovUIRegisterClass<qkTest::TestItem, qkItem>},
                                            {"OtherItem", &ovUIRegisterClass<qkTest::OtherItem, qkItem>}};

const char c_include[] = "~UISystem\n{\n\tVersion = 1\n\t~TestScreen \"inc\"\n\t{\n\t\tVersion = 2:3\n\t\t1\n"
                         "\t\t\"i\" 0 0\n\t\t~TestItem \"i\"\n\t\t{\n\t\t\tVersion = 1:2\n\t\t\t\"visible "
                         "active\"\n\t\t\t\"$main\"\n\t\t\t0 0\n\t\t}\n\t}\n}\n";

void Run(OVUISystemDataType type);

void Setup()
{
    fuzz::HostFolder::Make("ui-data");
    ovUISystem::SetScreenList({c_screens, 1});
    ovUISystem::SetItemList({c_items, 2});
    fuzz::HostFolder::Write("inc.tui", reinterpret_cast<const uint8_t*>(c_include), sizeof(c_include) - 1);
    // The binary twin of the include, written from the text one; the first reading also makes what
    // the file library keeps for good.
    ovUISystem::Startup("inc", OVUISystemDataType_Text, "", false);
    static char s_binary[1024];
    hrBinaryMemoryOutputStream stream(s_binary, sizeof(s_binary));
    {
        hrSerialiser ser(&stream);
        ovUISystem::GetInstance()->GetSystem()->Serialise(ser);
    }
    ovUISystem::Shutdown(false);
    fuzz::HostFolder::Write("inc.bui", reinterpret_cast<const uint8_t*>(s_binary),
                            static_cast<size_t>(stream.Tell()));
}

void Run(OVUISystemDataType type)
{
    ovUISystem::Startup("fuzz", type, "", false);
    ovUISystem* ui = ovUISystem::GetInstance();
    qkSystem& system = *ui->GetSystem();
    for (const char* name : {"main", "options", "inc", "a"})
    {
        if (system.GetScreen(name) == nullptr)
            continue;
        ui->GoToScreen(name);
        ovUIMenuControls controls;
        for (int frame = 0; frame < 8; ++frame)
        {
            controls.m_down[frame & 3] = (frame & 4) == 0;
            controls.m_pressed[frame & 3] = true;
            controls.m_horizontal = static_cast<float>(frame % 3) - 1.0f;
            controls.m_accept = frame == 5;
            controls.m_back = frame == 6;
            ui->ProcessControls(controls);
            ui->Update(0.25f);
            ui->Render();
        }
    }
    ovUISystem::Shutdown(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HeapCheck check;
    fuzz::HostFolder::Write("fuzz.bui", data, size);
    fuzz::HostFolder::Write("fuzz.tui", data, size);
    Run(OVUISystemDataType_Binary);
    Run(OVUISystemDataType_Text);
    return 0;
}
