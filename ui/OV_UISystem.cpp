/*
 * Runs the menus through one shared instance: it loads their data files into a qkSystem, feeds
 * that system the player's controls and passes updates and drawing on to it. Startup has to come
 * before the instance is used, and Shutdown before another Startup. Loading follows the includes
 * from file to file, with a shared list of paths already read. In each update the controls go in
 * before the system advances, and per-direction timers and flags turn a held direction into spaced
 * repeats.
 */
#include "ui/OV_UISystem.h"

#include "ui/QK_Item.h"
#include "ui/QK_Screen.h"
#include "ui/QK_System.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"

#include "shell/OV_InputManager.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"

#include <algorithm>
#include <string>

namespace
{

// The menu commands of the input manager.
constexpr ovInputCmd c_commandLeft = 16;
constexpr ovInputCmd c_commandAccept = 20;
constexpr ovInputCmd c_commandBack = 21;
constexpr ovInputCmd c_commandHorizontal = 23;
constexpr ovInputCmd c_commandVertical = 24;
constexpr ovPlayer c_primaryController = -1;

// Menu inputs of left, right, up, down.
constexpr qkInput c_directionInputs[4] = {qkInput_Left, qkInput_Right, qkInput_Up, qkInput_Down};

// Truncates and then masks, without clamping: 0.5 gives 127 and 1.0 gives 255, but 2.0 gives 510,
// which wraps to 254. Components are expected to lie within 0 to 1.
uint32_t Byte(float component)
{
    return static_cast<uint32_t>(static_cast<int32_t>(component * 255.0f)) & 0xFFu;
}

} // namespace

const spColor g_colourDarkBlue(0.051f, 0.188f, 0.529f, 1.0f);
const spColor g_colourTrueBlue(0.0f, 0.0f, 1.0f, 1.0f);
const spColor g_colourPaleBlue(0.133f, 0.322f, 0.478f, 1.0f);
const spColor g_colourWhite(1.0f, 1.0f, 1.0f, 1.0f);
const spColor g_colourRed(0.431f, 0.078f, 0.184f, 1.0f);
const spColor g_colourLime(0.843f, 0.976f, 0.161f, 1.0f);

ovUISystem* ovUISystem::s_instance = nullptr;
ovUIFactoryList<qkScreen> ovUISystem::s_screenList;
ovUIFactoryList<qkItem> ovUISystem::s_itemList;

// The instance is published before DoStartup runs, so code called during loading can already reach
// it through s_instance.
void ovUISystem::Startup(const kswString& fileName, OVUISystemDataType type, const kswString& firstScreen,
                         bool loadResources)
{
    if (s_instance != nullptr)
        KSW_FATAL("ovUISystem::Startup() -- already started\n");
    s_instance = new ovUISystem;
    s_instance->DoStartup(fileName, type, firstScreen, loadResources);
}

// Both factories are filled before the data is read, and resources are loaded after it. An empty
// firstScreen leaves the choice of screen to a later GoToScreen.
void ovUISystem::DoStartup(const kswString& fileName, OVUISystemDataType type, const kswString& firstScreen,
                           bool loadResources)
{
    m_screenFactory = new qkFactory<qkScreen>;
    m_itemFactory = new qkFactory<qkItem>;
    m_system = new qkSystem(m_itemFactory, m_screenFactory);
    m_system->SetDevice(spRenderDeviceBase::GetInstance());
    m_transitionForwards = true;
    InitScreenFactory();
    InitItemFactory();
    m_filesRead.clear();
    ReadUIData(fileName, type);
    if (loadResources)
        m_system->LoadResources();
    m_transitionForwards = true;
    // RepeatPair and ProcessControls use these timers without a null check, so they have to exist
    // before the first update.
    for (kswTimeMark*& timer : m_repeatTimers)
        timer = new kswTimeMark;
    std::fill(std::begin(m_repeat), std::end(m_repeat), false);
    m_tracedScreen = nullptr;
    if (!firstScreen.empty())
        GoToScreen(firstScreen);
}

// Does nothing when not started. The system goes before the factories, because it was given
// pointers to them, and its resources are unloaded while it still exists. s_instance is cleared
// last, so it stays set during the teardown.
void ovUISystem::Shutdown(bool unloadResources)
{
    ovUISystem* self = s_instance;
    if (self == nullptr)
        return;
    self->m_system->Shutdown(true);
    for (int i = 3; i >= 0; --i)
    {
        delete self->m_repeatTimers[i];
        self->m_repeatTimers[i] = nullptr;
    }
    if (unloadResources)
        self->m_system->UnloadResources();
    delete self->m_system;
    delete self->m_itemFactory;
    delete self->m_screenFactory;
    delete self;
    s_instance = nullptr;
}

void ovUISystem::InitScreenFactory()
{
    for (int i = 0; i < s_screenList.m_count; ++i)
        if (s_screenList.m_entries[i].m_register != nullptr)
            s_screenList.m_entries[i].m_register(*m_screenFactory);
}

void ovUISystem::InitItemFactory()
{
    for (int i = 0; i < s_itemList.m_count; ++i)
        if (s_itemList.m_entries[i].m_register != nullptr)
            s_itemList.m_entries[i].m_register(*m_itemFactory);
}

// The default type tries ".bui" first and ".tui" if that cannot be opened; an explicit type tries
// just its own extension. A file that opens but fails to load still counts as read, so it does not
// lead to the text form.
void ovUISystem::ReadUIData(const kswString& fileName, OVUISystemDataType type)
{
    bool read = false;
    if (type == OVUISystemDataType_Binary || type == OVUISystemDataType_Default)
        read = ReadFromFile(fileName + ".bui", true);
    if (!read && (type == OVUISystemDataType_Text || type == OVUISystemDataType_Default))
        read = ReadFromFile(fileName + ".tui", false);
    if (!read && kswDamageIsFatal())
        KSW_FATAL("ovUISystem::ReadUIData() -- Unable to find data file");
}

// The result tells whether the file was opened or had been read before, not whether its contents
// loaded.
bool ovUISystem::ReadFromFile(const kswString& path, bool binary)
{
    // A file read already (an include cycle, or one file included twice) is not read again.
    if (std::find(m_filesRead.begin(), m_filesRead.end(), path) != m_filesRead.end())
        return true;
    // The includes are read once the file is closed, in their order.
    std::vector<kswString> includes;
    if (binary)
    {
        hrBinaryFileInputStream stream;
        if (!stream.Open(path))
            return false;
        ReadStream(stream, path, includes);
    }
    else
    {
        hrTextFileInputStream stream;
        if (!stream.Open(path))
            return false;
        ReadStream(stream, path, includes);
    }
    // Include names are used as they stand, with no extension added, and are read in the same
    // format as the including file. Each include's own includes are finished before the next one
    // starts.
    for (const kswString& include : includes)
        if (!ReadFromFile(include, binary) && kswDamageIsFatal())
            KSW_FATAL("ovUISystem::ReadFromFile() -- Couldn't find included file %s", include.c_str());
    return true;
}

// The path is recorded before any include is followed; a file that includes itself is then found
// in the list and the recursion ends.
void ovUISystem::ReadStream(hrStream& stream, const kswString& path, std::vector<kswString>& includes)
{
    m_filesRead.push_back(path);
    hrSerialiser ser(&stream);
    if (!m_system->LoadFromSerialiser(ser))
    {
        if (kswDamageIsFatal())
            KSW_FATAL("ovUISystem::ReadFromFile() -- Error serialising %s", path.c_str());
        return;
    }
    ser.PeekBlockType();
    if (!ser.Good())
        return;
    // A file without includes leaves the stream bad here.
    ser.BeginBlock(m_system->GetInclude(), nullptr);
    if (!ser.Good())
        return;
    while (ser.Good() && !ser.BlockEnded())
    {
        kswString include;
        ser.StringData(include);
        if (ser.Good())
            includes.push_back(include);
    }
    if (ser.Good())
        ser.EndBlock(hrSerialiser::c_defaultComment);
}

// Returns true once the system is inactive, the opposite sense to IsActive. Tracing comes last so
// that it sees a screen change made by the input or by the update.
bool ovUISystem::Update(float dt)
{
    ProcessInput();
    m_system->Update(dt);
    TraceMoveIn();
    return m_system->IsInactive();
}

void ovUISystem::Render()
{
    m_system->Render();
}

bool ovUISystem::IsActive()
{
    return !m_system->IsInactive();
}

void ovUISystem::GoToScreen(const kswString& name)
{
    m_system->GoToScreen(name, false);
    TraceMoveIn();
}

// Traces a screen once, when it differs from the one last seen. A null screen is remembered too,
// so coming back to the same screen after none is traced again.
void ovUISystem::TraceMoveIn()
{
    const qkScreen* screen = m_system->GetCurrentScreen();
    if (screen == m_tracedScreen)
        return;
    m_tracedScreen = screen;
    if (screen == nullptr)
        return;
    // The data file from its flow's folder on, without its extension: "title/00title".
    std::string file = GetDataFileName().c_str();
    // The 7 is the length of "uidata/". A path without that folder is kept whole.
    const size_t folder = file.find("uidata/");
    if (folder != std::string::npos)
        file.erase(0, folder + 7);
    const size_t dot = file.rfind('.');
    if (dot != std::string::npos)
        file.erase(dot);
    kswTraceOutput("ovUISystem -- \"%s\" moves in (%s)\n", screen->GetName().c_str(), file.c_str());
}

// Packs alpha into the top byte, then red, green and blue: g_colourTrueBlue becomes 0xFF0000FF.
uint32_t ovUISystem::PackColour(const spColor& colour)
{
    return Byte(colour.a) << 24 | Byte(colour.r) << 16 | Byte(colour.g) << 8 | Byte(colour.b);
}

void ovUISystem::RenderImageWithColour(float x0, float y0, float x1, float y1, const spColor& colour,
                                       float u0, float v0, float u1, float v1)
{
    const uint32_t packed = PackColour(colour);
    spScreenVertex a;
    a.x = x0;
    a.y = y0;
    a.colour = packed;
    a.u = u0;
    a.v = v0;
    spScreenVertex b;
    b.x = x1;
    b.y = y1;
    b.colour = packed;
    b.u = u1;
    b.v = v1;
    spImmediate::RenderRect(a, b);
}

// Without an input manager nothing is processed and the repeat state stays as it was.
void ovUISystem::ProcessInput()
{
    const ovInputManager* input = ovInputManager::GetInstance();
    if (input == nullptr)
        return;
    ovUIMenuControls controls;
    for (int i = 0; i < 4; ++i)
    {
        // Commands 16 to 19 have to stay in the order of c_directionInputs, since the same index
        // picks the command here and the menu input in ProcessControls.
        controls.m_down[i] = input->IsDown(c_primaryController, c_commandLeft + i);
        controls.m_pressed[i] = input->WasPressed(c_primaryController, c_commandLeft + i);
    }
    controls.m_horizontal = input->GetAxis(c_primaryController, c_commandHorizontal);
    controls.m_vertical = input->GetAxis(c_primaryController, c_commandVertical);
    controls.m_accept = input->WasPressed(c_primaryController, c_commandAccept);
    controls.m_back = input->WasPressed(c_primaryController, c_commandBack);
    ProcessControls(controls);
}

// Decides which of two opposite directions fire in this update. The arrays hold just the pair,
// while first is the index of its first direction (0 or 2) in the shared state. Each direction
// owns two flags in m_repeat: marked at 2 * direction, waiting at the next index; up, direction 2,
// uses 4 and 5.
void ovUISystem::RepeatPair(int first, bool held[2], bool pressed[2], bool fire[2])
{
    bool& heldA = m_repeat[2 * first];
    bool& waitingA = m_repeat[2 * first + 1];
    bool& heldB = m_repeat[2 * first + 2];
    bool& waitingB = m_repeat[2 * first + 3];
    // Opposite directions cancel out. Both are left marked but not waiting, so when one is
    // released the other fires in that same update, without needing a new press.
    if (held[0] && held[1])
    {
        heldA = heldB = true;
        waitingA = waitingB = false;
        fire[0] = fire[1] = false;
        return;
    }
    for (int i = 0; i < 2; ++i)
    {
        bool& marked = m_repeat[2 * (first + i)];
        bool& waiting = m_repeat[2 * (first + i) + 1];
        fire[i] = false;
        // An unmarked direction fires on a press. ProcessControls then marks it, so holding it
        // leads to the timed branch below until a release clears the mark.
        if (!marked)
            fire[i] = pressed[i];
        else if (held[i])
        {
            if (waiting)
            {
                // The update that ends the wait does not fire yet; the next one does if the
                // direction is still held, and ProcessControls then starts a new wait.
                if (m_repeatTimers[first + i]->SecondsPast() >= c_repeatSeconds)
                    waiting = false;
            }
            else
                fire[i] = true;
        }
        else
            marked = false;
    }
}

void ovUISystem::ProcessControls(const ovUIMenuControls& controls)
{
    // Signs are turned so that a positive value means a push in that direction: a horizontal axis
    // of -0.8 gives 0.8 for left and -0.8 for right.
    const float axes[4] = {-controls.m_horizontal, controls.m_horizontal, -controls.m_vertical,
                           controls.m_vertical};
    bool held[4];
    bool pressed[4];
    for (int i = 0; i < 4; ++i)
    {
        const bool past = axes[i] > c_axisThreshold;
        held[i] = controls.m_down[i] || past;
        // An axis has no press event, so being past the threshold counts as a press in every
        // update. The marks in m_repeat are what keep a held stick from firing each time.
        pressed[i] = controls.m_pressed[i] || past;
    }
    bool fire[4];
    RepeatPair(0, held, pressed, fire);
    RepeatPair(2, held + 2, pressed + 2, fire + 2);
    for (int i = 0; i < 4; ++i)
    {
        if (!fire[i])
            continue;
        // Restarts the wait for both a first press and a repeat; without the new mark and wait, a
        // stick held over would fire in every update.
        m_repeatTimers[i]->Set();
        m_system->ProcessInput(c_directionInputs[i], 0);
        m_repeat[2 * i] = true;
        m_repeat[2 * i + 1] = true;
    }
    // Accept and back are sent once per press, without repeat, and after any direction fired in
    // the same update.
    if (controls.m_accept)
        m_system->ProcessInput(qkInput_Accept, 0);
    if (controls.m_back)
        m_system->ProcessInput(qkInput_Back, 0);
}
