/*
 * Runs one menu screen: it owns the items, routes input to the focused one and leads them all
 * through the transition cycle. One list holds the items in the order they were added and serves
 * updating, drawing and deletion, while a map finds them by name. An item answers input with a
 * string, which is either the name of the next item to focus, handled here, or a command for the
 * caller. Update moves a fraction between 0 and 1 while the screen moves in or out and changes
 * state at the end.
 */
#include "ui/QK_Screen.h"

#include "ui/QK_Item.h"
#include "ui/QK_System.h"

#include "render/extras/textures/SP_TextureArchive.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

#include <cstring>

const kswString qkScreen::s_type = "Screen";

namespace
{

// Lookups by character string go through one string whose storage is reserved once, so that short
// names need no allocation; longer names use a string of their own. Not re-entrant.
kswString& Scratch()
{
    static kswString s_scratch(31, 'x');
    return s_scratch;
}
// Makes the string during static initialisation instead of at the first lookup.
const bool g_scratchMade = (Scratch(), true);

} // namespace

qkScreen::~qkScreen()
{
    // The list holds every item made, also those whose name the map held already.
    for (qkItem* item : m_order)
        delete item;
}

const kswString& qkScreen::GetName() const
{
    return m_name != nullptr ? *m_name : kswEmptyString;
}

void qkScreen::Initialise(qkSystem* parent, const kswString* name)
{
    m_parent = parent;
    m_name = name;
}

void qkScreen::MarrowToQuokka()
{
    if (m_dkObject == nullptr)
        return;
    // A missing field keeps the present value. A speed of 0 makes SetTransition skip that movement
    // altogether.
    if (dkData* data = m_dkObject->GetData("m_DefaultFocus"); data != nullptr)
        m_defaultFocus = data->GetDataString();
    if (dkData* data = m_dkObject->GetData("m_TransInSpeed"); data != nullptr)
        m_moveInSpeed = data->GetDataFloat();
    if (dkData* data = m_dkObject->GetData("m_TransOutSpeed"); data != nullptr)
        m_moveOutSpeed = data->GetDataFloat();
}

qkItem* qkScreen::GetItem(const kswString& name) const
{
    ItemMap::const_iterator found = m_items.find(name);
    return found != m_items.end() ? found->second : nullptr;
}

qkItem* qkScreen::GetItem(const char* name) const
{
    kswString& scratch = Scratch();
    // The name must not be null. Up to the reserved capacity, at least 31 characters, the
    // assignment below reuses the storage.
    if (std::strlen(name) > scratch.capacity())
        return GetItem(kswString(name));
    scratch.assign(name);
    return GetItem(scratch);
}

void qkScreen::AddItem(const kswString& name, qkItem* item)
{
    // The screen owns the item from here on. The map keeps the first item under a name, so a
    // second one is still updated and drawn but cannot be found by that name.
    m_order.push_back(item);
    m_items.emplace(name, item);
}

void qkScreen::SetFocusedItem(const kswString& name)
{
    Focus(GetItem(name));
}

void qkScreen::SetFocusedItem(const char* name)
{
    Focus(GetItem(name));
}

void qkScreen::Focus(qkItem* item)
{
    // A name the screen does not hold arrives as null and leaves the focus where it is.
    if (item == nullptr || item == m_focused)
        return;
    if (m_focused != nullptr)
        m_focused->SetFocused(false);
    item->SetFocused(true);
    m_focused = item;
}

spRenderDeviceBase* qkScreen::GetDevice() const
{
    return m_parent != nullptr ? m_parent->GetDevice() : nullptr;
}

spTextureArchive* qkScreen::GetTextureArchive()
{
    return spTextureArchive::GetInstance();
}

bool qkScreen::IsCommand_Push(const char* command)
{
    // Only the prefix is compared, since the screen to go to follows it; pop and exit must match
    // as a whole.
    return std::strncmp(command, "@push;", 6) == 0;
}

bool qkScreen::IsCommand_Pop(const char* command)
{
    return std::strcmp(command, "@pop") == 0;
}

bool qkScreen::IsCommand_Exit(const char* command)
{
    return std::strcmp(command, "@exit") == 0;
}

const char* qkScreen::FindNextValidNavigation(qkInput input, qkPlayer player, const char* name)
{
    // If name is B, and B is disabled and answers C to the same input, the search goes on to C and
    // returns it when C is not disabled.
    const char* current = name;
    // A chain of disabled items cannot pass more items than the screen holds without looping.
    for (size_t steps = 0; steps <= m_order.size(); ++steps)
    {
        qkItem* item = GetItem(current);
        if (item == nullptr)
            return nullptr;
        if (!item->IsFlags_Disabled())
            return current;
        const char* answer = item->ProcessInput(input, player);
        // A chain that comes back to the first name ends here. One that loops further on, such as
        // B, C, D, C, is ended by the step count. A command from a disabled item is dropped.
        if (answer == nullptr || IsCommand_ChangeScreen(answer) || IsCommand_Special(answer) ||
            std::strcmp(answer, name) == 0)
            return nullptr;
        current = answer;
    }
    return nullptr;
}

const char* qkScreen::ProcessInput(qkInput input, qkPlayer player)
{
    // Null tells the caller that there is nothing left to do, either because the focus was handled
    // here or because the input led nowhere.
    if (m_focused == nullptr)
        return nullptr;
    const char* answer = m_focused->ProcessInput(input, player);
    if (answer == nullptr)
        return nullptr;
    if (IsCommand_ChangeScreen(answer))
        return answer;
    if (!IsCommand_Special(answer))
    {
        if (const char* next = FindNextValidNavigation(input, player, answer); next != nullptr)
            SetFocusedItem(next);
        return nullptr;
    }
    if (IsCommand_Push(answer))
    {
        // The state holds the names of this screen and its focused item, which RestoreState uses
        // to focus that item again. The caller then gets only the part after the push and can
        // treat it as a plain screen change.
        qkState state = GetState();
        const char* rest = Cmd_Push_GetScreen(answer);
        if (IsCommand_ChangeScreen_Wait(rest))
            state.SetFlags(qkState::c_flagWait);
        if (m_parent != nullptr)
            m_parent->PushState(state);
        return rest;
    }
    return answer;
}

qkState qkScreen::GetState()
{
    return qkState(GetName(), m_focused != nullptr ? m_focused->GetName() : kswEmptyString);
}

void qkScreen::RestoreState(const qkState& state)
{
    SetFocusedItem(state.GetFocusedItemName());
}

void qkScreen::SetTransition(qkTransition target)
{
    if (target == m_transition)
        return;
    m_dirty = true;
    if (target < qkTransition_Inactive || target > qkTransition_MoveOut)
        return;
    // Missing steps are entered first, so a jump from Inactive to Active still passes MoveIn,
    // where text and image items load.
    qkTransition before = qkTransitionPredecessor(target);
    if (m_transition != before)
        SetTransition(before);
    m_transition = target;
    switch (target)
    {
    case qkTransition_MoveIn:
        // A focus that is already set, for instance by RestoreState, is kept.
        if (m_focused == nullptr)
            SetFocusedItemDefault();
        ExecTransition_MoveIn();
        for (qkItem* item : m_order)
            if (item->GetTransition() != qkTransition_MoveIn)
                item->SetTransition(qkTransition_MoveIn);
        if (m_moveInSpeed == 0.0f)
        {
            // With no speed there is nothing to animate. The state is already MoveIn, so the
            // nested call is a single step to Active.
            m_fraction = 1.0f;
            SetTransition(qkTransition_Active);
        }
        else
            m_fraction = 0.0f;
        break;
    case qkTransition_Active:
        ExecTransition_Active();
        for (qkItem* item : m_order)
            item->SetTransition(qkTransition_Active);
        m_fraction = 1.0f;
        break;
    case qkTransition_MoveOut:
        ExecTransition_MoveOut();
        for (qkItem* item : m_order)
            item->SetTransition(qkTransition_MoveOut);
        if (m_moveOutSpeed == 0.0f)
        {
            m_fraction = 0.0f;
            SetTransition(qkTransition_Inactive);
        }
        else
            m_fraction = 1.0f;
        break;
    case qkTransition_Inactive:
        ExecTransition_Inactive();
        for (qkItem* item : m_order)
            item->SetTransition(qkTransition_Inactive);
        m_fraction = 0.0f;
        break;
    }
}

qkTransition qkScreen::GetTransitionMode()
{
    if (m_transition == qkTransition_MoveIn || m_transition == qkTransition_MoveOut)
        return m_transition;
    if (!m_dirty)
        return m_transition;
    // Items can change state without the screen, so the mode is worked out from them: the first
    // moving item decides, otherwise one Active item is enough for Active. The dirty flag is
    // cleared only when the result matches the screen's own state; until then each call scans
    // again.
    qkTransition mode = qkTransition_Inactive;
    for (qkItem* item : m_order)
    {
        qkTransition state = item->GetTransition();
        if (state == qkTransition_MoveIn || state == qkTransition_MoveOut)
        {
            mode = state;
            break;
        }
        if (state == qkTransition_Active)
            mode = qkTransition_Active;
    }
    if (mode == m_transition)
        m_dirty = false;
    return mode;
}

void qkScreen::LoadResources()
{
    // Adds one to each item's load count on top of the one text and image items take on MoveIn, so
    // resources stay loaded between showings until UnloadResources balances it.
    for (qkItem* item : m_order)
        item->LoadResources();
}

void qkScreen::UnloadResources()
{
    for (qkItem* item : m_order)
        item->UnloadResources();
}

void qkScreen::Update(float dt)
{
    if (m_transition == qkTransition_MoveIn)
    {
        // At speed 2 and a dt of 0.25 the fraction runs 0, 0.5, 1. The test is for more than 1, so
        // Active comes one update later, when 1.5 is clamped to 1 before the hooks run.
        m_fraction += m_moveInSpeed * dt;
        if (m_fraction > 1.0f)
        {
            m_fraction = 1.0f;
            SetTransition(qkTransition_Active);
        }
    }
    else if (m_transition == qkTransition_MoveOut)
    {
        m_fraction -= m_moveOutSpeed * dt;
        if (m_fraction < 0.0f)
        {
            m_fraction = 0.0f;
            SetTransition(qkTransition_Inactive);
        }
    }
    for (qkItem* item : m_order)
        if (item->GetTransition() != qkTransition_Inactive)
            item->Update(dt);
}

void qkScreen::Render()
{
    // List order is drawing order, and items still moving in or out are drawn too.
    for (qkItem* item : m_order)
        if (item->GetTransition() != qkTransition_Inactive && (item->GetFlags() & qkItem::c_flagVisible) != 0)
            item->Render();
}

bool qkScreen::ForEachItem(ItemFunction function, void* context)
{
    // False means either an empty list or a function that stopped the walk.
    if (m_order.empty())
        return false;
    for (qkItem* item : m_order)
        if (!(this->*function)(item, context))
            return false;
    return true;
}

hrSerialiser& qkScreen::serialiseData(hrSerialiser& ser)
{
    ser.StringData(m_defaultFocus);
    TextGap(ser).Serialise(m_moveInSpeed);
    TextGap(ser).Serialise(m_moveOutSpeed).TextNewLine();
    if (!ser.Input())
    {
        for (qkItem* item : m_order)
            item->Serialise(ser);
        return ser;
    }
    kswString type;
    bool read = qkSerialiseChildBlocks(
        ser, type, [this](const kswString& name) { return GetItem(name) != nullptr; },
        [this, &ser](const kswString& itemType, const kswString& name)
        {
            qkItem* item = m_parent != nullptr ? m_parent->CreateItemType(itemType) : nullptr;
            if (item == nullptr)
                return false;
            AddItem(name, item);
            // The item keeps the pointer, so it is given the map's own key and AddItem has to come
            // first. Initialise precedes Serialise because serialisePoint reaches the video-mode
            // offset through the parent screen.
            item->Initialise(this, &m_items.find(name)->first);
            item->Serialise(ser);
            return true;
        });
    if (!read)
    {
        if (kswDamageIsFatal())
            KSW_FATAL("qkScreen::Serialise - item type [%s] not found in factory or out of memory, item not "
                      "created\n",
                      type.c_str());
        // Items added before the failure stay in the screen; the caller learns of it from the
        // serialiser's state.
        ser.SetGood(false);
    }
    return ser;
}
