#pragma once
// Per-class type records (the engine is built without the language's own): each class that must be
// told apart owns one static record naming it. Registries know a class by its record's address; the
// name is for display and messages.

class ovTypeInfo
{
public:
    explicit constexpr ovTypeInfo(const char* name) : m_name(name) {}
    const char* name() const { return m_name; }
    // Same type: the same record, or a copy of it (a record with an equal name).
    bool operator==(const ovTypeInfo& other) const;

private:
    const char* m_name;
};

// Inside a class: its own record. One per class in the whole program (an inline static member).
#define OV_TYPE_RECORD(Class) static constexpr ovTypeInfo c_typeInfo{#Class};

// The record of a class.
#define OV_TYPEID(Class) (&Class::c_typeInfo)
