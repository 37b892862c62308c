// The command bridge: parameters parsed from typed text, signatures, the fourteen static slots, the
// member-function entries of a real script and the stored form of commands.

#include "game/cutscene/system/OV_CutSceneInterface.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneScript.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/game/cutscene/OV_CutSceneCommandFixture.h"

#include "support/SP_Color.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Follows a command from text to call: a parameter gets its kind and value from a word, the kinds
// form a signature, and a function pointer is called when its own signature is the same. An
// interface finds the entry by name and answers 1 when the function was called and 0 when it was
// not. The static functions record their call in a shared structure, which is reset before a call
// so that a missing call shows as slot -1. The last test stores a command in both forms and
// compares what is read back.
TEST(ovCutSceneParameterTest, KindAndValueComeFromTheText)
{
    // Missing numbers become 0, and so do those after an unreadable one: in (1e300,x,2) the 2 is
    // lost. Values too large are held at the type's limit. Bool knows true in small letters only,
    // a String ends at the first space, and FloatString counts as String although it begins with
    // Float.
    const struct
    {
        const char* text;
        const char* type;
        const char* output;
    } cases[] = {
        {"Vector3D(1,2)", c_ovTypeVector3D, "Vector3D(1.000,2.000,0.000)"},
        {"Float(2.5)", c_ovTypeFloat, "Float(2.500)"},
        {"Int(7)", c_ovTypeInt, "Int(7)"},
        {"Int(99999999999)", c_ovTypeInt, "Int(2147483647)"},
        {"Bool(True)", c_ovTypeBool, "Bool(false)"},
        {"Bool(true)", c_ovTypeBool, "Bool(true)"},
        {"String(two words)", c_ovTypeString, "String(two)"},
        {"FloatString(3)", c_ovTypeString, "String(3)"},
        {"Vector4D(1,0,0,1)", c_ovTypeVector4D, "Vector4D(1.000,0.000,0.000,1.000)"},
        {"Vector3D(1e300,x,2)", c_ovTypeVector3D, "Vector3D(340282346638528859811704183484516925440.000,0.000,0.000)"},
        // No ')' or no kind word: no type, written back as read.
        {"Float(2.5", nullptr, "Float(2.5"},
        {"Thing(1)", nullptr, "Thing(1)"},
        {"", nullptr, ""},
    };
    for (const auto& c : cases)
    {
        const ovCutSceneParameter parameter{kswString(c.text)};
        if (c.type == nullptr)
            EXPECT_EQ(parameter.GetType(), nullptr) << c.text;
        else
            EXPECT_STREQ(parameter.GetType(), c.type) << c.text;
        EXPECT_EQ(parameter.GetAsOutputString(), c.output) << c.text;
    }
    ovCutSceneParameter vector{kswString("Vector3D(1,2)")};
    EXPECT_EQ(vector.GetVector3D().y, 2.0f);
    EXPECT_EQ(vector.GetVector3D().z, 0.0f);
    ovCutSceneParameter number{kswString("Float(2.5)")};
    // The pointer leads to the value of the parameter's own kind, so the cast has to match: a
    // float here, characters for a String.
    EXPECT_EQ(*static_cast<float*>(number.GetAsVoidPtr()), 2.5f);
    ovCutSceneParameter word{kswString("String(door)")};
    EXPECT_STREQ(static_cast<const char*>(word.GetAsVoidPtr()), "door");
    // String and Bool values keep 63 characters.
    const std::string longWord(100, 'w');
    ovCutSceneParameter longString{kswString(("String(" + longWord + ")").c_str())};
    // The word of 100 characters is cut to 63 without an error.
    EXPECT_EQ(longString.GetString().size(), 63u);
    ovCutSceneParameter longBool{kswString(("Bool(true" + longWord + ")").c_str())};
    // The text begins with true but goes on, and after the cut it is still not the whole word, so
    // it reads as false.
    EXPECT_FALSE(longBool.GetBool());
}

// What the static functions were called with.
struct StaticCalls
{
    // -1 means that no function was called; 0 would be a real slot.
    int slot = -1;
    mlVector3D vector{0.0f, 0.0f, 0.0f};
    float number = 0.0f;
    kswString text;
    spColor colour{0.0f, 0.0f, 0.0f, 0.0f};
};
// Kept at file level because the lambdas below capture nothing.
StaticCalls s_calls;

// Makes a pointer for one slot. The lambda's parameter list decides which slot is filled, and the
// number it records must be kept in step with the case. The caller owns the result.
ovFunctionPointer_Static* MakeStatic(int slot)
{
    switch (slot)
    {
    case 0:
        return new ovFunctionPointer_Static([](int) { s_calls.slot = 0; });
    case 1:
        return new ovFunctionPointer_Static([](const mlVector3D& v) {
            s_calls.slot = 1;
            s_calls.vector = v;
        });
    case 2:
        return new ovFunctionPointer_Static([](const mlVector3D&, const mlVector3D&) { s_calls.slot = 2; });
    case 3:
        return new ovFunctionPointer_Static(
            [](const mlVector3D&, const mlVector3D&, const mlVector4D&) { s_calls.slot = 3; });
    case 4:
        return new ovFunctionPointer_Static([](const mlVector3D&, bool) { s_calls.slot = 4; });
    case 5:
        // Unlike most of the others this one keeps its values, so that a later check can show that
        // they arrive in the right parameters.
        return new ovFunctionPointer_Static([](const mlVector3D& v, float f) {
            s_calls.slot = 5;
            s_calls.vector = v;
            s_calls.number = f;
        });
    case 6:
        return new ovFunctionPointer_Static([](const kswString& t) {
            s_calls.slot = 6;
            s_calls.text = t;
        });
    case 7:
        return new ovFunctionPointer_Static([](const mlVector3D&, float, const kswString&) { s_calls.slot = 7; });
    case 8:
        return new ovFunctionPointer_Static([]() { s_calls.slot = 8; });
    case 9:
        return new ovFunctionPointer_Static([](int, int) { s_calls.slot = 9; });
    case 10:
        return new ovFunctionPointer_Static([](const mlVector4D&, float, float) { s_calls.slot = 10; });
    case 11:
        return new ovFunctionPointer_Static([](const mlVector3D&, const spColor& c) {
            s_calls.slot = 11;
            s_calls.colour = c;
        });
    case 12:
        return new ovFunctionPointer_Static([](bool) { s_calls.slot = 12; });
    // Takes slot 13, and also any number outside the range.
    default:
        return new ovFunctionPointer_Static([](float, float) { s_calls.slot = 13; });
    }
}

TEST(ovCutSceneBridgeTest, EachStaticSlotTakesOnlyItsOwnSignature)
{
    // The line at each index has the signature of the slot at that index. The checks below depend
    // on this order matching the cases in MakeStatic.
    const char* const lines[ovFunctionPointer_Static::Slot_Count] = {
        "F Int(1)",
        "F Vector3D(1,2,3)",
        "F Vector3D(1,2,3) Vector3D(4,5,6)",
        "F Vector3D(1,2,3) Vector3D(4,5,6) Vector4D(1,2,3,4)",
        "F Vector3D(1,2,3) Bool(true)",
        "F Vector3D(1,2,3) Float(0.5)",
        "F String(door)",
        "F Vector3D(1,2,3) Float(0.5) String(door)",
        "F",
        "F Int(1) Int(2)",
        "F Vector4D(1,2,3,4) Float(1) Float(2)",
        "F Vector3D(1,2,3) Vector4D(0.1,0.2,0.3,0.4)",
        "F Bool(false)",
        "F Float(1) Float(2)",
    };
    for (int slot = 0; slot < ovFunctionPointer_Static::Slot_Count; ++slot)
    {
        ovFunctionPointer* pointer = MakeStatic(slot);
        // Each of the 14 pointers is tried with all 14 lines, 196 calls in total, and just the
        // pairs with equal indices may succeed. This also shows that an Int is not taken for a
        // Float or a Bool.
        for (int line = 0; line < ovFunctionPointer_Static::Slot_Count; ++line)
        {
            // Without the reset the slot recorded by an earlier line would still be there when the
            // next call is refused.
            s_calls = StaticCalls();
            const int called = pointer->Call(*ovTest::ParseCommand(lines[line]));
            EXPECT_EQ(called, line == slot ? 1 : 0) << slot << " " << lines[line];
            EXPECT_EQ(s_calls.slot, line == slot ? slot : -1);
        }
        delete pointer;
    }
    // Slot 11 makes the colour of the Vector4D: red x, green y, blue z, alpha w.
    std::unique_ptr<ovFunctionPointer> colour(MakeStatic(11));
    colour->Call(*ovTest::ParseCommand(lines[11]));
    EXPECT_EQ(s_calls.colour.r, 0.1f);
    EXPECT_EQ(s_calls.colour.g, 0.2f);
    EXPECT_EQ(s_calls.colour.b, 0.3f);
    EXPECT_EQ(s_calls.colour.a, 0.4f);
    // (Vector3D, Float) reaches (mlVector3D, float) with its values, not (mlVector3D, mlVector3D).
    s_calls = StaticCalls();
    std::unique_ptr<ovFunctionPointer> vectorFloat(MakeStatic(5));
    EXPECT_EQ(vectorFloat->Call(*ovTest::ParseCommand("F Vector3D(1,2,3) Float(2.5)")), 1);
    EXPECT_EQ(s_calls.vector.z, 3.0f);
    EXPECT_EQ(s_calls.number, 2.5f);
    // A static pointer with no slot calls nothing, even for the empty signature.
    ovFunctionPointer_Static none;
    s_calls = StaticCalls();
    // The line without parameters would fit slot 8, but here no function is set in it.
    EXPECT_EQ(none.Call(*ovTest::ParseCommand("F")), 0);
    EXPECT_EQ(s_calls.slot, -1);
    // An untyped parameter matches no signature, not even another untyped one.
    EXPECT_NE(ovTest::ParseCommand("F junk")->GetSignature(), ovTest::ParseCommand("F junk")->GetSignature());
}

TEST(ovCutSceneBridgeTest, AScriptsEntriesRunByNameUnlessTheDebugPauseHoldsThem)
{
    ovCutSceneScript script;
    const ovCutSceneInterface& commands = *script.GetInterface();
    // The script brings its four commands along from construction; nothing has been loaded into
    // it.
    ASSERT_EQ(commands.GetCount(), 4);
    const char* names[] = {"EnableEarlyOut", "ResetThread", "ResetAllThreads", "Activate"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(commands.GetEntry(i)->GetName(), names[i]);
        EXPECT_EQ(commands.GetFunction(names[i]), commands.GetEntry(i));
        // -1 marks an entry without a duration parameter.
        EXPECT_EQ(commands.GetEntry(i)->GetDurationIndex(), -1);
        EXPECT_TRUE(commands.GetPausable(i));
    }
    EXPECT_EQ(commands.GetFunction(""), nullptr);
    EXPECT_EQ(ovTest::RunCommand(commands, "Activate Bool(false)"), 1);
    // The answer of 1 alone does not show that the value arrived, so the script's own state is
    // checked.
    EXPECT_FALSE(script.IsActive());
    // The name is right but the Bool is missing, so the signature does not match and nothing is
    // called.
    EXPECT_EQ(ovTest::RunCommand(commands, "Activate"), 0);
    // The script has no thread of that name. The 1 says that the function was called, not that it
    // found something to reset.
    EXPECT_EQ(ovTest::RunCommand(commands, "ResetThread String(CleanUp)"), 1);
    // A word without a kind gives an untyped parameter, which matches no signature, so it is not
    // taken as a String.
    EXPECT_EQ(ovTest::RunCommand(commands, "ResetThread junk"), 0);
    EXPECT_EQ(ovTest::RunCommand(commands, "ResetAllThreads"), 1);
    EXPECT_EQ(ovTest::RunCommand(commands, "Missing"), 0);
    EXPECT_EQ(ovTest::RunCommand(commands, ""), 0);

    ovCutSceneSystem::SetCutSceneDebugPaused(true);
    // The pause gives the same 0 as a wrong name or signature, so the answer does not tell these
    // apart.
    EXPECT_EQ(ovTest::RunCommand(commands, "Activate Bool(true)"), 0);
    EXPECT_EQ(ovTest::RunCommand(commands, "EnableEarlyOut Bool(false)"), 0);
    ovCutSceneSystem::SetCutSceneDebugPaused(false);
    // Lifting the pause does not make up for the held commands: both values are as they were
    // before it.
    EXPECT_FALSE(script.IsActive());
    EXPECT_TRUE(script.IsEarlyOutEnabled());
    EXPECT_EQ(ovTest::RunCommand(commands, "EnableEarlyOut Bool(false)"), 1);
    EXPECT_FALSE(script.IsEarlyOutEnabled());
}

class ovCutSceneCommandStoreTest : public hrTest::SerialiserFolder
{
};

TEST_F(ovCutSceneCommandStoreTest, ACommandReadsBackFromBothStoredForms)
{
    // One parameter of each of five kinds, and a last word without a kind, which must survive
    // storing as well.
    const char* line = "Flash Vector3D(1,2,3) Float(0.5) String(door) Bool(true) Int(-4) odd";
    const std::unique_ptr<ovCutSceneCommand> command = ovTest::ParseCommand(line);
    const std::string bytes = WriteBinary([&](hrSerialiser& s) { command->Serialise(s); });
    ovCutSceneCommand fromBinary;
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { fromBinary.Serialise(s); }));
    // Zeroed, and the stream is given one byte less, so the text ends in a zero however much is
    // written.
    char text[512] = {};
    {
        // The inner block ends the serialiser and then the stream before the text is read.
        hrTextMemoryOutputStream stream(text, sizeof(text) - 1);
        hrSerialiser s(&stream);
        command->Serialise(s);
    }
    ovCutSceneCommand fromText;
    ASSERT_TRUE(ReadText(text, [&](hrSerialiser& s) { fromText.Serialise(s); })) << text;
    for (const ovCutSceneCommand* read : {&fromBinary, &fromText})
    {
        EXPECT_EQ(read->GetFunctionName(), "Flash");
        ASSERT_EQ(read->GetNumParams(), 6);
        // An index one past the end gives null instead of reading outside the list; below, -1 does
        // the same through the operator.
        EXPECT_EQ(read->GetParam(6), nullptr);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(read->GetParam(i)->GetAsOutputString(), command->GetParam(i)->GetAsOutputString());
        // The signature counts the untyped parameter too, and it must be there again after
        // reading.
        EXPECT_EQ(read->GetSignature().GetNumArgs(), 6);
        EXPECT_EQ((*read)[-1], nullptr);
    }
    // Written out again, the command gives the same bytes, so nothing in the stored form was lost
    // or changed by the reading.
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { fromBinary.Serialise(s); }), bytes);
}

} // namespace
