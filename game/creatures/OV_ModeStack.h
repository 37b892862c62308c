#pragma once
// A small stack of behaviours of which only the top one runs on each update. A mode replaces itself
// (set), starts a sub-behaviour that returns to it (push) or ends itself (pop). A mode is either an
// object or a member function of the stack's owner taking the step time; the stack owns neither.

#include "game/core/OV_TypeInfo.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

// A mode object: runs for one step.
class ovCreatureMode
{
public:
    virtual ~ovCreatureMode() = default;
    virtual void Execute(float dt) = 0;
    // The run-time type of the mode's class.
    virtual const ovTypeInfo* GetTypeInfo() const = 0;
};

class ovModeStack
{
public:
    virtual void PushMode(ovCreatureMode* mode) = 0;
    virtual void PopMode() = 0;
    virtual void SetMode(ovCreatureMode* mode) = 0;
    virtual void Execute(float dt) = 0;
    virtual void Clear() = 0;
    virtual void Resize(int count) = 0;
    virtual bool IsEmpty() const = 0;
    // The class name of the mode on top; a member-function mode gives its owner's name followed by
    // " internal mode". Only on a stack that is not empty.
    virtual void GetCurrentModeName(kswString& out) const = 0;

protected:
    ~ovModeStack() = default;
};

template <class T>
class ovModeStackImpl : public ovModeStack
{
public:
    using MemberMode = void (T::*)(float);

    struct ModeTypes
    {
        ovCreatureMode* m_object = nullptr;
        MemberMode m_member = nullptr;
    };

    static constexpr int c_defaultCapacity = 16;

    // Empty, no owner, update behaviour 1, room for 16 modes.
    ovModeStackImpl()
    {
        ovModeStackImpl::Resize(c_defaultCapacity);
        ovModeStackImpl::Clear();
    }
    virtual ~ovModeStackImpl() = default;
    ovModeStackImpl(const ovModeStackImpl&) = delete;
    ovModeStackImpl& operator=(const ovModeStackImpl&) = delete;

    void PushMode(ovCreatureMode* mode) override { Push().m_object = mode; }
    void PushMode(MemberMode mode) { Push().m_member = mode; }
    // A pop of an empty stack leaves it empty.
    void PopMode() override
    {
        if (m_top >= 0)
            --m_top;
    }
    void SetMode(ovCreatureMode* mode) override { Top().m_object = mode; }
    void SetMode(MemberMode mode) { Top().m_member = mode; }

    void Execute(float dt) override { DoExecute(dt); }
    // The mode on top when the call begins runs once; what it pushes, pops or sets runs next time.
    virtual void DoExecute(float dt)
    {
        if (m_top < 0)
            return;
        const ModeTypes mode = m_entries[static_cast<size_t>(m_top)];
        if (mode.m_member != nullptr)
            (m_owner->*mode.m_member)(dt);
        else if (mode.m_object != nullptr)
            mode.m_object->Execute(dt);
    }

    // Empty; the storage stays.
    void Clear() override
    {
        m_top = -1;
        for (ModeTypes& entry : m_entries)
            entry = ModeTypes{};
    }
    void Resize(int count) override
    {
        m_entries.resize(static_cast<size_t>(count > 0 ? count : 0));
        m_capacity = count;
    }
    bool IsEmpty() const override { return m_top < 0; }

    void GetCurrentModeName(kswString& out) const override
    {
        const ModeTypes& mode = m_entries[static_cast<size_t>(m_top)];
        if (mode.m_member != nullptr || mode.m_object == nullptr)
        {
            out = T::c_typeInfo.name();
            out += " internal mode";
        }
        else
            out = mode.m_object->GetTypeInfo()->name();
    }

    virtual void SetStackUpdateBehaviour(int behaviour) { m_updateBehaviour = behaviour; }
    virtual void SetOwner(T* owner) { m_owner = owner; }

    int GetTop() const { return m_top; }
    int GetCapacity() const { return m_capacity; }
    int GetStackUpdateBehaviour() const { return m_updateBehaviour; }
    T* GetOwner() const { return m_owner; }
    // The member-function mode on top; null when the stack is empty or the top is an object.
    MemberMode GetCurrentMemberMode() const
    {
        return m_top >= 0 ? m_entries[static_cast<size_t>(m_top)].m_member : nullptr;
    }

private:
    // The entry above the top, cleared. Fatal when the stack is full.
    ModeTypes& Push()
    {
        if (m_top + 1 >= m_capacity)
            KSW_FATAL("ovModeStackImpl::PushMode the mode stack of %s is full (%d modes).\n", T::c_typeInfo.name(),
                      m_capacity);
        ++m_top;
        ModeTypes& entry = m_entries[static_cast<size_t>(m_top)];
        entry = ModeTypes{};
        return entry;
    }
    // The top entry, cleared; an empty stack gets its first.
    ModeTypes& Top()
    {
        if (m_top < 0)
            m_top = 0;
        ModeTypes& entry = m_entries[static_cast<size_t>(m_top)];
        entry = ModeTypes{};
        return entry;
    }

    std::vector<ModeTypes> m_entries;
    int32_t m_top = -1;
    T* m_owner = nullptr;
    int32_t m_updateBehaviour = 1;
    int32_t m_capacity = 0;
};
