/*
 * Runs the title screen, which waits for a button press and can flash the display white, and the
 * language screen, which turns a menu choice into the language of the current region. Both fetch
 * their item on moving in and drop the pointer once inactive, and both accept input only while
 * active. The title goes on to the next screen if the UI data has it and otherwise just moves out,
 * as the language screen does after a choice.
 */
#include "game/frontend/screens/OV_ScreenTitle.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/ui/OV_ItemImage.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/QK_System.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"

#include "support/KSW_Fatal.h"
#include "support/UT_RegionAndBroadcast.h"

#include <algorithm>

const kswString ovScreenTitTitle::s_type = "OVScreenTitTitle";
const kswString ovScreenLanLanguage::s_type = "OVScreenLanLanguage";

// Buttons: u d l r up/down/left/right, x cross, o circle, s square, t triangle, 1 2 L1 L2, 3 4 R1 R2.
const kswString ovScreenTitTitle::c_ovScreenTitTitle_CheatSequence[c_sequenceCount] = {
    "uuddlrlrox",     "txtxtxsoso",        "12341234xo",         "lrlrudud1234",      "xoxosttsxo",
    "uldruldrxxoo",   "sssstttxxo",        "4321432112340",      "uuuuddddllllrr",    "xstoxsto12",
    "oxoxlrlruuddts", "1324132413241324x", "rrrrllllxxxxoooott", "ulurdldrtsxo1234t",
};

namespace
{

constexpr float c_minimumPressSeconds = 0.1f;
constexpr uint32_t c_flashFramesLit = 3;
// Every channel is at its maximum, so the value is opaque white in any channel order.
constexpr uint32_t c_white = 0xFFFFFFFFu;

const ovScreenItemNeed c_titleItems[] = {{ovScreenTitTitle::c_imageName, &ovItemImage::s_type}};
const ovScreenItemNeed c_languageItems[] = {{ovScreenLanLanguage::c_menuName, &ovItemMenu::s_type}};

// Clears the visible bit and keeps the other flags. Null is accepted because Render may finish its
// count after ExecTransition_Inactive has dropped the image.
void Hide(qkItem* item)
{
    if (item != nullptr)
        item->SetFlags(item->GetFlags() & ~qkItem::c_flagVisible);
}

} // namespace

// The count must match the length of the array, as nothing derives it.
const ovScreenItemNeeds ovScreenTitTitle::c_items = {c_titleItems, 1};
const ovScreenItemNeeds ovScreenLanLanguage::c_items = {c_languageItems, 1};

void ovScreenTitTitle::ExecTransition_MoveIn()
{
    m_image = FetchItem<ovItemImage>(c_imageName);
    Hide(m_image);
    m_longestSequence = 0;
    for (const kswString& sequence : c_ovScreenTitTitle_CheatSequence)
        m_longestSequence = std::max(m_longestSequence, static_cast<uint32_t>(sequence.size()));
    m_buttons.clear();
    m_movedIn.Set();
}

void ovScreenTitTitle::ExecTransition_Inactive()
{
    m_image = nullptr;
}

void ovScreenTitTitle::Update(float dt)
{
    const float t = m_movedIn.SecondsPast();
    qkScreen::Update(dt);
    // The base update runs in every state; only the button press is limited to the active one.
    if (!IsActiveNow())
        return;
    if (WasPressed(c_ovScreenSkipCommand) && t > c_minimumPressSeconds)
    {
        ovUIItem::PlaySound(ovSoundList::UI_Select);
        // With the card screens in the data the title moves out to the card check, else the flow ends.
        qkSystem* system = GetParentSystem();
        if (system != nullptr && system->GetScreen(kswString(c_nextScreen)) != nullptr)
            system->GoToScreen(kswString(c_nextScreen), true);
        else
            SetTransition(qkTransition_MoveOut);
    }
}

// Counts m_flashCounter down by one per rendered frame and fills the display in the last lit
// frames. From 5, the frames see 4 (nothing drawn), then 3, 2 and 1 (white), then 0, which hides
// the image. The base class renders first, so the white covers the screen's items.
void ovScreenTitTitle::Render()
{
    qkScreen::Render();
    if (m_flashCounter == 0)
        return;
    --m_flashCounter;
    if (m_flashCounter == 0)
    {
        Hide(m_image);
        return;
    }
    if (m_flashCounter > c_flashFramesLit)
        return;
    spRenderDeviceBase* device = spImmediate::GetDevice();
    if (device == nullptr)
        return;
    // The rectangle takes its size from the current display mode, so it fills the display at any
    // resolution.
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    spImmediate::SetTexture(nullptr);
    spImmediate::RenderRect(spScreenVertex{0.0f, 0.0f, c_white, 0.0f, 0.0f},
                            spScreenVertex{static_cast<float>(mode.m_width),
                                           static_cast<float>(mode.m_height), c_white, 1.0f, 1.0f});
}

void ovScreenLanLanguage::ExecTransition_MoveIn()
{
    // Both supported regions use the same menu name, so the menu in the UI data has to offer the
    // languages of its region in the order of the tables in Update.
    switch (utRegionAndBroadcast::GetRegion())
    {
    case utRegion_NorthAmerica:
    case utRegion_Europe:
        m_menu = FetchItem<ovItemMenu>(c_menuName);
        break;
    case utRegion_Japan:
        KSW_FATAL("ovScreenLanLanguage::ExecTransition_MoveIn() -- Japanese not supported yet");
    default:
        KSW_FATAL("ovScreenLanLanguage::ExecTransition_MoveIn() -- Invalid region");
    }
}

void ovScreenLanLanguage::ExecTransition_Inactive()
{
    m_menu = nullptr;
}

void ovScreenLanLanguage::Update(float dt)
{
    ovScreenMenu::Update(dt);
    // A null menu means the screen has not moved in or is already inactive.
    if (m_menu == nullptr || !IsActiveNow())
        return;
    // There is no way back from this screen: the cancel is taken back and the menu goes on waiting
    // for a choice.
    if (m_menu->WasCancelPressed())
    {
        m_menu->UndoCancel();
        return;
    }
    if (!m_menu->HasSelectionBeenMade())
        return;
    ovUIItem::PlaySound(ovSoundList::UI_Invalid);
    const int choice = m_menu->GetCurrentChoice();
    const int32_t region = utRegionAndBroadcast::GetRegion();
    switch (region)
    {
    case utRegion_NorthAmerica:
    {
        // Indexed by the menu choice, so the order must follow the menu's entries: choice 2 is
        // Spanish here but German in the Europe table. The bound in the check below has to change
        // together with the table.
        static constexpr ovLanguageName c_usa[] = {ovLanguageName_EnglishUSA, ovLanguageName_French,
                                                   ovLanguageName_Spanish};
        if (choice < 0 || choice >= 3)
            KSW_FATAL("ovScreenLanLanguage::ApplyUSALanguage() -- Invalid menu choice");
        ovTransientOptions::SetLanguage(c_usa[choice]);
        break;
    }
    case utRegion_Europe:
    {
        static constexpr ovLanguageName c_europe[] = {ovLanguageName_EnglishUK, ovLanguageName_French,
                                                      ovLanguageName_German, ovLanguageName_Italian,
                                                      ovLanguageName_Spanish};
        if (choice < 0 || choice >= 5)
            KSW_FATAL("ovScreenLanLanguage::ApplyEuropeLanguage() -- Invalid menu choice");
        ovTransientOptions::SetLanguage(c_europe[choice]);
        break;
    }
    case utRegion_Japan:
        KSW_FATAL("ovScreenLanLanguage::Update() -- Japanese not supported yet");
    case utRegion_None:
    case utRegion_Count:
        KSW_FATAL("ovScreenLanLanguage::Update() -- Invalid region");
    default:
        break;
    }
    // Reached only after a valid choice, so the language is set before the screen starts to move
    // out.
    SetTransition(qkTransition_MoveOut);
}
