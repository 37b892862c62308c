#pragma once
// Per-class type records (the engine is built without the language's own): each class that must be
// told apart owns one static record naming it. Two records are the same type only when they are the
// same record; registries and maps know a class by its record's address. The name serves display
// and messages only.

#include <functional>

class ovTypeInfo
{
public:
    explicit constexpr ovTypeInfo(const char* name) : m_name(name) {}
    ovTypeInfo(const ovTypeInfo&) = delete;
    ovTypeInfo& operator=(const ovTypeInfo&) = delete;

    const char* name() const { return m_name; }
    // Same type: the same record.
    bool operator==(const ovTypeInfo& other) const { return this == &other; }

private:
    const char* m_name;
};

// A class's record as a key of ordered maps: ordered and compared by the record it names.
class ovTypeInfoRef
{
public:
    explicit ovTypeInfoRef(const ovTypeInfo& type) : m_type(&type) {}
    const ovTypeInfo& Get() const { return *m_type; }
    bool operator==(const ovTypeInfoRef& other) const { return m_type == other.m_type; }
    bool operator<(const ovTypeInfoRef& other) const
    {
        return std::less<const ovTypeInfo*>()(m_type, other.m_type);
    }

private:
    const ovTypeInfo* m_type;
};

// Inside a class: its own record. One per class in the whole program (an inline static member).
#define OV_TYPE_RECORD(Class) static constexpr ovTypeInfo c_typeInfo{#Class};

// The record of a class.
#define OV_TYPEID(Class) (&Class::c_typeInfo)
