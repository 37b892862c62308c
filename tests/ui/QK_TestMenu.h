#pragma once
// A menu system built in code for the tests (in the serialiser tests' host folder): screens and items of the
// test classes added by name, and the log of their calls.

#include "tests/ui/QK_TestClasses.h"

#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>

namespace qkTest
{

class MenuFixture : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        m_log.clear();
        g_log = &m_log;
    }
    void TearDown() override
    {
        m_system.reset();
        g_log = nullptr;
        hrTest::SerialiserFolder::TearDown();
    }

    // A new screen of the system with the two speeds.
    TestScreen* Screen(const char* name, float moveIn = 0.0f, float moveOut = 0.0f)
    {
        auto* screen = static_cast<TestScreen*>(m_system->CreateScreenType(TestScreen::s_type));
        const kswString& key = m_names.emplace_back(name);
        m_system->AddScreen(key, screen);
        screen->Initialise(m_system.get(), &key);
        screen->SetSpeeds(moveIn, moveOut);
        return screen;
    }

    // A new item of the screen with its flags.
    TestItem* Item(qkScreen* screen, const char* name,
                   int flags = qkItem::c_flagVisible | qkItem::c_flagActive)
    {
        auto* item = static_cast<TestItem*>(m_system->CreateItemType(TestItem::s_type));
        const kswString& key = m_names.emplace_back(name);
        screen->AddItem(key, item);
        item->Initialise(screen, &key);
        item->SetFlags(flags);
        return item;
    }

    // The log since it was last taken, emptied.
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(m_log);
        return lines;
    }

    Factories m_factories;
    std::unique_ptr<qkSystem> m_system = std::make_unique<qkSystem>(&m_factories.items, &m_factories.screens);
    std::list<kswString> m_names;
    std::vector<std::string> m_log;
};

using Lines = std::vector<std::string>;

} // namespace qkTest
