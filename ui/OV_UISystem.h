#pragma once
// The game's front door to the menu library: one instance per menu flow. Startup fills the two
// factories from the registration lists the game installs, makes the menu system, reads a UI data
// file with the files it includes and shows the first screen; Update turns the menu commands of the
// primary controller into menu inputs with key repeat; Shutdown tears it all down.

#include "ui/QK_Factory.h"
#include "ui/QK_SerialSupport.h"

#include "support/KSW_String.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <vector>

class hrStream;
class kswTimeMark;
class qkItem;
class qkScreen;
class qkSystem;

// Which UI data files Startup may read.
enum OVUISystemDataType : int32_t
{
    OVUISystemDataType_Text = 0,
    OVUISystemDataType_Binary = 1,
    OVUISystemDataType_Default = 2,
};

// One entry of a registration list: a type string and the function that registers its class, null
// while the class does not exist.
template <typename Base>
struct ovUIFactoryEntry
{
    const char* m_type;
    void (*m_register)(qkFactory<Base>& factory);
};

// Registers the class under its own type string.
template <typename Made, typename Base>
void ovUIRegisterClass(qkFactory<Base>& factory)
{
    factory.template Register<Made>();
}

template <typename Base>
struct ovUIFactoryList
{
    const ovUIFactoryEntry<Base>* m_entries = nullptr;
    int m_count = 0;
};

// The menu commands of one frame, as read from the input manager.
struct ovUIMenuControls
{
    // Left, right, up, down.
    bool m_down[4] = {};
    bool m_pressed[4] = {};
    float m_horizontal = 0.0f;
    float m_vertical = 0.0f;
    bool m_accept = false;
    bool m_back = false;
};

class ovUISystem
{
public:
    static constexpr float c_repeatSeconds = 0.175f;
    static constexpr float c_axisThreshold = 0.5f;

    static void Startup(const kswString& fileName, OVUISystemDataType type, const kswString& firstScreen,
                        bool loadResources);
    static ovUISystem* GetInstance() { return s_instance; }
    static void Shutdown(bool unloadResources);

    // Installed by the game at start-up; run by every Startup, screens first.
    static void SetScreenList(const ovUIFactoryList<qkScreen>& list) { s_screenList = list; }
    static void SetItemList(const ovUIFactoryList<qkItem>& list) { s_itemList = list; }

    // True once the menu has ended.
    bool Update(float dt);
    void Render();
    bool IsActive();
    void GoToScreen(const kswString& name);
    bool GetTransitionForwards() const { return m_transitionForwards; }
    void SetTransitionForwards(bool forwards) { m_transitionForwards = forwards; }

    // A screen rectangle in immediate mode between the corners, in the colour, with the texture
    // coordinates of each corner.
    static void RenderImageWithColour(float x0, float y0, float x1, float y1, const spColor& colour, float u0,
                                      float v0, float u1, float v1);
    // Each component times 255, cut to an integer, its low 8 bits; alpha in the top byte.
    static uint32_t PackColour(const spColor& colour);

    void InitItemFactory();
    void InitScreenFactory();

    // The input manager's menu commands of the primary controller, through ProcessControls.
    void ProcessInput();
    // Sends the frame's menu inputs with key repeat.
    void ProcessControls(const ovUIMenuControls& controls);

    qkSystem* GetSystem() const { return m_system; }
    // The data file the start-up read first, with its extension; empty before one was read.
    const kswString& GetDataFileName() const
    {
        return m_filesRead.empty() ? kswEmptyString : m_filesRead.front();
    }
    qkFactory<qkItem>* GetItemFactory() const { return m_itemFactory; }
    qkFactory<qkScreen>* GetScreenFactory() const { return m_screenFactory; }

private:
    ovUISystem() = default;
    ~ovUISystem() = default;
    ovUISystem(const ovUISystem&) = delete;
    ovUISystem& operator=(const ovUISystem&) = delete;

    void DoStartup(const kswString& fileName, OVUISystemDataType type, const kswString& firstScreen,
                   bool loadResources);
    void ReadUIData(const kswString& fileName, OVUISystemDataType type);
    // Whether the file was found; a file read already in this start-up is not read again.
    bool ReadFromFile(const kswString& path, bool binary);
    // Reads the menu of one file and the names it includes.
    void ReadStream(hrStream& stream, const kswString& path, std::vector<kswString>& includes);
    // One pair of opposite directions (first, second): whether each fires this frame.
    void RepeatPair(int first, bool held[2], bool pressed[2], bool fire[2]);
    // One trace line when another screen has become the current one.
    void TraceMoveIn();

    qkSystem* m_system = nullptr;
    const qkScreen* m_tracedScreen = nullptr;
    qkFactory<qkScreen>* m_screenFactory = nullptr;
    qkFactory<qkItem>* m_itemFactory = nullptr;
    // Left, right, up, down.
    kswTimeMark* m_repeatTimers[4] = {};
    bool m_transitionForwards = true;
    // Per direction: held, waiting.
    bool m_repeat[8] = {};
    std::vector<kswString> m_filesRead;

    static ovUISystem* s_instance;
    static ovUIFactoryList<qkScreen> s_screenList;
    static ovUIFactoryList<qkItem> s_itemList;
};

// The UI palette.
extern const spColor g_colourDarkBlue;
extern const spColor g_colourTrueBlue;
extern const spColor g_colourPaleBlue;
extern const spColor g_colourWhite;
extern const spColor g_colourRed;
extern const spColor g_colourLime;
// Alpha 191, red 0, green 0, blue 12.
constexpr uint32_t c_transparentBlack = 0xBF00000Cu;
