/*
 * Checks how the sound options are parsed, when the options file is read, and how the options
 * choose the driver file to load; a separate test covers the debug manager's records. Lines become
 * entries in the global g_optionMap. The first query loads the file and sets g_loaded, so a test
 * that rewrites the file has to clear that flag before the new text counts. A query turns the
 * stored text into a flag or string, or falls back on the caller's default.
 */
#include "tests/sound/CT3_TestDevice.h"

#include "sound/CT3_Debug.h"

#include <gtest/gtest.h>

namespace
{

using ctDebugOptionsInternal::g_loaded;
using ctDebugOptionsInternal::g_optionMap;

class ctDebugOptionsTest : public ctTest::Driver
{
protected:
    void WriteOptions(const std::string& text)
    {
        // Binary mode keeps the "\r\n" and "\n" endings just as the test wrote them. Opening
        // replaces the old file, and the stream closes on return, before any query reads it.
        std::ofstream out(m_top / "host" / "CANTOR3.INI", std::ios::binary);
        out << text;
    }
};

} // namespace

TEST_F(ctDebugOptionsTest, ParseLine)
{
    struct Case
    {
        const char* line;
        const char* key; // null: the line is ignored
        const char* value;
    };
    // The first '=' splits the line, so "a=b=c" gives "a" and "b=c". Blanks are removed on both
    // sides of the sign but kept at the start of the key and at the end of the value. A line whose
    // key or value is blank is ignored, like a comment.
    const Case cases[] = {
        {"UseModMidi = true", "UseModMidi", "true"},
        {"UseModMidi=Yes", "UseModMidi", "Yes"},
        {"  UseModMidi = 1", "  UseModMidi", "1"},
        {"IrxPath =\t/usr/local/iop  ", "IrxPath", "/usr/local/iop  "},
        {"a=b=c", "a", "b=c"},
        {"# UseModMidi = true", nullptr, nullptr},
        {"  ; IrxPath = x", nullptr, nullptr},
        {"", nullptr, nullptr},
        {" \t\r\n", nullptr, nullptr},
        {"no equals sign", nullptr, nullptr},
        {"= value", nullptr, nullptr},
        {"   = value", nullptr, nullptr},
        {"key =   ", nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        // The map is global, so each case has to start from an empty one.
        g_optionMap.clear();
        ctDebugOptions::ParseLine(c.line);
        if (c.key == nullptr)
        {
            EXPECT_TRUE(g_optionMap.empty()) << c.line;
            continue;
        }
        // An ASSERT, because begin() is dereferenced next and must not be the end of an empty map.
        ASSERT_EQ(g_optionMap.size(), 1u) << c.line;
        EXPECT_EQ(g_optionMap.begin()->first, c.key) << c.line;
        EXPECT_EQ(g_optionMap.begin()->second, c.value) << c.line;
    }
}

TEST_F(ctDebugOptionsTest, OptionsFile)
{
    // The text mixes line endings, sets IrxFilename twice, where the later line wins, and ends
    // without a newline, so the last option must be read without one.
    WriteOptions("; sound library options\r\n"
                 "  UseModMidi = true\r\n"
                 "UseModHSyn = 1\n"
                 "IrxFilename = other.irx\n"
                 "IrxFilename = Cantor3.irx\n"
                 "# IrxPath = commented\n"
                 "Flag1 = YES\n"
                 "Flag2 = on\n"
                 "Flag3 = TRUE\n"
                 "Flag4 = 0");
    // Nothing has been read yet; the query below does the loading.
    EXPECT_FALSE(g_loaded);
    // The key with leading blanks is stored with them: the plain key is absent.
    EXPECT_FALSE(ctDebugOptions::QueryBoolOption("UseModMidi", false));
    EXPECT_TRUE(g_loaded);
    EXPECT_TRUE(ctDebugOptions::QueryBoolOption("  UseModMidi", false));
    EXPECT_TRUE(ctDebugOptions::QueryBoolOption("UseModHSyn", false));
    EXPECT_EQ(ctDebugOptions::QueryStringOption("IrxFilename", "x"), "Cantor3.irx");
    EXPECT_EQ(ctDebugOptions::QueryStringOption("IrxPath", "default"), "default");
    EXPECT_TRUE(ctDebugOptions::QueryBoolOption("Flag1", false));
    // "on" is not among the words for true. The default of true shows that a key which is present
    // decides by its value and does not fall back.
    EXPECT_FALSE(ctDebugOptions::QueryBoolOption("Flag2", true));
    EXPECT_TRUE(ctDebugOptions::QueryBoolOption("Flag3", false));
    EXPECT_FALSE(ctDebugOptions::QueryBoolOption("Flag4", true));
    EXPECT_TRUE(ctDebugOptions::QueryBoolOption("Missing", true));

    // An empty value stored by hand gives the default.
    g_optionMap["Empty"] = "";
    EXPECT_TRUE(ctDebugOptions::QueryBoolOption("Empty", true));
    EXPECT_FALSE(ctDebugOptions::QueryBoolOption("Empty", false));

    // Loading again starts from an empty map; a missing file leaves it empty.
    std::filesystem::remove(m_top / "host" / "CANTOR3.INI");
    ctDebugOptions::Load();
    EXPECT_TRUE(g_optionMap.empty());
}

TEST_F(ctDebugOptionsTest, DriverFileNameAndPath)
{
    // The missing driver file is fatal, so the device is created in a child process; the options
    // loaded there do not reach this one.
    WriteOptions("IrxFilename = Missing.irx\nIrxPath = drivers\n");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            delete ctAudioDeviceManager::CreateDevice();
        },
        "IRX loader: Couldn't load \"Missing.irx\"");
    // Makes the next query read the file written below.
    ctDebugOptionsInternal::g_loaded = false;
    WriteOptions("IrxFilename = CANTOR3.IRX\n");
    delete ctAudioDeviceManager::CreateDevice();
    // LoadAttempts counts from 1, so the last attempt has index count - 1. With no IrxPath in the
    // file, the driver is looked for in the default folder.
    EXPECT_STREQ(iopProcessor::LoadAttempt(iopProcessor::LoadAttempts() - 1), "host0:./IOP/CANTOR3.IRX");
}

TEST(ctDebugManagerTest, RecordsGrowToTheirIndex)
{
    ctDebugManager manager;
    EXPECT_EQ(ctDebugManager::s_instance, &manager);
    ctDebugVoiceInformation voice;
    voice.handle = 9;
    voice.toneName = "gun";
    // Writing index 3 into an empty list makes four records; those skipped are default ones with
    // handle 0.
    manager.SetVoiceInformation(3, voice);
    EXPECT_EQ(manager.GetVoiceCount(), 4);
    EXPECT_EQ(manager.GetVoice(3).toneName, "gun");
    EXPECT_EQ(manager.GetVoice(0).handle, 0);
    // A lower index overwrites in place and does not shrink the list.
    manager.SetVoiceInformation(1, voice);
    EXPECT_EQ(manager.GetVoiceCount(), 4);
    ctDebugChannelInformation channel;
    channel.text = "<reserved>";
    manager.SetChannelInformation(0, channel);
    EXPECT_EQ(manager.GetChannelCount(), 1);
}
