#pragma once
// Small screen and item classes of the menu library's tests and fuzz target, with version numbers of
// their own, and factories that make them. Hooks, updates and drawing append a line to a log when one
// is set; item answers to inputs come from a table the test fills (the accept answer also from data).

#include "ui/QK_Factory.h"
#include "ui/QK_Item.h"
#include "ui/QK_Screen.h"
#include "ui/QK_System.h"

#include "files/HR_Serialiser.h"

#include <string>
#include <vector>

namespace qkTest
{

// The log of the calls; null: nothing is logged.
inline std::vector<std::string>* g_log = nullptr;

// Makes the line only while a log is set.
#define QK_TEST_LOG(line)                                                                                    \
    do                                                                                                       \
    {                                                                                                        \
        if (qkTest::g_log != nullptr)                                                                        \
            qkTest::g_log->push_back(line);                                                                  \
    } while (false)

// An item of version chain 1:2 with an accept answer and a position in its data.
class TestItem : public qkItem
{
public:
    static constexpr int c_version = 2;
    static inline const kswString s_type = "TestItem";

    ~TestItem() override
    {
        for (char*& answer : m_answers)
            delete[] answer;
    }

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    hrSerialiser& serialiseData(hrSerialiser& ser) override
    {
        qkItem::serialiseData(ser);
        serialiseResponseString(ser, &m_answers[qkInput_Accept]);
        serialisePoint(ser, m_x, m_y);
        ser.TextNewLine();
        return ser;
    }

    void Update(float dt) override { QK_TEST_LOG(Name() + " Update " + std::to_string(dt)); }
    void Render() override { QK_TEST_LOG(Name() + " Render"); }
    const char* ProcessInput(qkInput input, qkPlayer) override
    {
        return input >= 0 && input < c_inputs ? m_answers[input] : nullptr;
    }
    void ExecTransition_MoveIn() override { QK_TEST_LOG(Name() + " MoveIn"); }
    void ExecTransition_Active() override { QK_TEST_LOG(Name() + " Active"); }
    void ExecTransition_MoveOut() override { QK_TEST_LOG(Name() + " MoveOut"); }
    void ExecTransition_Inactive() override { QK_TEST_LOG(Name() + " Inactive"); }

    // The answer to the input (null or empty: none).
    void Answer(qkInput input, const char* answer)
    {
        delete[] m_answers[input];
        m_answers[input] = nullptr;
        if (answer == nullptr || *answer == '\0')
            return;
        size_t length = std::char_traits<char>::length(answer);
        m_answers[input] = new char[length + 1];
        std::char_traits<char>::copy(m_answers[input], answer, length + 1);
    }

    std::string Name() const { return std::string(GetName().c_str()); }

    static constexpr int c_inputs = 7;
    char* m_answers[c_inputs] = {};
    float m_x = 0.0f;
    float m_y = 0.0f;
};

// A second item class of chain 1:5 that only logs.
class OtherItem : public TestItem
{
public:
    static inline const kswString s_type = "OtherItem";
    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), 5);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, 5) && qkItem::serialiseCheck(s);
    }
};

// A screen of version chain 2:3 with a level number written before its items.
class TestScreen : public qkScreen
{
public:
    static constexpr int c_version = 3;
    static inline const kswString s_type = "TestScreen";

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkScreen::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkScreen::serialiseCheck(s);
    }
    hrSerialiser& serialiseData(hrSerialiser& ser) override
    {
        ser.Serialise(m_level).TextNewLine();
        return qkScreen::serialiseData(ser);
    }

    void Update(float dt) override
    {
        QK_TEST_LOG(Name() + " Update");
        qkScreen::Update(dt);
    }
    void Render() override
    {
        QK_TEST_LOG(Name() + " Render");
        qkScreen::Render();
    }
    void ExecTransition_MoveIn() override { QK_TEST_LOG(Name() + " MoveIn"); }
    void ExecTransition_Active() override { QK_TEST_LOG(Name() + " Active"); }
    void ExecTransition_MoveOut() override { QK_TEST_LOG(Name() + " MoveOut"); }
    void ExecTransition_Inactive() override { QK_TEST_LOG(Name() + " Inactive"); }

    std::string Name() const { return std::string(GetName().c_str()); }

    int m_level = 0;
};

// The two factories with the test classes registered.
struct Factories
{
    Factories()
    {
        items.Register<TestItem>();
        items.Register<OtherItem>();
        screens.Register<TestScreen>();
    }

    qkFactory<qkItem> items;
    qkFactory<qkScreen> screens;
};

} // namespace qkTest
