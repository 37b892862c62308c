// The statement base, its factories and the control statements, driven as a thread drives them.

#include "game/cutscene/script/OV_CutSceneControlStatements.h"

#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/game/cutscene/OV_CutSceneCommandFixture.h"

#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Statement = std::unique_ptr<ovCutSceneStatementBase>;

// The callback in AddTimedGroup captures nothing, so it reports through these two globals. SetUp
// does not reset them, so a test that counts calls must zero the counter itself.
int s_statementWaits = 0;
float s_statementWaited = 0.0f;

// Clears the static state that the statements work on around every test. A test's own statements
// are locals, so they are destroyed before TearDown shuts the event board and the interfaces down,
// while m_script, a member, outlives TearDown.
class ovCutSceneControlStatementsTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        SerialiserFolder::SetUp();
        ovEvent::Startup();
        // The message list and the error flag are static, so what an earlier test logged would
        // otherwise count as this test's error.
        ovCutSceneSystem::m_messages.clear();
        ovCutSceneSystem::m_compileErrorFound = false;
    }
    void TearDown() override
    {
        // Drops the command groups a test has requested, so that "Timer" does not exist at the
        // start of the next one.
        ovCutSceneInterfaceManager::Shutdown();
        ovEvent::Shutdown();
        ovCutSceneSystem::m_messages.clear();
        ovCutSceneSystem::m_compileErrorFound = false;
        // The makeVisible test switches this global off. Restoring it here also covers a test that
        // stops early at a failed ASSERT.
        ovCreatureSystem::EnableUpdates(true);
        SerialiserFolder::TearDown();
    }

    // The statement of the line, loaded for the script; null when the factory or the loader refused.
    Statement Load(const char* line) { return ovTest::LoadStatement(m_script, line); }

    // The statement's source line.
    static std::string Source(ovCutSceneStatementBase& statement)
    {
        // The buffer starts zeroed and the stream is given one byte less than its size, so the
        // text stays terminated even when it fills the stream.
        char text[1024] = {};
        hrTextMemoryOutputStream stream(text, sizeof(text) - 1);
        hrSerialiser s(&stream);
        statement.SaveSource(s);
        return text;
    }

    // Gives the command group a function "Wait" of the signature that waits the parameter at index.
    static void AddTimedGroup(int index)
    {
        ovCutSceneInterface* timer = ovCutSceneInterfaceManager::RequestInterface("Timer");
        // The index picks the parameter that holds the duration. With the callback's (vector,
        // float) signature, 1 is the seconds, 0 is the vector, and 5 or -1 lies outside the list.
        auto* entry = new ovFunctionInterfaceStatic("Wait", index);
        entry->SetFunctionPointer(new ovFunctionPointer_Static([](const mlVector3D&, float seconds) {
            ++s_statementWaits;
            s_statementWaited = seconds;
        }));
        timer->Add(entry, true);
    }

    // The returns of the updates.
    static std::vector<float> Run(ovCutSceneStatementBase& statement, std::initializer_list<float> steps)
    {
        // Every step is a separate Update on the same statement, so elapsed time carries over from
        // one Run to the next until Reset.
        std::vector<float> out;
        for (float dt : steps)
            out.push_back(statement.Update(dt));
        return out;
    }

    // The script that Load resolves names against; actors must be added to it before a line naming
    // them is updated.
    ovCutSceneScript m_script;
};

// Compares with a tolerance because the left-over times come from repeated float subtraction.
void ExpectTimes(const std::vector<float>& got, std::initializer_list<float> expected)
{
    // Guards the indexing below. A failure here leaves only this helper, and the calling test goes
    // on.
    ASSERT_EQ(got.size(), expected.size());
    size_t i = 0;
    // The index is printed after its increment, so a failure message counts the updates from 1.
    for (float e : expected)
        EXPECT_NEAR(got[i++], e, 1e-5f) << i;
}

// A waitTime returns the whole step while it is still waiting, the overshoot in the step that ends
// it, and the whole step again afterwards. The return value alone therefore does not tell whether
// it is done; IsComplete does.
TEST_F(ovCutSceneControlStatementsTest, WaitTimeHandsOnTheTimeItDidNotUse)
{
    Statement zero = Load("waitTime 0");
    ExpectTimes(Run(*zero, {0.25f}), {0.25f});
    EXPECT_TRUE(zero->IsComplete());

    Statement half = Load("waitTime 0.5");
    // The third step brings the elapsed time to 0.6, which is 0.1 past the 0.5 wait, so 0.1 is
    // handed on.
    ExpectTimes(Run(*half, {0.2f, 0.2f, 0.2f, 0.2f}), {0.2f, 0.2f, 0.1f, 0.2f});
    EXPECT_EQ(half->GetTotalTime(), 0.5f);
    // Reset clears the elapsed time but keeps the total: 0.4 + 0.4 - 0.5 leaves 0.3.
    half->Reset();
    EXPECT_FALSE(half->IsComplete());
    ExpectTimes(Run(*half, {0.4f, 0.4f}), {0.4f, 0.3f});

    // A negative time never hands on more than the step.
    Statement negative = Load("waitTime -3");
    // Measured from -3 the overshoot would be 3.1; the expected 0.1 shows that it is capped at the
    // step.
    ExpectTimes(Run(*negative, {0.1f}), {0.1f});
}

// Unlike waitTime, a timed command returns 0 while it runs. The duration is read from the call's
// own parameter, and setting a new total writes that parameter back.
TEST_F(ovCutSceneControlStatementsTest, ACommandWaitsTheDurationItsFunctionNames)
{
    AddTimedGroup(1);
    s_statementWaits = 0;
    Statement timed = Load("command Timer Wait Vector3D(0,0,0) Float(1.0)");
    EXPECT_EQ(timed->GetTotalTime(), 1.0f);
    // The elapsed time runs 0.4, 0.8, 1.2, so the third step hands on 0.2 past the 1.0 second.
    ExpectTimes(Run(*timed, {0.4f, 0.4f, 0.4f}), {0.0f, 0.0f, 0.2f});
    EXPECT_TRUE(timed->IsComplete());
    // Three updates make a single call; another call needs a Reset.
    EXPECT_EQ(s_statementWaits, 1);
    EXPECT_EQ(s_statementWaited, 1.0f);
    // The new total also replaces the argument, so the next call receives 0.1 and a step of 0.4
    // leaves 0.3.
    timed->SetTotalTime(0.1f);
    timed->Reset();
    ExpectTimes(Run(*timed, {0.4f}), {0.3f});
    EXPECT_EQ(s_statementWaits, 2);
    EXPECT_EQ(s_statementWaited, 0.1f);

    // Unknown targets, unknown functions and a call that does not match still pass in one step.
    for (const char* line : {"command Nobody Wait Vector3D(0,0,0) Float(1.0)", "command Timer Missing Float(1.0)",
                             "command Timer Wait Float(1.0)"})
    {
        // These lines load without error. The last one lacks the vector, so it does not match the
        // signature of Wait even though its float is valid.
        Statement untimed = Load(line);
        EXPECT_EQ(untimed->GetTotalTime(), 0.0f) << line;
        ExpectTimes(Run(*untimed, {0.4f}), {0.4f});
        EXPECT_TRUE(untimed->IsComplete());
    }
    // Still the count from the timed command, so none of the three lines reached the function.
    EXPECT_EQ(s_statementWaits, 2);
}

TEST_F(ovCutSceneControlStatementsTest, ADurationIndexOnANonFloatOrPastTheParametersGivesNone)
{
    // 0 names the vector, while 5 and -1 fall outside the two parameters.
    for (int index : {0, 5, -1})
    {
        // Removes the group of the previous round, so that the lookup can only find the entry with
        // this round's index.
        ovCutSceneInterfaceManager::Shutdown();
        AddTimedGroup(index);
        Statement command = Load("command Timer Wait Vector3D(4,0,0) Float(1.0)");
        EXPECT_EQ(command->GetTotalTime(), 0.0f) << index;
        // There is no float parameter to take the 9 seconds. A command still running would return
        // 0, so the returned 0.4 shows that it does not wait.
        command->SetTotalTime(9.0f);
        ExpectTimes(Run(*command, {0.4f}), {0.4f});
    }
}

TEST_F(ovCutSceneControlStatementsTest, ACommandReachesTheScriptANamedActorOrAGroup)
{
    auto* actor = new ovCutSceneNamedActor;
    actor->SetName("hero");
    ovCutSceneScript other;
    // The actor's Activate is bound to a second script, so the test can tell a call through "hero"
    // from one through "this".
    actor->GetInterface()->Add(ovMakeFunctionInterface("Activate", &other, &ovCutSceneScript::Activate), true);
    m_script.AddActor(actor);
    EXPECT_TRUE(m_script.IsActorName("hero"));
    EXPECT_EQ(m_script.GetActor(0), actor);
    EXPECT_EQ(m_script.GetActor(1), nullptr);

    Statement self = Load("command this Activate Bool(false)");
    self->Update(0.1f);
    EXPECT_FALSE(m_script.IsActive());
    // The call through "this" must have changed m_script alone.
    EXPECT_TRUE(other.IsActive());
    Statement named = Load("command hero Activate Bool(false)");
    named->Update(0.1f);
    EXPECT_FALSE(other.IsActive());
}

// The wait is registered by the first Update, not by loading, so a firing between the two is lost.
TEST_F(ovCutSceneControlStatementsTest, AWaitEventMissesAFiringBeforeItsFirstUpdate)
{
    Statement wait = Load("waitEvent Door");
    ovEvent::TriggerEvent("Door", nullptr);
    ExpectTimes(Run(*wait, {0.1f}), {0.1f});
    EXPECT_FALSE(wait->IsComplete());
    ovEvent::TriggerEvent("Door", nullptr);
    // The trigger itself completes the statement; no Update is needed in between.
    EXPECT_TRUE(wait->IsComplete());
    ExpectTimes(Run(*wait, {0.1f}), {0.1f});
    // Reset withdraws the wait until the next update.
    wait->Reset();
    ovEvent::TriggerEvent("Door", nullptr);
    EXPECT_FALSE(wait->IsComplete());
    wait->Update(0.1f);
    ovEvent::TriggerEvent("Door", nullptr);
    EXPECT_TRUE(wait->IsComplete());
    // The event has already fired, yet the statement still occupies its entry on the board.
    // Destroying it gives back exactly that one.
    const int free = ovEvent::FreeWaitCount();
    wait.reset();
    EXPECT_EQ(ovEvent::FreeWaitCount(), free + 1);
}

// Records what a trigger passes and whether its statement had completed by then.
class TriggerWitness : public ovEventHandler
{
public:
    void CallBack(const char*, void* data) override
    {
        ++m_calls;
        m_data = data;
        // Read inside the callback, because after Update returns the order of completing and
        // firing can no longer be seen.
        m_completeFirst = m_statement != nullptr && m_statement->IsComplete();
    }
    const ovCutSceneStatementBase* m_statement = nullptr;
    // Starts as a non-null marker, so that a null passed by the trigger differs from no call
    // having been made.
    void* m_data = reinterpret_cast<void*>(1);
    int m_calls = 0;
    bool m_completeFirst = false;
};

TEST_F(ovCutSceneControlStatementsTest, ATriggerPassesItsParametersValueAndCompletesFirst)
{
    TriggerWitness witness;
    ovEvent::WaitEvent("Door", &witness);
    Statement bare = Load("triggerEvent Door");
    witness.m_statement = bare.get();
    // The second update finds the statement complete and must not fire again, which the call count
    // of 1 confirms.
    ExpectTimes(Run(*bare, {0.1f, 0.1f}), {0.1f, 0.1f});
    EXPECT_EQ(witness.m_calls, 1);
    EXPECT_EQ(witness.m_data, nullptr);
    EXPECT_TRUE(witness.m_completeFirst);

    Statement valued = Load("triggerEvent Door Float(2.5)");
    witness.m_statement = valued.get();
    valued->Update(0.1f);
    ASSERT_NE(witness.m_data, nullptr);
    // The data points at the parameter's value, so it is read while the statement is still alive.
    EXPECT_EQ(*static_cast<float*>(witness.m_data), 2.5f);
    // The witness lives on the stack, so the board must let go of its address before the test
    // returns.
    ovEvent::UnwaitEvent(&witness);
}

TEST_F(ovCutSceneControlStatementsTest, MakeVisibleSetsTheActorsNodeOrEveryCreature)
{
    spSceneNode node;
    auto* actor = new ovCutSceneNamedActor;
    actor->SetName("hero");
    actor->SetNode(&node);
    m_script.AddActor(actor);
    Statement hide = Load("makeVisible hero false");
    ExpectTimes(Run(*hide, {0.1f}), {0.1f});
    // 0x2 is the attribute bit that makeVisible clears on false and sets on true.
    EXPECT_FALSE(node.HasAttribute(0x2));
    Statement show = Load("makeVisible hero true");
    show->Update(0.1f);
    EXPECT_TRUE(node.HasAttribute(0x2));
    Load("makeVisible nobody false")->Update(0.1f);

    // The name allCreatures switches the creature system's updates instead of a node. The
    // capitalised False is accepted as well.
    Load("makeVisible allCreatures False")->Update(0.1f);
    EXPECT_FALSE(ovCreatureSystem::AreUpdatesEnabled());
    Load("makeVisible allCreatures true")->Update(0.1f);
    EXPECT_TRUE(ovCreatureSystem::AreUpdatesEnabled());
}

// The action takes its total, its returned time and its completion from the inner statement, here
// a waitTime of 0.5.
TEST_F(ovCutSceneControlStatementsTest, ADoActionRunsAndCompletesWithItsInnerStatement)
{
    Statement action = Load("doAction wave waitTime 0.5");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetTotalTime(), 0.5f);
    ExpectTimes(Run(*action, {0.2f, 0.2f}), {0.2f, 0.2f});
    EXPECT_FALSE(action->IsComplete());
    ExpectTimes(Run(*action, {0.2f}), {0.1f});
    EXPECT_TRUE(action->IsComplete());
    action->Reset();
    // The new total is passed to the inner wait, so a step of 0.4 leaves 0.3.
    action->SetTotalTime(0.1f);
    ExpectTimes(Run(*action, {0.4f}), {0.3f});
}

TEST_F(ovCutSceneControlStatementsTest, BadLinesAreLoggedAndDropped)
{
    // Lines short of arguments, an action with an unknown, nested or incomplete inner statement,
    // and an event name that is too long.
    const char* const lines[] = {
        "waitTime",   "waitEvent",        "triggerEvent",       "makeVisible hero", "command Timer",
        "doAction a", "doAction a sing 1", "doAction a doAction b waitTime 1", "doAction a waitTime",
        "waitEvent AnEventNameLongerThanTheBoardHolds",
    };
    for (const char* line : lines)
    {
        ovCutSceneSystem::m_messages.clear();
        ovCutSceneSystem::m_compileErrorFound = false;
        EXPECT_EQ(Load(line), nullptr) << line;
        EXPECT_TRUE(ovCutSceneSystem::m_compileErrorFound) << line;
        ASSERT_FALSE(ovCutSceneSystem::m_messages.empty()) << line;
        // For a line without a space rfind gives npos, and npos + 1 wraps to 0, so the whole line
        // is taken. "makeVisible hero" gives "hero".
        const std::string last = std::string(line).substr(std::string(line).rfind(' ') + 1);
        EXPECT_NE(std::string(ovCutSceneSystem::m_messages.back().c_str()).find(last), std::string::npos)
            << ovCutSceneSystem::m_messages.back().c_str();
    }
}

TEST_F(ovCutSceneControlStatementsTest, TheFactoriesMakeTheBuiltKindsByNumberAndKeyword)
{
    using Base = ovCutSceneStatementBase;
    // Starts one below the first type and ends on the count itself, so both neighbours of the
    // valid range must give null.
    for (int type = -1; type <= Base::StatementType_Count; ++type)
    {
        const Statement byType(Base::StatementFactory(static_cast<Base::StatementType>(type)));
        const char* keyword = Base::GetKeyword(static_cast<Base::StatementType>(type));
        const bool built = type >= 0 && type < Base::StatementType_Count;
        EXPECT_EQ(byType != nullptr, built) << type;
        ASSERT_EQ(keyword != nullptr, type >= 0 && type < Base::StatementType_Count) << type;
        if (keyword == nullptr)
            continue;
        const Statement byWord(Base::StatementFactory(kswString(keyword)));
        EXPECT_EQ(byWord != nullptr, built) << keyword;
        if (built)
        {
            EXPECT_EQ(byType->GetType(), type);
            EXPECT_EQ(byWord->GetType(), type);
            EXPECT_FALSE(byType->IsComplete());
        }
    }
    // Keywords are matched by case: waitTime is known, WaitTime is not.
    EXPECT_EQ(Base::StatementFactory(kswString("WaitTime")), nullptr);
    EXPECT_EQ(Base::StatementFactory(kswString("")), nullptr);
}

TEST_F(ovCutSceneControlStatementsTest, EachStatementKeepsItsSourceThroughBothStoredForms)
{
    // Parameters are spelled with three decimals because the source writer prints them so and the
    // comparison is exact. The untyped "odd" must survive as written.
    const char* const lines[] = {
        "waitTime 0.5",
        "waitEvent Door",
        "triggerEvent Door",
        "triggerEvent Door Float(2.500)",
        "triggerEvent Door odd",
        "makeVisible hero true",
        "makeVisible hero false",
        "doAction wave waitTime 1.5",
        "doAction wave command Timer Wait Vector3D(1.000,2.000,3.000) Float(0.500)",
        "command Misc Flash Vector3D(1.000,2.000,3.000) Float(0.500) String(door) Int(3) Bool(true)",
        "command this ResetAllThreads",
    };
    for (const char* line : lines)
    {
        Statement statement = Load(line);
        ASSERT_NE(statement, nullptr) << line;
        const std::string source = Source(*statement);
        EXPECT_EQ(source, std::string(line) + "\n");

        const std::string bytes = WriteBinary([&](hrSerialiser& s) { statement->Serialise(s); });
        // The reader is created from the type number, as the statement's own stream is read by an
        // object of the right kind. Writing it again must give identical bytes.
        Statement fromBinary(ovCutSceneStatementBase::StatementFactory(statement->GetType()));
        ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { fromBinary->Serialise(s); })) << line;
        EXPECT_EQ(Source(*fromBinary), source);
        EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { fromBinary->Serialise(s); }), bytes);

        char text[1024] = {};
        {
            // The inner scope destroys the serialiser and its stream before the text is read back.
            hrTextMemoryOutputStream stream(text, sizeof(text) - 1);
            hrSerialiser s(&stream);
            statement->Serialise(s);
        }
        Statement fromText(ovCutSceneStatementBase::StatementFactory(statement->GetType()));
        ASSERT_TRUE(ReadText(text, [&](hrSerialiser& s) { fromText->Serialise(s); })) << text;
        EXPECT_EQ(Source(*fromText), source) << text;
    }
}

TEST_F(ovCutSceneControlStatementsTest, AStoredActionOfAnUnknownOrNestedKindMakesTheStreamBad)
{
    for (int type : {1, 12, 99})
    {
        // Writes the head of a stored action by hand, the name and then the number of the inner
        // kind, with no inner data after it.
        const std::string bytes = WriteBinary([&](hrSerialiser& s) {
            kswString name("wave");
            s.Word(name);
            s.Serialise(type);
        });
        ovStatementDoAction action;
        EXPECT_FALSE(ReadBinary(bytes, [&](hrSerialiser& s) { action.Serialise(s); })) << type;
        EXPECT_EQ(action.GetStatement(), nullptr);
        // A refused read leaves the action without an inner statement, and updating it must still
        // pass the whole step on.
        ExpectTimes(Run(action, {0.3f}), {0.3f});
    }
}

} // namespace
