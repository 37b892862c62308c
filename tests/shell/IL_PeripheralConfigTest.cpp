/*
 * Checks a configuration that ties button and axis names to bit masks, first in memory and then
 * through a serialiser. The in-memory tests turn block names into types and push masks onto inputs
 * with ApplyFlags. The tests on the fixture write a map, as text into a scratch folder or as
 * binary into a memory buffer, and read it back. In both forms the outer PeripheralSymbolMaps
 * block is opened before Serialise runs, because the configuration's own block sits inside it.
 */
#include "shell/IL_PeripheralConfig.h"

#include "shell/OV_InputConfig.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/shell/IL_TestInputs.h"

#include <gtest/gtest.h>

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

namespace
{

TEST(ilPeripheralConfigTest, BlockNamesAndTypes)
{
    // A name that is a plain number stands for that type, so "7" gives 7, but "12x" has trailing
    // text and gives -1 like an unknown name.
    const struct
    {
        const char* name;
        int32_t type;
    } fromName[] = {{"Dual Shock 2(R)", 1},
                    {"Namco(R) Gun", 5},
                    {"SteeringWheel", 9},
                    {"7", 7},
                    {"", 0},
                    {"12x", -1},
                    {"Pad", -1},
                    {"dual shock(r)", -1}};
    for (const auto& c : fromName)
        EXPECT_EQ(ilPeripheralConfig::TypeFromName(c.name), c.type) << c.name;
    EXPECT_EQ(ilPeripheralConfig::NameFromType(ilPeripheralType_SteeringWheel), "SteeringWheel");
    EXPECT_EQ(ilPeripheralConfig::NameFromType(ilPeripheralType_DigitalController), "Digital Controller");
    // Type 7 has no name of its own, so its number is written out, which TypeFromName turns back
    // into 7.
    EXPECT_EQ(ilPeripheralConfig::NameFromType(static_cast<ilPeripheralType>(7)), "7");
    EXPECT_EQ(ilPeripheralConfig().Type(), ilPeripheralType_None);
}

TEST(ilPeripheralConfigTest, ApplyFlagsReplacesAndIgnoresUnknownNames)
{
    ilTest::Button cross("Cross");
    // Cross starts with a mask so that the final 2 proves replacement; combining the two would
    // leave 0x102.
    cross.SetMask(0x100);
    ilTest::Axis leftX("Left X", 0, 255);
    ilTest::Axis rightX("Right X", 0, 255);
    ilButtonsByName buttons{{"Cross", &cross}};
    ilAxesByName axes{{"Left X", &leftX}, {"Right X", &rightX}};
    ilAxesByMask byMask;

    ilPeripheralConfig config(ilPeripheralType_DualShock);
    config.SetButtonFlag("Cross", 1);
    config.SetButtonFlag("Cross", 2); // a name given twice keeps the last mask
    config.SetButtonFlag("Nothing", 4);
    config.SetAxisFlag("Left X", 8);
    config.SetAxisFlag("Right X", 8); // the later name (in name order) takes the mask
    EXPECT_TRUE(config.ApplyFlags(buttons, axes, byMask));
    EXPECT_EQ(cross.Mask(), 2u);
    // Both axes ask for mask 8, but a mask leads to one axis, so a single entry is left.
    ASSERT_EQ(byMask.size(), 1u);
    EXPECT_EQ(byMask[8], &rightX);
}

class ilPeripheralConfigSerialiseTest : public hrTest::Folder
{
protected:
    // Reads one configuration from a text file holding the given symbol maps block.
    ilPeripheralConfig ReadText(const std::string& text, bool* good = nullptr)
    {
        // The file is written below host and opened without that prefix, so host acts as the root
        // of the stream's paths.
        Write("host/map.tsm", text);
        hrTextFileInputStream stream("/map.tsm");
        EXPECT_TRUE(stream.Good());
        hrSerialiser serialiser(&stream);
        serialiser.BeginBlock("PeripheralSymbolMaps", nullptr);
        ilPeripheralConfig config;
        config.Serialise(serialiser, &m_symbols);
        if (good != nullptr)
            *good = serialiser.Good();
        return config;
    }

    static std::string Block(const char* type, const std::string& buttons, const std::string& axes)
    {
        return std::string("\t~") + type + "\n\t{\n" + buttons + "\t}\n" + axes;
    }

    ovInputSymbols m_symbols;
};

TEST_F(ilPeripheralConfigSerialiseTest, TextMapsReadSymbolsNumbersAndOtherPlatforms)
{
    // The Elsewhere block comes first, so its contents have to be stepped over to reach the
    // Playstation2 one. The count of 4 covers mapping lines, not distinct names: Cross appears
    // twice, so three buttons remain.
    const std::string text =
        "~PeripheralSymbolMaps\n{\n"
        "\t~PeripheralConfigElsewhere \"Pad\"\n\t{\n\t\t1\n\t}\n"
        "\t~PeripheralConfigPlaystation2 \"7\"\n\t{\n"
        "\t\t4 // Number of button mappings\n"
        "\t\t\"Cross\" CROSS\n\t\t\"Circle\" 96\n\t\t\"Cross\" SQUARE\n\t\t\"Odd\" nonsense\n"
        "\t\t1 // Number of axis mappings\n"
        "\t\t\"Left X\" LLEFTRIGHT\n"
        "\t}\n"
        "}\n";
    bool good = false;
    ilPeripheralConfig config = ReadText(text, &good);
    EXPECT_TRUE(good);
    EXPECT_EQ(config.Type(), 7);
    EXPECT_EQ(config.ButtonFlags().at("Cross"), 1u << 18) << "the later mapping wins";
    EXPECT_EQ(config.ButtonFlags().at("Circle"), 96u);
    // An unknown symbol keeps its entry with mask 0 and does not fail the serialiser, as good is
    // still true.
    EXPECT_EQ(config.ButtonFlags().at("Odd"), 0u);
    EXPECT_EQ(config.AxisFlags().at("Left X"), 1u << 14);

    EXPECT_EQ(ReadText("~PeripheralSymbolMaps\n{\n\t~PeripheralConfigElsewhere\n\t{\n\t}\n}\n").Type(),
              ilPeripheralType_None);
    // Here the platform's block is found, but Pad is neither a known name nor a number, so the
    // type still ends as None.
    EXPECT_EQ(ReadText("~PeripheralSymbolMaps\n{\n\t~PeripheralConfigPlaystation2 \"Pad\"\n\t{\n\t\t0 // "
                       "Number of button mappings\n\t\t0 // Number of axis mappings\n\t}\n}\n")
                  .Type(),
              ilPeripheralType_None);
}

TEST_F(ilPeripheralConfigSerialiseTest, BinaryRoundTrip)
{
    // Types 9 and 1 have names while 7 is stored as its number, so both spellings make the trip.
    for (int32_t type : {9, 7, 1})
    {
        ilPeripheralConfig out(static_cast<ilPeripheralType>(type));
        out.SetButtonFlag("Cross", 1u << 21);
        // This mask has seven bits set, unlike the two single-bit ones, and must come back
        // unchanged as well.
        out.SetButtonFlag("Start", 0x12345);
        out.SetAxisFlag("Left X", 1u << 14);
        char buffer[512] = {};
        int bytes = 0;
        {
            // The writer has its own scope, so it is gone before the reader opens the buffer.
            hrBinaryMemoryOutputStream stream(buffer, sizeof(buffer));
            hrSerialiser serialiser(&stream);
            serialiser.BeginBlock("PeripheralSymbolMaps", nullptr);
            out.Serialise(serialiser, &m_symbols);
            serialiser.EndBlock(hrSerialiser::c_defaultComment);
            ASSERT_TRUE(stream.Good());
            // Tell gives the bytes really written, so the reader is bounded by the data and not by
            // the 512-byte buffer.
            bytes = stream.Tell();
        }
        const std::string expectedName = ilPeripheralConfig::NameFromType(out.Type()).c_str();
        // The type name is stored as readable text even in binary. The length is passed because
        // the data may hold zero bytes, which would cut a plain C string short.
        EXPECT_NE(std::string(buffer, static_cast<size_t>(bytes)).find(expectedName), std::string::npos);
        hrBinaryMemoryInputStream stream(buffer, bytes);
        hrSerialiser serialiser(&stream);
        serialiser.BeginBlock("PeripheralSymbolMaps", nullptr);
        ilPeripheralConfig in;
        in.Serialise(serialiser, &m_symbols);
        // The block must be used up exactly here; reading fewer fields than were written would
        // leave data over.
        EXPECT_TRUE(serialiser.BlockEnded());
        serialiser.EndBlock(hrSerialiser::c_defaultComment);
        EXPECT_TRUE(stream.Good());
        EXPECT_EQ(in.Type(), type);
        EXPECT_EQ(in.ButtonFlags(), out.ButtonFlags());
        EXPECT_EQ(in.AxisFlags(), out.AxisFlags());
    }
}
} // namespace
