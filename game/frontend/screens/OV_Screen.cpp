/*
 * Implements the shared behaviour of screens: fetching items by name and type, reading a command
 * press and going to another screen. On top of that, the splash screen times itself from the
 * moment it becomes active and leaves by time or by a press, while the calibration screen turns
 * direction inputs into stored screen offsets.
 */
#include "game/frontend/screens/OV_Screen.h"

#include "game/frontend/saves/OV_Options.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"
#include "ui/QK_Item.h"
#include "ui/QK_System.h"

#include "shell/OV_InputManager.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"

#include <algorithm>

const kswString ovScreen::s_type = "OVScreen";
const kswString ovScreenMenu::s_type = "OVScreenMenu";
const kswString ovScreenSplash::s_type = "OVScreenSplash";

void ovScreen::SetFocusedItem(qkItem* item)
{
    if (item == nullptr)
        KSW_FATAL("ovScreen::SetFocusedItem() -- null item on \"%s\"\n", GetName().c_str());
    Focus(item);
}

void* ovScreen::FetchItemAs(const char* name, const kswString& type) const
{
    qkItem* item = GetItem(name);
    // A missing item and one of the wrong class both end up as null here and share the fatal error
    // below; the message adds the item's real type only when there is an item. FetchItem casts the
    // result without a further check, so the type string must belong to the class asked for.
    void* found = item != nullptr ? item->AsClass(type) : nullptr;
    if (found == nullptr)
    {
        const ovUISystem* system = ovUISystem::GetInstance();
        KSW_FATAL("%s::FetchItem() -- screen \"%s\" has no %s \"%s\"%s%s (%s)\n", GetType().c_str(),
                  GetName().c_str(), type.c_str(), name, item != nullptr ? ": it is " : "",
                  item != nullptr ? item->GetType().c_str() : "",
                  system != nullptr ? system->GetDataFileName().c_str() : "no UI data");
    }
    return found;
}

bool ovScreen::WasPressed(int32_t command)
{
    const ovInputManager* input = ovInputManager::GetInstance();
    return input != nullptr && input->WasPressed(-1, command);
}

void ovScreen::GoTo(const char* screen) const
{
    if (qkSystem* system = GetParentSystem())
        system->GoToScreen(kswString(screen), false);
}

ovScreenSplash::~ovScreenSplash()
{
    delete m_activeSince;
}

hrSerialiser& ovScreenSplash::serialiseData(hrSerialiser& ser)
{
    // The order of these fields is the data format, so reordering them would misread existing
    // screen data.
    ser.Serialise(m_skipTime);
    TextGap(ser).Serialise(m_displayTime);
    TextGap(ser).StringData(m_nextScreen);
    TextGap(ser).Serialise(m_skippable);
    ser.TextNewLine();
    return qkScreen::serialiseData(ser);
}

void ovScreenSplash::LoadResources()
{
    qkScreen::LoadResources();
    // A repeated load keeps the existing mark, which would otherwise be lost without being
    // deleted.
    if (m_activeSince == nullptr)
        m_activeSince = new kswTimeMark;
}

void ovScreenSplash::UnloadResources()
{
    qkScreen::UnloadResources();
    delete m_activeSince;
    // Update and ExecTransition_Active test this pointer, and the destructor deletes it again, so
    // it must not keep the old address.
    m_activeSince = nullptr;
}

void ovScreenSplash::ExecTransition_Active()
{
    if (m_activeSince != nullptr)
        m_activeSince->Set();
}

void ovScreenSplash::Update(float dt)
{
    qkScreen::Update(dt);
    if (m_activeSince == nullptr || !IsActiveNow())
        return;
    const float t = m_activeSince->SecondsPast();
    // With a display time of 5 and a skip time of 2, a press at 1.5 seconds is ignored, one at 2.5
    // leaves, and without a press the screen leaves just after 5. The default display time of -1
    // turns the timed exit off; the default skip time of -1 leaves only the 0.1 second minimum.
    bool done = m_displayTime >= 0.0f && t > m_displayTime;
    if (!done && m_skippable)
        done = t > m_skipTime && WasPressed(c_ovScreenSkipCommand) && t > c_minimumSkipSeconds;
    if (!done)
        return;
    if (m_nextScreen == c_shutdownName)
        SetTransition(qkTransition_MoveOut);
    else
        GoTo(m_nextScreen.c_str());
}

void ovScreenVideoCalibration::ExecTransition_MoveIn()
{
    m_previousX = ovOptions::GetOptionInt(OptionScreenOffsetX);
    m_previousY = ovOptions::GetOptionInt(OptionScreenOffsetY);
}

const char* ovScreenVideoCalibration::ProcessInput(qkInput input, qkPlayer player)
{
    ovOptionNameInt option = OptionScreenOffsetX;
    int32_t step = 0;
    switch (input)
    {
    case qkInput_Left:
        step = -c_step;
        break;
    case qkInput_Right:
        step = c_step;
        break;
    case qkInput_Up:
        option = OptionScreenOffsetY;
        step = -c_step;
        break;
    case qkInput_Down:
        option = OptionScreenOffsetY;
        step = c_step;
        break;
    default:
        break;
    }
    // A step of 0 means the input was not a direction, so no sound plays and no option changes.
    if (step != 0)
    {
        ovUIItem::PlaySound(ovSoundList::UI_Navigate);
        // At 20, another step right gives 22 and is clamped back to 20; the sound has played all
        // the same.
        ovOptions::SetOptionInt(option,
                                std::clamp(ovOptions::GetOptionInt(option) + step, -c_limit, c_limit));
    }
    return qkScreen::ProcessInput(input, player);
}

void ovScreenVideoCalibration::RestorePreviousOffsets() const
{
    // Relies on ExecTransition_MoveIn having run; before that the kept offsets are 0, and this
    // would centre both.
    ovOptions::SetOptionInt(OptionScreenOffsetX, m_previousX);
    ovOptions::SetOptionInt(OptionScreenOffsetY, m_previousY);
}
