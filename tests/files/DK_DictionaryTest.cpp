/*
 * Loads dictionaries of object templates from text (.tmd) and binary (.bmd) files and checks what
 * the templates hold. Most tests write small files first, then go through dkDictionaryManager,
 * which follows includes and keeps each loaded dictionary for later lookups. Others call Read on a
 * local dkDictionary to see its plain true or false result, which LoadDictionary does not pass on.
 * The manager's state is shared by the whole process, so tests that count dictionaries depend on
 * starting with none loaded.
 */
#include "DK_TestFixture.h"

namespace
{

using hrTest::FatalToStderr;
using hrTest::Int32;

// TEST_F takes its suite name from the class, so this empty subclass names the suite while the
// helpers come from dkTest::Folder.
class dkDictionaryTest : public dkTest::Folder
{
};

TEST_F(dkDictionaryTest, TextDictionaryDeclaresTemplatesWithDefaultsHintsAndBases)
{
    // The fixtures are two files. Loading types.tmd pulls in base.tmd as well, which is why the
    // count below is 2 after one call.
    WriteTextFixtures();
    dkDictionary* types = dkDictionaryManager::LoadDictionary("types.tmd");
    ASSERT_NE(types, nullptr);
    // The name loses its extension, and the directory has a slash at both ends: "types.tmd" gives
    // "types" and "/", while "bin/types.bmd" further down gives "/bin/".
    EXPECT_EQ(types->GetName(), "types");
    EXPECT_EQ(types->GetDirectory(), "/");
    EXPECT_FALSE(types->IsBinary());
    EXPECT_EQ(dkDictionaryManager::GetDictionaryCount(), 2);

    dkObject* actor = types->GetObject("Actor");
    ASSERT_NE(actor, nullptr);
    dkObject* placed = dkDictionaryManager::GetObject("Placed");
    ASSERT_NE(placed, nullptr);
    // Parents are compared by pointer: Actor must hang on the very template that the manager hands
    // out, not on a copy of it.
    EXPECT_EQ(actor->GetParent(), placed);
    EXPECT_EQ(actor->GetId(), 0);
    EXPECT_EQ(actor->GetFieldCount(), 11);
    EXPECT_EQ(actor->GetData("Mode")->GetDataEnum(), 1);
    // The flag value 5 is 1 | 4, so bits 0 and 2 are set.
    EXPECT_EQ(actor->GetData("Colours")->GetDataFlag(), 5u);
    EXPECT_TRUE(actor->GetData("Colours")->GetDictionaryInfo()->GetFlag());
    EXPECT_EQ(actor->GetData("Speed")->GetDataFloat(), 1.5f);
    EXPECT_TRUE(actor->GetData("Speed")->GetDictionaryInfo()->GetHints()->IsSlider());
    EXPECT_TRUE(actor->GetData("Active")->GetDataBool());
    EXPECT_EQ(actor->GetData("Name")->GetDataString(), "nobody");
    // The cast is unchecked, so this line relies on "Path" being declared as a spline field.
    EXPECT_EQ(static_cast<dkSplineData*>(actor->GetData("Path"))->GetText(), "walk");
    EXPECT_EQ(actor->GetData("Weights")->GetDataCountN(), 0);
    EXPECT_EQ(actor->GetData("Health")->GetDataLong(), 100);
    EXPECT_EQ(actor->GetData("Scale")->GetDataFloat(), 1.0f);
    EXPECT_TRUE(actor->GetData("Scale")->GetDictionaryInfo()->GetHints()->IsRadius());
    EXPECT_EQ(actor->GetData("Rotation")->GetDataQuaternion().w, 1.0f);
    // Values taken from the declaration count as the default even when they are not zero, so a
    // freshly loaded template has no changed field.
    for (int i = 0; i < actor->GetFieldCount(); ++i)
        EXPECT_TRUE(actor->GetField(i)->IsDefault());

    dkObject* marker = types->GetObject("Marker");
    ASSERT_NE(marker, nullptr);
    // A declaration without fields still makes a template that can be found by name.
    EXPECT_EQ(marker->GetFieldCount(), 0);
    EXPECT_EQ(marker->GetParent(), nullptr);
    // Type names compare exactly.
    EXPECT_EQ(dkDictionaryManager::GetObject("actor"), nullptr);
}

TEST_F(dkDictionaryTest, BinaryDictionaryGivesTheSameTemplates)
{
    WriteTextFixtures();
    dkDictionary* text = dkDictionaryManager::LoadDictionary("types.tmd");
    dkObject* placed = dkDictionaryManager::GetObject("Placed");
    std::vector<dkObject*> types = {text->GetObject("Actor"), text->GetObject("Marker")};
    // The templates loaded from text are the source of the binary files. Base and types are
    // written separately, so the parent of Actor has to be found through the include.
    WriteHost("bin/base.bmd", BinaryDictionary({}, {placed}));
    WriteHost("bin/types.bmd", BinaryDictionary({"base.bmd"}, types));
    // Clone(0) copies the parent chain too, so these copies can serve as the expected values once
    // the templates are gone.
    std::unique_ptr<dkObject> actor(types[0]->Clone(0));
    std::unique_ptr<dkObject> marker(types[1]->Clone(0));
    // The manager must be emptied first. It knows dictionaries by bare file name, so loading
    // "bin/types.bmd" would otherwise return the text dictionary and the binary reader would not
    // run.
    dkDictionaryManager::RemoveAllDictionaries();
    EXPECT_EQ(dkDictionaryManager::GetObject("Actor"), nullptr);
    // Instances cloned earlier keep working.
    EXPECT_EQ(actor->GetData("Health")->GetDataLong(), 100);

    dkDictionary* binary = dkDictionaryManager::LoadDictionary("bin/types.bmd");
    EXPECT_TRUE(binary->IsBinary());
    EXPECT_EQ(binary->GetDirectory(), "/bin/");
    EXPECT_EQ(dkDictionaryManager::GetDictionaryCount(), 2);
    dkTest::ExpectSameObject(actor.get(), binary->GetObject("Actor"));
    dkTest::ExpectSameObject(marker.get(), binary->GetObject("Marker"));
    // The binary form carries the flag word but no hint.
    dkData* colours = binary->GetObject("Actor")->GetData("Colours");
    EXPECT_TRUE(colours->GetDictionaryInfo()->GetFlag());
    EXPECT_FALSE(colours->GetDictionaryInfo()->HasHints());
}

TEST_F(dkDictionaryTest, LoadedDictionariesAreKnownByFileNameInEitherCase)
{
    // The lookup key is the file name without folder, extension or case, so "/elsewhere/TYPES.bmd"
    // matches "a/types.tmd". Two dictionaries that differ only in folder therefore cannot be
    // loaded side by side.
    WriteTextFixtures("a/");
    dkDictionary* first = dkDictionaryManager::LoadDictionary("a/types.tmd");
    EXPECT_EQ(dkDictionaryManager::GetDictionaryCount(), 2);
    // Another folder, another form, another case: the same dictionary, nothing read.
    EXPECT_EQ(dkDictionaryManager::LoadDictionary("/elsewhere/TYPES.bmd"), first);
    EXPECT_EQ(dkDictionaryManager::GetDictionary("Base.TMD"),
              dkDictionaryManager::GetDictionary("a/base.tmd"));
    // GetDictionary only looks up. An unknown name gives null and adds nothing, as the unchanged
    // count shows.
    EXPECT_EQ(dkDictionaryManager::GetDictionary("missing.tmd"), nullptr);
    EXPECT_EQ(dkDictionaryManager::GetDictionaryCount(), 2);
}

TEST_F(dkDictionaryTest, AnIncludedDictionaryIsReadOnce)
{
    WriteTextFixtures();
    // base.tmd is reached three times: loaded directly, listed here, and included again by
    // types.tmd. A second read would make a new Placed template, so the unchanged pointer shows
    // there was none.
    WriteHost("more.tmd", "3521\n~IncludedFiles\n{\n\t\"base.tmd\"\n\t\"types.tmd\"\n}\n~Dictionary\n{\n}\n");
    dkDictionaryManager::LoadDictionary("base.tmd");
    dkObject* placed = dkDictionaryManager::GetObject("Placed");
    dkDictionaryManager::LoadDictionary("more.tmd");
    EXPECT_EQ(dkDictionaryManager::GetDictionaryCount(), 3);
    EXPECT_EQ(dkDictionaryManager::GetObject("Placed"), placed);
    EXPECT_EQ(dkDictionaryManager::GetObject("Actor")->GetParent(), placed);
}

TEST_F(dkDictionaryTest, IncludeCyclesAreRefused)
{
    // One includes two, and two includes both one and itself. Loading has to end with each file
    // held once, and a refused include must not stop the rest of its file from being read.
    WriteHost("one.tmd", "3521\n~IncludedFiles\n{\n\t\"two.tmd\"\n}\n~Dictionary\n{\n\t~One\n\t{\n\t}\n}\n");
    WriteHost(
        "two.tmd",
        "3521\n~IncludedFiles\n{\n\t\"one.tmd\"\n\t\"two.tmd\"\n}\n~Dictionary\n{\n\t~Two\n\t{\n\t}\n}\n");
    dkDictionaryManager::LoadDictionary("one.tmd");
    EXPECT_EQ(dkDictionaryManager::GetDictionaryCount(), 2);
    EXPECT_NE(dkDictionaryManager::GetObject("One"), nullptr);
    EXPECT_NE(dkDictionaryManager::GetObject("Two"), nullptr);
}

TEST_F(dkDictionaryTest, BasesMustBeDeclaredFirstAndRedeclarationsReplace)
{
    // A base is resolved at the moment its line is read. Early names Late too soon and gets no
    // parent, Child binds to the Late with A = 1, and Self is not yet known while its own block is
    // read.
    WriteHost("order.tmd", "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
                           "\t~Early\n\t{\n\t\t:Late\n\t}\n"
                           "\t~Late\n\t{\n\t\tFloat \"False\" \"A\" 1 \"\"\n\t}\n"
                           "\t~Child\n\t{\n\t\t:Late\n\t}\n"
                           "\t~Late\n\t{\n\t\tFloat \"False\" \"A\" 2 \"\"\n\t}\n"
                           "\t~Self\n\t{\n\t\t:Self\n\t}\n"
                           "}\n");
    dkDictionary* dictionary = dkDictionaryManager::LoadDictionary("order.tmd");
    EXPECT_EQ(dictionary->GetObject("Early")->GetParent(), nullptr);
    // Lookup by name gives the second Late with A = 2, while Child still inherits 1 from the
    // first.
    EXPECT_EQ(dictionary->GetObject("Late")->GetData("A")->GetDataFloat(), 2.0f);
    // The first Late stays alive as the parent of Child.
    ASSERT_NE(dictionary->GetObject("Child")->GetParent(), nullptr);
    EXPECT_EQ(dictionary->GetObject("Child")->GetData("A")->GetDataFloat(), 1.0f);
    EXPECT_EQ(dictionary->GetObject("Self")->GetParent(), nullptr);

    // Templates are walked in byte order of their names.
    std::vector<std::string> names;
    // GetNextObject takes no argument, so the dictionary itself holds the position of the walk; a
    // second walk started inside this loop would disturb it. Late was declared twice but appears
    // once.
    for (dkObject* object = dictionary->GetFirstObject(); object != nullptr;
         object = dictionary->GetNextObject())
        names.emplace_back(object->GetTypeName().c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"Child", "Early", "Late", "Self"}));
    // Asking again after the end gives null again; the walk does not start over.
    EXPECT_EQ(dictionary->GetNextObject(), nullptr);
}

TEST_F(dkDictionaryTest, UnknownFieldTypesArePassedOverWordByWord)
{
    // "Double" is no field type, so it is skipped, then "False", "X", 2 and the last string are
    // each skipped in turn, until Float starts a field that can be read. The read still succeeds,
    // with Y as the one field.
    WriteHost("odd.tmd", "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~Odd\n\t{\n"
                         "\t\tDouble \"False\" \"X\" 2 \"\"\n"
                         "\t\tFloat \"False\" \"Y\" 3 \"\"\n"
                         "\t}\n}\n");
    dkDictionary dictionary;
    EXPECT_TRUE(dictionary.Read("odd.tmd"));
    dkObject* odd = dictionary.GetObject("Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetFieldCount(), 1);
    EXPECT_EQ(odd->GetData("Y")->GetDataFloat(), 3.0f);
}

TEST_F(dkDictionaryTest, AnotherVersionLeavesAnEmptyDictionaryLoaded)
{
    // Read reports the wrong version as false, but LoadDictionary returns a dictionary with no
    // objects and keeps it. The second load gets the same pointer, so callers cannot recognise the
    // failure by a null result.
    WriteHost("old.tmd", "3520\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~Old\n\t{\n\t}\n}\n");
    dkDictionary probe;
    EXPECT_FALSE(probe.Read("old.tmd"));
    dkDictionary* old = dkDictionaryManager::LoadDictionary("old.tmd");
    EXPECT_EQ(old->GetObjectCount(), 0);
    EXPECT_EQ(old->GetFirstObject(), nullptr);
    EXPECT_EQ(dkDictionaryManager::LoadDictionary("old.tmd"), old);
    EXPECT_EQ(dkDictionaryManager::GetDictionaryCount(), 1);
}

TEST_F(dkDictionaryTest, AnEmptyBinaryDeclarationEndsAtItsBlock)
{
    // Empty has no fields, so its end comes at once. A reader that ran on would take Next for part
    // of it, which the object count and the value of N would show.
    dkObject empty;
    empty.SetTypeName("Empty");
    dkObject next;
    next.SetTypeName("Next");
    next.AddData("N", 1.0f);
    WriteHost("empty.bmd", BinaryDictionary({}, {&empty, &next}));
    dkDictionary dictionary;
    EXPECT_TRUE(dictionary.Read("empty.bmd"));
    EXPECT_EQ(dictionary.GetObjectCount(), 2);
    EXPECT_EQ(dictionary.GetObject("Next")->GetData("N")->GetDataFloat(), 1.0f);
}

TEST_F(dkDictionaryTest, DamagedBinaryDictionariesFailCleanly)
{
    WriteTextFixtures();
    dkDictionaryManager::LoadDictionary("types.tmd");
    // The bytes are a separate copy, so they outlive the templates removed on the next line.
    std::string good = BinaryDictionary({}, {dkDictionaryManager::GetObject("Actor")});
    dkDictionaryManager::RemoveAllDictionaries();
    for (size_t cut : {good.size() - 1, good.size() / 2, size_t{20}, size_t{4}})
    {
        SCOPED_TRACE(cut);
        WriteHost("cut.bmd", good.substr(0, cut));
        // A new dictionary for each cut keeps one failed read from influencing the next.
        dkDictionary dictionary;
        EXPECT_FALSE(dictionary.Read("cut.bmd"));
    }
    // An unknown field type in binary loses the rest of its declaration: the read fails.
    std::string renamed = good;
    size_t at = renamed.find("Float");
    // The replacement has the same length, so the sizes and positions in the file stay right and
    // the type name is the sole damage. Text input skips such a field; binary input fails.
    renamed.replace(at, 5, "Flaot");
    WriteHost("renamed.bmd", renamed);
    dkDictionary dictionary;
    EXPECT_FALSE(dictionary.Read("renamed.bmd"));
}

TEST_F(dkDictionaryTest, AnUnknownExtensionIsFatal)
{
    // EXPECT_DEATH runs the statement in a child process and matches its stderr, so the error
    // output is redirected first. The outer parentheses keep the comma from splitting the macro's
    // arguments.
    EXPECT_DEATH(
        (FatalToStderr(), dkDictionary().Read("data/types.txt")),
        "\\[Marrow\\] dkDictionary::Read\\(\\): Unknown file extension \".txt\" for file data/types.txt");
    EXPECT_DEATH((FatalToStderr(), dkDictionary().Read("types")),
                 "Unknown file extension \"\" for file types");
}

TEST_F(dkDictionaryTest, WritingGivesTheVersionAndTwoEmptyBlocks)
{
    dkDictionary dictionary;
    std::string bytes = WriteBinary([&](hrSerialiser& s) { EXPECT_TRUE(dictionary.SerialiseData(s)); });
    // The zero bytes are built with a count because a literal converted to std::string would end
    // at the first one. "KELP" comes from the serialiser, not from the dictionary.
    std::string expected = "KELP" + Int32(3521) + "~IncludedFiles" + std::string(2, '\0') + Int32(4) +
                           "~Dictionary" + std::string(2, '\0') + Int32(4);
    EXPECT_EQ(bytes, expected);
}

} // namespace
