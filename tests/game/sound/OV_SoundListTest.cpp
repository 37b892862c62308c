/*
 * Checks how ovSoundList builds its static table of sounds from soundlst.bt or soundlst.txt and
 * how the getters answer from it. SetAllSoundProperties picks the language folder, reads the list
 * and fills the entry of each sound it names; DestroyAllSoundProperties frees the table again.
 * Names and class bits belong to the ids themselves, while tones, distance, volume and pitch range
 * come from the file. A getter may draw from the shared random sequence, so the tests set that
 * sequence before they expect a certain tone or pitch. Files, language and sound switch have to be
 * in place before the table is built.
 */
#include "tests/game/sound/OV_SoundFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using ovSoundTest::ListedSound;

class ovSoundListTest : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The table is built without a driver, so these tests run with sound off; the reset test
        // switches it on for one step.
        SetEnabled(false);
    }

    // Builds the table from the list of the given sounds (text form).
    void Load(const std::vector<ListedSound>& sounds)
    {
        // The file must be written first, because a missing list is fatal.
        WriteText(sounds);
        ovSoundList::SetAllSoundProperties();
    }
};

} // namespace

TEST_F(ovSoundListTest, BinaryListWinsOverTheText)
{
    // After the tones come minimum distance, volume, and lowest and highest pitch bend. The two
    // files differ in each of these values, so a mix of both would show.
    WriteText({{"Rocket_Explode", {"text"}, 3.0f, 0.5f, 0.9f, 1.1f}});
    WriteBinary({{"Rocket_Explode", {"binary"}, 2.5f, 0.75f, 0.8f, 1.2f}, {"UI_Select", {"a", "b"}}});
    ovSoundList::SetAllSoundProperties();
    EXPECT_EQ(ovSoundList::GetToneName(ovSoundList::Rocket_Explode), "binary");
    const ovSoundList::soundParams* params = ovSoundList::GetParams(ovSoundList::Rocket_Explode);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->MinDist, 2.5f);
    EXPECT_EQ(params->Volume, 0.75f);
    EXPECT_EQ(params->MinPitchBend, 0.8f);
    EXPECT_EQ(params->MaxPitchBend, 1.2f);
    EXPECT_EQ(ovSoundList::GetEntry(ovSoundList::UI_Select)->toneCount, 2);
    // The table is freed before the next SetAllSoundProperties builds it anew.
    ovSoundList::DestroyAllSoundProperties();

    // The text form, alone.
    std::filesystem::remove(m_top / "host/soundlst.bt");
    ovSoundList::SetAllSoundProperties();
    EXPECT_EQ(ovSoundList::GetToneName(ovSoundList::Rocket_Explode), "text");
    EXPECT_EQ(ovSoundList::GetParams(ovSoundList::Rocket_Explode)->MinDist, 3.0f);
    EXPECT_EQ(ovSoundList::GetParams(ovSoundList::Rocket_Explode)->Volume, 0.5f);
    // UI_Select stood only in the binary list, so a null toneNames shows that nothing of the first
    // table is left.
    EXPECT_EQ(ovSoundList::GetEntry(ovSoundList::UI_Select)->toneNames, nullptr);
}

TEST_F(ovSoundListTest, ToneChoiceFollowsTheRandomState)
{
    Load({{"Pea_Fire", {"only"}}, {"Pea_Explode", {"t0", "t1", "t2"}}});
    // One tone: the same name, and the sequence untouched.
    uint32_t before = RandomState();
    EXPECT_EQ(ovSoundList::GetToneName(ovSoundList::Pea_Fire), "only");
    // With a single tone there is nothing to choose, and no random number is used up. Drawing one
    // would shift the later choices of everything that shares the sequence.
    EXPECT_EQ(RandomState(), before);

    // The states sit on both sides of each border. They agree with state * 3 / 65536 rounded down:
    // 21845 gives 65535 / 65536, tone 0, and 21846 gives 65538 / 65536, tone 1. The top state
    // 65535 still gives 2, inside the three tones.
    const struct
    {
        uint32_t state;
        const char* tone;
    } cases[] = {{0, "t0"}, {21845, "t0"}, {21846, "t1"}, {43690, "t1"}, {43691, "t2"}, {65535, "t2"}};
    for (const auto& c : cases)
    {
        SetNextRandom(c.state);
        EXPECT_EQ(ovSoundList::GetToneName(ovSoundList::Pea_Explode), c.tone) << c.state;
        // The state equals the one value that was set up, so the choice took exactly one step of
        // the sequence.
        EXPECT_EQ(RandomState(), c.state);
    }
}

TEST_F(ovSoundListTest, PitchBendCoversBothEndsOfTheRange)
{
    Load({{"Pea_Fire", {"a"}, 0.0f, 1.0f, 1.25f, 1.25f}, {"Pea_Explode", {"b"}, 0.0f, 1.0f, 0.7f, 1.3f}});
    // With equal ends the range has no width, so the result is 1.25 whatever is drawn.
    SetNextRandom(12345);
    EXPECT_EQ(ovSoundList::GetPitchBend(ovSoundList::Pea_Fire), 1.25f);
    SetNextRandom(65535);
    // The pitch divides by 65535, so the largest state reaches the upper end exactly; the tone
    // choice must stay below its count instead.
    EXPECT_EQ(ovSoundList::GetPitchBend(ovSoundList::Pea_Explode), 1.3f);
    SetNextRandom(0);
    EXPECT_EQ(ovSoundList::GetPitchBend(ovSoundList::Pea_Explode), 0.7f);
    SetNextRandom(32768);
    // 32768 / 65535 is just over one half, which gives about 1.000005. The tolerance allows for
    // float rounding in the order of the operations.
    EXPECT_NEAR(ovSoundList::GetPitchBend(ovSoundList::Pea_Explode), 0.7f + 0.6f * 32768.0f / 65535.0f,
                1e-6f);
}

TEST_F(ovSoundListTest, NamesMatchExactly)
{
    EXPECT_EQ(ovSoundList::GetSoundIDFromString("Rocket_Explode"), ovSoundList::Rocket_Explode);
    // 550 is the last playable id, one below Max.
    EXPECT_EQ(ovSoundList::GetSoundIDFromString("Wyck_Final_10"), 550);
    EXPECT_EQ(ovSoundList::GetSoundIDFromString("UI_DialogueTest"), 211);
    // None and Max have names in the table but are refused as sounds. Case counts too, and an
    // empty name matches nothing.
    for (const char* name : {"None", "Max", "rocket_explode", ""})
        EXPECT_DEATH((hrTest::FatalToStderr(), ovSoundList::GetSoundIDFromString(name)),
                     "SoundID not found!  Check that you have the latest")
            << name;
}

TEST_F(ovSoundListTest, LanguageFolder)
{
    const struct
    {
        ovLanguageName language;
        const char* folder;
    } cases[] = {{ovLanguageName_EnglishUK, "sound/english/"}, {ovLanguageName_EnglishUSA, "sound/english/"},
                 {ovLanguageName_French, "sound/french/"},     {ovLanguageName_German, "sound/german/"},
                 {ovLanguageName_Italian, "sound/italian/"},   {ovLanguageName_Spanish, "sound/spanish/"}};
    // An empty list is enough here, but some list has to exist for SetAllSoundProperties to
    // return.
    WriteText({});
    for (const auto& c : cases)
    {
        // The folder is chosen while the table is built, so a change of language takes effect only
        // with the next build.
        ovTransientOptions::SetLanguage(c.language);
        ovSoundList::SetAllSoundProperties();
        EXPECT_STREQ(ovSoundList::GetLanguageDirectory(), c.folder);
        ovSoundList::DestroyAllSoundProperties();
    }
    ovTransientOptions::SetLanguage(static_cast<ovLanguageName>(6));
    // The pattern is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH((hrTest::FatalToStderr(), ovSoundList::SetAllSoundProperties()),
                 "ovSoundList::SetAllSoundProperties\\(\\) -- Invalid language");
}

TEST_F(ovSoundListTest, NamesAndClassBitsOfIds)
{
    // Nothing is listed, so the names and class bits below cannot come from the file.
    Load({});
    const struct
    {
        int id;
        const char* name;
        uint32_t bits;
    } cases[] = {
        {0, "None", 0},
        {206, "UI_Select", 6},
        {207, "UI_Navigate", 6},
        {208, "UI_Cancel", 6},
        {209, "UI_Invalid", 6},
        {210, "UI_Slider", 6},
        {211, "UI_DialogueTest", 5},
        {223, "Breaking_Glass", 2},
        {244, "Rain", 50},
        {245, "Rain_on_glass", 50},
        {292, "Quin_Door_08", 9},
        {293, "Quin_Door_09", 9},
        {294, "Quin_Door_10", 9},
        {295, "Quin_Door_11", 9},
        {296, "Quin_Door_13", 9},
        {297, "Quin_Door_16", 9},
        {298, "Quin_Door_17", 9},
        {299, "Quin_Door_18", 9},
        {300, "Quin_Door_19", 9},
        {301, "Wyck_Door_07", 9},
        {302, "Wyck_Door_08", 9},
        {303, "Wyck_Door_09", 9},
        {304, "Wyck_Door_10", 9},
        {305, "Wyck_Door_11", 9},
        {306, "Wyck_Door_14", 9},
        {307, "Wyck_Door_16", 9},
        {308, "Wyck_Door_18", 9},
        {320, "Scene_Change", 11},
        {551, "Max", 0},
    };
    for (const auto& c : cases)
    {
        const ovSoundList::soundEntry* entry =
            ovSoundList::GetEntry(static_cast<ovSoundList::soundIDlist>(c.id));
        // Even Max has an entry, so the table reaches one past the last playable id.
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->name, c.name) << c.id;
        EXPECT_EQ(entry->classBits, c.bits) << c.id;
    }
    // The enumeration and the names agree everywhere.
    for (int id = 1; id < ovSoundList::Max; ++id)
        EXPECT_EQ(ovSoundList::GetSoundIDFromString(
                      ovSoundList::GetEntry(static_cast<ovSoundList::soundIDlist>(id))->name),
                  id);
}

TEST_F(ovSoundListTest, AnUnnamedIdPlaysNothingAndWarnsOnce)
{
    Load({{"Pea_Fire", {"a"}, 0.0f, 0.5f}});
    // The capture starts after the table is built, so it holds only what the getters write.
    hrTest::DebugCapture capture;
    EXPECT_EQ(ovSoundList::GetVolume(ovSoundList::Pea_Fire), 0.5f);
    EXPECT_EQ(ovSoundList::GetVolume(ovSoundList::Pea_Explode), 0.0f);
    // Each getter has a harmless answer for an unlisted id: volume 0, an empty tone name, pitch
    // bend 1 and null parameters.
    EXPECT_EQ(ovSoundList::GetToneName(ovSoundList::Pea_Explode), "");
    EXPECT_EQ(ovSoundList::GetPitchBend(ovSoundList::Pea_Explode), 1.0f);
    EXPECT_EQ(ovSoundList::GetParams(ovSoundList::Pea_Explode), nullptr);
    size_t first = capture.text.find("Pea_Explode");
    ASSERT_NE(first, std::string::npos);
    // Four getters asked about Pea_Explode, yet its name may stand in the output only once.
    EXPECT_EQ(capture.text.find("Pea_Explode", first + 1), std::string::npos);
}

TEST_F(ovSoundListTest, DamagedListsAreFatal)
{
    // A seventh value in a listed sound overrides the tone count that is written, so the file can
    // claim 257 or 2 tones while it holds one.
    const struct
    {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"named twice", ovSoundTest::Text({{"Pea_Fire", {"a"}}, {"Pea_Fire", {"b"}}}),
         "Pea_Fire is named twice"},
        {"no tones", ovSoundTest::Text({{"Pea_Fire", {}}}), "Pea_Fire has a tone count outside 1 to 256"},
        {"257 tones", ovSoundTest::Text({{"Pea_Fire", {"a"}, 0, 1, 1, 1, 257}}),
         "Pea_Fire has a tone count outside 1 to 256"},
        {"unknown name", ovSoundTest::Text({{"Pea_fire", {"a"}}}), "SoundID not found!"},
        {"cut short", ovSoundTest::Text({{"Pea_Fire", {"a"}}, {"Pea_Explode", {"b", "c"}}}).substr(0, 110),
         "'}' expected in /soundlst.txt"},
        {"fewer tones than counted", ovSoundTest::Text({{"Pea_Fire", {"a"}, 0, 1, 1, 1, 2}}),
         "'}' expected in /soundlst.txt"},
    };
    for (const auto& c : cases)
    {
        Write("host/soundlst.txt", c.text);
        EXPECT_DEATH((hrTest::FatalToStderr(), ovSoundList::SetAllSoundProperties()), c.message) << c.what;
    }
    // A binary list cut inside a record.
    std::string binary = ovSoundTest::Binary({{"Pea_Fire", {"a"}}, {"Pea_Explode", {"b", "c"}}});
    // Six bytes short, the file ends inside its last record. The text list is still there, but the
    // binary one is preferred, so the damage is met.
    Write("host/soundlst.bt", binary.substr(0, binary.size() - 6));
    EXPECT_DEATH((hrTest::FatalToStderr(), ovSoundList::SetAllSoundProperties()), "damaged");
    // With the binary list left in place the text written below would not be read.
    std::filesystem::remove(m_top / "host/soundlst.bt");
    // Without damage being fatal the reading stops, and everything read is freed again.
    kswSetDamageIsFatal(false);
    Write("host/soundlst.txt", cases[0].text);
    ovSoundList::SetAllSoundProperties();
    // The first Pea_Fire was stored before the second one stopped the reading, so its tone a stays
    // and b is not taken.
    EXPECT_EQ(ovSoundList::GetToneName(ovSoundList::Pea_Fire), "a");
    ovSoundList::DestroyAllSoundProperties();

    std::filesystem::remove(m_top / "host/soundlst.txt");
    // Damage is still set as not fatal here; a list that is missing altogether ends the program
    // all the same.
    EXPECT_DEATH((hrTest::FatalToStderr(), ovSoundList::SetAllSoundProperties()),
                 "ovSoundList::LoadSoundList\\(\\) Can't find soundlst file!");
}

TEST_F(ovSoundListTest, ResetEmptiesTheToneLibrariesAndBatches)
{
    // The static tables are filled by hand, so no level file or driver is needed to see what the
    // reset clears.
    ovSoundList::s_toneLibBatch[3].loadCount = 2;
    ovSoundList::s_toneLibBatch[3].label = "level";
    ovSoundList::s_toneLibraryStack[5].path = "sound/english/a.ctl";
    ovSoundList::s_toneLibraryStack[5].loaded = true;
    // The stack entries are left as they stand while sound is off.
    ovSoundList::ResetToneLibraries();
    EXPECT_EQ(ovSoundList::s_toneLibBatch[3].loadCount, 0);
    EXPECT_EQ(ovSoundList::s_toneLibBatch[3].label, "");
    // The batches are cleared either way, but the stack is touched only with sound on.
    EXPECT_TRUE(ovSoundList::s_toneLibraryStack[5].loaded);
    SetEnabled(true);
    ovSoundList::ResetToneLibraries();
    EXPECT_FALSE(ovSoundList::s_toneLibraryStack[5].loaded);
    EXPECT_EQ(ovSoundList::s_toneLibraryStack[5].path, "");
}

TEST_F(ovSoundListTest, TheDiscsListNamesTheInterfaceSounds)
{
    hrTest::UseRepositoryDisc();
    ovSoundList::SetAllSoundProperties();
    // The ids run without a gap from 206 to 211, so this asks about six sounds.
    for (int id = ovSoundList::UI_Select; id <= ovSoundList::UI_DialogueTest; ++id)
        EXPECT_TRUE(ovSoundList::IsNamed(static_cast<ovSoundList::soundIDlist>(id))) << id;
    EXPECT_EQ(ovSoundList::GetToneName(ovSoundList::UI_Select), "ui_select");
    EXPECT_EQ(ovSoundList::GetEntry(ovSoundList::Breaking_Glass)->toneCount, 3);
}
