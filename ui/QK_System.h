#pragma once
// One complete menu: its screens by instance name, the screen that has the input, a screen waiting
// for it to move out, a stack of return points for sub-menus and the two factories that make screens
// and items from the type strings of the UI data. Every pass over the screens goes in name order.

#include "ui/QK_Factory.h"
#include "ui/QK_SerialSupport.h"

#include "support/ML_Vector.h"

#include <map>
#include <vector>

class dkDatabase;
class qkItem;
class qkScreen;
class spRenderDeviceBase;
class spTextureArchive;

// A return point: the screen to go back to and the item to focus there.
class qkState
{
public:
    // Going back waits for the current screen to move out.
    static constexpr int c_flagWait = 1;

    qkState() = default;
    qkState(const kswString& screen, const kswString& item) : m_returnScreen(screen), m_focusedItem(item) {}

    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    const kswString& GetReturnScreenName() const { return m_returnScreen; }
    const kswString& GetFocusedItemName() const { return m_focusedItem; }

private:
    int m_flags = 0;
    kswString m_returnScreen;
    kswString m_focusedItem;
};

// The library's scale factors of the screen space while menus render.
extern float g_qkScaleX;
extern float g_qkScaleY;

// While it lives, the device's screen-space transform is on and its scales are the factors (times
// the scales already set when the transform was on); the scales and the switch come back at its end.
class qkScreenSpaceScaleContext
{
public:
    qkScreenSpaceScaleContext(float scaleX, float scaleY);
    ~qkScreenSpaceScaleContext();
    qkScreenSpaceScaleContext(const qkScreenSpaceScaleContext&) = delete;
    qkScreenSpaceScaleContext& operator=(const qkScreenSpaceScaleContext&) = delete;

private:
    float m_scaleX;
    float m_scaleY;
    bool m_transform;
};

class qkSystem : public qkSerialSupport
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    static const kswString s_include;

    using ScreenFunction = bool (qkSystem::*)(qkScreen* screen, void* context);

    // The factories are not owned.
    qkSystem(qkFactory<qkItem>* items, qkFactory<qkScreen>* screens);
    virtual ~qkSystem();
    qkSystem(const qkSystem&) = delete;
    qkSystem& operator=(const qkSystem&) = delete;

    const kswString& GetName() const override { return kswEmptyString; }
    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override { return addVersionNumberToString(s, c_version); }
    bool serialiseCheck(kswString& s) override { return serialiseCheckTest(s, c_version); }
    // The screen blocks: reading makes each through the screen factory; a block whose name is held
    // already is skipped; an unknown type is fatal.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    virtual const kswString& GetInclude() const { return s_include; }

    qkScreen* GetScreen(const kswString& name) const;
    // A name held already keeps its screen.
    void AddScreen(const kswString& name, qkScreen* screen);
    // False for an unknown screen or the current one while it shows.
    bool GoToScreen(const kswString& name, bool wait);
    // False while a screen waits; else whether the current screen (if any) has moved out.
    bool IsInactive();
    void PushState(const qkState& state);
    // Back to the top return point; the point stays when that screen cannot be shown.
    void PopState();
    // Only the current screen takes input, and only while it is Active.
    void ProcessInput(qkInput input, qkPlayer player);
    void Update(float dt);
    void Render();
    void LoadResources();
    void UnloadResources();
    // Every screen to Inactive (immediate) or MoveOut.
    void Shutdown(bool immediate);
    void DeleteAllScreens();
    // Reads the menu; whether the stream stayed good.
    bool LoadFromSerialiser(hrSerialiser& ser);
    qkItem* CreateItemType(const kswString& type);
    qkScreen* CreateScreenType(const kswString& type);

    void SetDevice(spRenderDeviceBase* device) { m_device = device; }
    spRenderDeviceBase* GetDevice() const { return m_device; }
    static spTextureArchive* GetTextureArchive();
    void GetVideoModeOffset(mlVector2D& offset) const { offset = m_videoModeOffset; }
    void SetVideoModeOffset(const mlVector2D& offset) { m_videoModeOffset = offset; }
    dkDatabase* GetDatabase() const { return m_database; }

    qkScreen* GetCurrentScreen() const { return m_current; }
    qkScreen* GetNextScreen() const { return m_next; }
    int GetStateCount() const { return static_cast<int>(m_states.size()); }
    int GetScreenCount() const { return static_cast<int>(m_screens.size()); }
    // Calls the function on each screen in name order until one returns false.
    void ForEachScreen(ScreenFunction function, void* context);

private:
    using ScreenMap = std::map<kswString, qkScreen*>;

    void ActivateScreen(qkScreen* screen, bool wait);

    ScreenMap m_screens;
    qkFactory<qkItem>* m_itemFactory;
    qkFactory<qkScreen>* m_screenFactory;
    dkDatabase* m_database;
    std::vector<qkState> m_states;
    qkScreen* m_current = nullptr;
    qkScreen* m_next = nullptr;
    spRenderDeviceBase* m_device = nullptr;
    mlVector2D m_videoModeOffset{0.0f, 0.0f};
};
