#pragma once
// The base of every element a menu screen shows and moves the focus between: parent screen, instance
// name, focus, display flags, transition state and a nesting count for resources.

#include "ui/QK_SerialSupport.h"

class qkScreen;

class qkItem : public qkSerialSupport
{
public:
    // Flag bits.
    static constexpr int c_flagVisible = 1;
    static constexpr int c_flagActive = 2;
    static constexpr int c_flagDisabled = 4;
    static constexpr int c_version = 1;
    static const kswString s_type;

    qkItem() = default;
    virtual ~qkItem() = default;
    qkItem(const qkItem&) = delete;
    qkItem& operator=(const qkItem&) = delete;

    const kswString& GetName() const override;
    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override { return addVersionNumberToString(s, c_version); }
    dkObject* GetDkObject() const override { return m_dkObject; }
    // Flags from the data-dictionary field "m_Flag": 0 visible and active, 1 disabled, else visible.
    void MarrowToQuokka() override;
    bool serialiseCheck(kswString& s) override { return serialiseCheckTest(s, c_version); }
    // The flags: binary one int32; text one string of the words "active ", "visible ", "disabled ".
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    virtual void Initialise(qkScreen* parent, const kswString* name);
    virtual void SetFloat(float) {}
    virtual void SetText(const char*) {}
    virtual void SetText(const kswString&) {}
    virtual void SetTextLabel(const kswString&) {}
    virtual float GetFloat() { return 0.0f; }
    virtual kswString* GetText() { return nullptr; }
    virtual kswString* GetTextLabel() { return nullptr; }
    // Active needs visible and not disabled; active implies visible. An item that can no longer hold
    // the focus hands it to its screen's default item.
    virtual void SetFlags(int flags);
    virtual int GetFlags() const { return m_flags; }
    // Focusing also makes the item visible, active and not disabled.
    virtual void SetFocused(bool focused);
    virtual bool IsFocused() const { return m_focused; }
    // True on the first load and on the last unload, so that loads may nest.
    virtual bool LoadResources();
    virtual bool UnloadResources();
    virtual void Update(float dt) = 0;
    virtual void Render() = 0;
    virtual void Render_AsFocused() {}
    virtual void Render_AsDisabled() {}
    // The response string for a menu input, or null.
    virtual const char* ProcessInput(qkInput input, qkPlayer player);
    virtual qkTransition GetTransition() const { return m_transition; }
    virtual void ExecTransition_MoveIn() {}
    virtual void ExecTransition_Active() {}
    virtual void ExecTransition_MoveOut() {}
    virtual void ExecTransition_Inactive() {}

    // Walks the cycle forwards to the target, calling each entered state's hook; marks the parent
    // screen's transition dirty.
    void SetTransition(qkTransition target);
    bool IsFlags_Disabled() const { return (GetFlags() & c_flagDisabled) != 0; }
    qkScreen* GetParentScreen() const { return m_parent; }
    void SetDkObject(dkObject* object) { m_dkObject = object; }
    // A screen position, stored with the menu system's video-mode offset added.
    void serialisePoint(hrSerialiser& ser, float& x, float& y);

    // The item as the class whose type string this is (told by its address), or null. Classes that
    // hold qkItem as a virtual base answer for themselves and their bases, since a plain cast cannot
    // reach them; see qkItemCast.
    virtual void* AsClass(const kswString& type) { return &type == &s_type ? this : nullptr; }

private:
    dkObject* m_dkObject = nullptr;
    qkScreen* m_parent = nullptr;
    const kswString* m_name = nullptr;
    bool m_focused = false;
    int m_flags = c_flagVisible;
    qkTransition m_transition = qkTransition_Inactive;
    int m_resourceCount = 0;
};

// The item as T: a plain cast where qkItem is an ordinary base of T, else through AsClass (null when the
// item is not a T).
template <typename T>
T* qkItemCast(qkItem* item)
{
    if constexpr (requires { static_cast<T*>(item); })
        return static_cast<T*>(item);
    else
        return item != nullptr ? static_cast<T*>(item->AsClass(T::s_type)) : nullptr;
}
