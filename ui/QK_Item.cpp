/*
 * Keeps the state menu items have in common: flags, focus, transition state and a load count.
 * Focus is shared with the parent screen, which calls SetFocused, while SetFlags asks that screen
 * for another item when a focused one stops being active. SetTransition enters states one at a
 * time and runs a hook for each, which is where derived classes load and unload.
 */
#include "ui/QK_Item.h"

#include "ui/QK_Screen.h"
#include "ui/QK_System.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"
#include "files/HR_Serialiser.h"

const kswString qkItem::s_type = "Item";

const kswString& qkItem::GetName() const
{
    return m_name != nullptr ? *m_name : kswEmptyString;
}

void qkItem::Initialise(qkScreen* parent, const kswString* name)
{
    m_parent = parent;
    // Only the pointer is kept, so the string must outlive the item; a screen passes the key in
    // its own item map.
    m_name = name;
}

void qkItem::MarrowToQuokka()
{
    m_flags = 0;
    if (m_dkObject == nullptr)
        return;
    dkData* data = m_dkObject->GetData("m_Flag");
    if (data == nullptr)
        return;
    int value = data->GetDataEnum();
    SetFlags(value == 0 ? c_flagVisible | c_flagActive : value == 1 ? c_flagDisabled : c_flagVisible);
}

void qkItem::SetFlags(int flags)
{
    // Active survives only with visible set and disabled clear: 3 stays 3, 7 becomes 5 and 2
    // becomes 0.
    if ((flags & c_flagVisible) == 0 || (flags & c_flagDisabled) != 0)
        flags &= ~c_flagActive;
    if ((flags & c_flagActive) != 0)
        flags |= c_flagVisible;
    else if (m_focused)
    {
        if (m_parent != nullptr)
            m_parent->SetFocusedItem(m_parent->GetDefaultFocusedItemName());
        // Cleared here as well, because the screen changes nothing when its default item is
        // missing or is this very item.
        m_focused = false;
    }
    m_flags = flags;
}

void qkItem::SetFocused(bool focused)
{
    m_focused = focused;
    if (focused)
        m_flags = (m_flags | c_flagVisible | c_flagActive) & ~c_flagDisabled;
}

bool qkItem::LoadResources()
{
    return m_resourceCount++ == 0;
}

bool qkItem::UnloadResources()
{
    // Loads and unloads must pair up: an unload at 0 leaves -1, and the next load then returns
    // false.
    return --m_resourceCount == 0;
}

const char* qkItem::ProcessInput(qkInput, qkPlayer)
{
    return nullptr;
}

void qkItem::SetTransition(qkTransition target)
{
    if (target == GetTransition())
        return;
    if (m_parent != nullptr)
        m_parent->SetTransitionDirty();
    if (target < qkTransition_Inactive || target > qkTransition_MoveOut)
        return;
    qkTransition before = qkTransitionPredecessor(target);
    if (GetTransition() != before)
        SetTransition(before);
    // Stored before the hook runs, since a hook may call SetTransition itself, as qkItemImage's
    // does on MoveIn; storing it afterwards would overwrite the state that call reached.
    m_transition = target;
    switch (target)
    {
    case qkTransition_MoveIn:
        ExecTransition_MoveIn();
        break;
    case qkTransition_Active:
        ExecTransition_Active();
        break;
    case qkTransition_MoveOut:
        ExecTransition_MoveOut();
        break;
    case qkTransition_Inactive:
        ExecTransition_Inactive();
        break;
    }
}

hrSerialiser& qkItem::serialiseData(hrSerialiser& ser)
{
    if (ser.Binary())
    {
        ser.Serialise(m_flags);
    }
    else if (ser.Input())
    {
        kswString words;
        ser.StringData(words);
        m_flags = 0;
        if (words.find("active") != kswString::npos)
            m_flags |= c_flagActive;
        if (words.find("visible") != kswString::npos)
            m_flags |= c_flagVisible;
        if (words.find("disabled") != kswString::npos)
            m_flags |= c_flagDisabled;
    }
    else
    {
        kswString words;
        if ((m_flags & c_flagActive) != 0)
            words += "active ";
        if ((m_flags & c_flagVisible) != 0)
            words += "visible ";
        if ((m_flags & c_flagDisabled) != 0)
            words += "disabled ";
        ser.StringData(words);
    }
    if (!ser.Input())
        ser.TextNewLine();
    return ser;
}

void qkItem::serialisePoint(hrSerialiser& ser, float& x, float& y)
{
    mlVector2D offset(0.0f, 0.0f);
    if (m_parent != nullptr && m_parent->GetParentSystem() != nullptr)
        m_parent->GetParentSystem()->GetVideoModeOffset(offset);
    // With an offset of 10, an x of 5 is stored as 15. The subtraction below restores the 5 after
    // writing and turns a stored 15 back into 5 after reading.
    x += offset.x;
    y += offset.y;
    ser.Serialise(x);
    TextGap(ser).Serialise(y);
    x -= offset.x;
    y -= offset.y;
}
