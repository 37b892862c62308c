#pragma once
// Factories that make menu screens and items by their type strings. A class registers under its
// static type string s_type; a second registration under a held string replaces the first.

#include "support/KSW_String.h"

#include <map>

template <typename Base>
class qkFactoryMethodBase
{
public:
    explicit qkFactoryMethodBase(const kswString& type) : m_type(type) {}
    virtual Base* Create() = 0;
    virtual ~qkFactoryMethodBase() = default;
    qkFactoryMethodBase(const qkFactoryMethodBase&) = delete;
    qkFactoryMethodBase& operator=(const qkFactoryMethodBase&) = delete;

    const kswString& GetType() const { return m_type; }

private:
    kswString m_type;
};

template <typename Made, typename Base>
class qkFactoryMethod : public qkFactoryMethodBase<Base>
{
public:
    explicit qkFactoryMethod(const kswString& type) : qkFactoryMethodBase<Base>(type) {}
    Base* Create() override { return new Made; }
};

template <typename Base>
class qkFactory
{
public:
    qkFactory() = default;
    // Deletes every method.
    virtual ~qkFactory()
    {
        for (auto& entry : m_methods)
            delete entry.second;
    }
    qkFactory(const qkFactory&) = delete;
    qkFactory& operator=(const qkFactory&) = delete;

    // A new object of the class registered under the type, or null for an unknown type.
    virtual Base* Create(const kswString& type)
    {
        qkFactoryMethodBase<Base>* method = GetMethod(type);
        return method != nullptr ? method->Create() : nullptr;
    }

    qkFactoryMethodBase<Base>* GetMethod(const kswString& type) const
    {
        auto found = m_methods.find(type);
        return found != m_methods.end() ? found->second : nullptr;
    }

    template <typename Made>
    void Register()
    {
        auto* method = new qkFactoryMethod<Made, Base>(Made::s_type);
        auto found = m_methods.find(method->GetType());
        if (found != m_methods.end())
        {
            delete found->second;
            found->second = method;
            return;
        }
        m_methods.emplace(method->GetType(), method);
    }

private:
    std::map<kswString, qkFactoryMethodBase<Base>*> m_methods;
};
