/*
 * Exercises the memory card interface against cards kept as files in folders, one per port. A call
 * that starts a request is paired with a result call, polled until the request settles, and the
 * card counts as busy in between. Some tests inject the library's raw codes to check how they are
 * translated; others lay out real files and a `.card` description and check what is reported or
 * written. The last test provokes misuse and matches the fatal messages.
 */
#include "tests/game/frontend/saves/OV_SavesFixture.h"

#include "game/frontend/saves/OV_MemoryCardIconDataPS2.h"
#include "game/frontend/saves/OV_MemoryCardPS2.h"

#include <functional>

namespace
{

class ovMemoryCardTest : public ovTest::Saves
{
protected:
    // Slot 0 of the port; the tests here use ports 0 and 1. The manager owns the card, and asking
    // it for port 2 or slot 1 is fatal rather than an empty answer.
    ovMemoryCard& Card(int port = 0) { return *ovMemoryCardManager::GetInstance()->GetMemoryCard(port, 0); }
};

using ovMemoryCardDeathTest = ovMemoryCardTest;

// The library's result of each request, injected, as each operation reports it.
struct ovLibraryCase
{
    // The same number means different things to different operations: -4 is MemCardExists for
    // MakeDirectory, MemCardNotFound for GetFileSize and MemCardBadFile for ReadFile. That is why
    // each operation carries its own list.
    int library;
    ovMemoryCardResult result;
};

} // namespace

TEST_F(ovMemoryCardTest, EachOperationMapsTheLibrarysResult)
{
    // Five known bytes that the requests below name, and that have to be unchanged at the end.
    WriteCard("card0/D/f", "12345");
    ovMemoryCard& card = Card();
    // Starting and finishing are separate callables because the result calls differ in their
    // output arguments. Each result lambda hides its own outputs and hands back just the result,
    // so one loop can run every operation.
    const struct
    {
        const char* operation;
        std::function<void()> start;
        std::function<ovMemoryCardResult()> result;
        std::vector<ovLibraryCase> cases;
    } operations[] = {
        {"GetCardType", [&] { card.GetCardType(); },
         [&] {
             // Only the result is compared, not the type. The codes 0, -1 and -2 all count as
             // success here, so a card that has changed or is unformatted can still be asked for
             // its type.
             ovMemoryCardType type = -1;
             return card.GetCardTypeResult(type);
         },
         {{0, MemCardOk}, {-1, MemCardOk}, {-2, MemCardOk}, {-10, MemCardNoCard}, {-5, MemCardFailed}}},
        {"IsFormatted", [&] { card.IsFormatted(); },
         [&] {
             // Set to true first, so the false expected below has to be written by the result
             // call, on failing codes as well.
             bool formatted = true;
             const ovMemoryCardResult result = card.IsFormattedResult(formatted);
             EXPECT_FALSE(formatted);
             return result;
         },
         {{-2, MemCardOk}, {-10, MemCardNoCard}, {-3, MemCardFailed}}},
        {"MakeDirectory", [&] { card.MakeDirectory("/E"); }, [&] { return card.MakeDirectoryResult(); },
         {{-2, MemCardUnformatted}, {-3, MemCardFull}, {-4, MemCardExists}, {-11, MemCardNoCard}, {-5, MemCardFailed}}},
        {"DoesFileExist", [&] { card.DoesFileExist("/D/f"); },
         [&] {
             // Both outputs start with stale values. Code 0 is a successful answer of "no such
             // file", so the result is MemCardOk while exists is false and the name is emptied.
             bool exists = true;
             kswString name = "x";
             const ovMemoryCardResult result = card.DoesFileExistResult(exists, name);
             EXPECT_FALSE(exists);
             EXPECT_TRUE(name.empty());
             return result;
         },
         {{0, MemCardOk}, {-4, MemCardExists}, {-2, MemCardUnformatted}, {-10, MemCardNoCard}, {-5, MemCardFailed}}},
        {"GetFileSize", [&] { card.GetFileSize("/D/f"); },
         [&] {
             // Here code 0 is a failure, unlike in DoesFileExist: with no entry found there is no
             // size to give. The stale 9 has to become 0 in each case.
             unsigned int size = 9;
             const ovMemoryCardResult result = card.GetFileSizeResult(size);
             EXPECT_EQ(size, 0u);
             return result;
         },
         {{0, MemCardFailed}, {-4, MemCardNotFound}, {-2, MemCardUnformatted}, {-10, MemCardNoCard}}},
        {"OpenFile", [&] { card.OpenFile("/D/f", AccessRead); },
         [&] {
             int fd = 0;
             return card.OpenFileResult(fd);
         },
         {{-2, MemCardUnformatted}, {-3, MemCardFull}, {-4, MemCardNotFound}, {-5, MemCardDenied},
          {-7, MemCardTooManyFiles}, {-10, MemCardNoCard}, {-6, MemCardFailed}}},
        {"ReadFile",
         [&] {
             // Static because the request is still open when this lambda returns; a local array
             // would be gone by the time the result is polled.
             static char buffer[8];
             card.ReadFile(0, buffer, 8);
         },
         [&] { return card.ReadFileResult(); },
         {{-2, MemCardUnformatted}, {-4, MemCardBadFile}, {-5, MemCardDenied}, {-10, MemCardNoCard}, {-3, MemCardFailed}}},
        {"WriteFile", [&] { card.WriteFile(0, "abcd", 4); }, [&] { return card.WriteFileResult(); },
         {{4, MemCardOk}, {3, MemCardFull}, {-2, MemCardUnformatted}, {-3, MemCardFull}, {-4, MemCardBadFile},
          {-5, MemCardDenied}, {-10, MemCardNoCard}, {-6, MemCardFailed}}},
        {"CloseFile", [&] { card.CloseFile(0); }, [&] { return card.CloseFileResult(); },
         {{0, MemCardOk}, {-2, MemCardUnformatted}, {-4, MemCardBadFile}, {-10, MemCardNoCard}, {-5, MemCardFailed}}},
        {"Delete", [&] { card.Delete("/D/f"); }, [&] { return card.DeleteResult(); },
         {{0, MemCardOk}, {-2, MemCardUnformatted}, {-4, MemCardNotFound}, {-5, MemCardDenied}, {-6, MemCardNotEmpty},
          {-10, MemCardNoCard}, {-3, MemCardFailed}}},
        {"Format", [&] { card.Format(); }, [&] { return card.FormatResult(); },
         {{0, MemCardOk}, {-2, MemCardFailed}, {-10, MemCardFailed}}},
    };
    for (const auto& operation : operations)
    {
        for (const ovLibraryCase& c : operation.cases)
        {
            SCOPED_TRACE(::testing::Message() << operation.operation << " " << c.library);
            // The code is set before the request starts. WriteFile shows why the count matters: 4
            // bytes are asked for, so 4 is MemCardOk, while 3 is a short write and gives
            // MemCardFull, the same as -3.
            host::McInjectResult(c.library);
            operation.start();
            // The operation stays in progress until its result call has reported something other
            // than busy, even where the outcome is already settled.
            EXPECT_TRUE(card.OperationInProgress());
            EXPECT_EQ(Poll(operation.result), c.result);
            EXPECT_FALSE(card.OperationInProgress());
        }
    }
    // Delete and Format were both given code 0 and reported MemCardOk, yet the file is intact: an
    // injected code takes the place of the work itself.
    EXPECT_EQ(ReadCard("card0/D/f"), "12345");
}

TEST_F(ovMemoryCardTest, TheNewCardCheckReportsASwapOnce)
{
    ovMemoryCard& card = Card();
    // The flag is passed by reference so that its value carries over from one check to the next,
    // which lets the cases below show it being cleared.
    const auto check = [&](bool& inserted) {
        card.HasNewCardBeenInserted();
        return Poll([&] { return card.HasNewCardBeenInsertedResult(inserted); });
    };
    bool inserted = true;
    // The card present at start-up is known.
    EXPECT_EQ(check(inserted), MemCardOk);
    EXPECT_FALSE(inserted);
    // A different serial in the description makes the same port look as if another card had been
    // put in.
    WriteCard("card0/.card", "serial 5\n");
    EXPECT_EQ(check(inserted), MemCardOk);
    EXPECT_TRUE(inserted);
    // The check before this one used up the news of the swap, so a caller that drops the flag will
    // not be told again.
    EXPECT_EQ(check(inserted), MemCardOk);
    EXPECT_FALSE(inserted);
    // Code -5 means no card in this check, while GetCardType turns it into MemCardFailed.
    const ovLibraryCase cases[] = {{-1, MemCardOk}, {-2, MemCardOk}, {-5, MemCardNoCard}, {-10, MemCardNoCard}, {-3, MemCardFailed}};
    for (const ovLibraryCase& c : cases)
    {
        SCOPED_TRACE(c.library);
        host::McInjectResult(c.library);
        EXPECT_EQ(check(inserted), c.result);
        // The flag is written on failures too: the -2 row leaves it true, and the -5 row after it
        // has to bring it back to false.
        EXPECT_EQ(inserted, c.library == -1 || c.library == -2);
    }
}

TEST_F(ovMemoryCardTest, AnUnformattedCardIsOfItsTypeWithNoSpace)
{
    WriteCard("card1/.card", "formatted 0\ntype 2\n");
    ovMemoryCard& card = Card(1);
    bool formatted = true;
    // Being unformatted is an answer to this question and not an error: the result is MemCardOk
    // and the flag carries the news. GetBytesFree on the same card fails with MemCardUnformatted
    // and a size of 0.
    card.IsFormatted();
    EXPECT_EQ(Poll([&] { return card.IsFormattedResult(formatted); }), MemCardOk);
    EXPECT_FALSE(formatted);
    unsigned int free = 9;
    card.GetBytesFree();
    EXPECT_EQ(Poll([&] { return card.GetBytesFreeResult(free); }), MemCardUnformatted);
    EXPECT_EQ(free, 0u);
    ovMemoryCardType type = 0;
    card.GetCardType();
    EXPECT_EQ(Poll([&] { return card.GetCardTypeResult(type); }), MemCardOk);
    EXPECT_EQ(type, c_ovMemoryCardTypePS2);

    // The formatted card in port 0 is the contrast. It reuses the same variables, so free has to
    // go from 0 to 8000 and formatted from false to true.
    ovMemoryCard& other = Card(0);
    other.GetBytesFree();
    EXPECT_EQ(Poll([&] { return other.GetBytesFreeResult(free); }), MemCardOk);
    EXPECT_EQ(free, 8000u);
    other.IsFormatted();
    EXPECT_EQ(Poll([&] { return other.IsFormattedResult(formatted); }), MemCardOk);
    EXPECT_TRUE(formatted);
}

TEST_F(ovMemoryCardTest, DirectoriesFilesAndDeletionOnTheCard)
{
    WriteCard("card0/FILE", "abc");
    WriteCard("card0/DIR/x", "12");
    ovMemoryCard& card = Card();
    const auto directory = [&](const char* path, bool& exists) {
        card.DoesDirectoryExist(path);
        return Poll([&] { return card.DoesDirectoryExistResult(exists); });
    };
    bool exists = true;
    // A file holds the name, so the result is MemCardExists although exists is false. A missing
    // name gives MemCardOk with false, so a caller needs both values to tell the two apart.
    EXPECT_EQ(directory("/FILE", exists), MemCardExists);
    EXPECT_FALSE(exists);
    EXPECT_EQ(directory("/NONE", exists), MemCardOk);
    EXPECT_FALSE(exists);
    EXPECT_EQ(directory("/DIR", exists), MemCardOk);
    EXPECT_TRUE(exists);
    card.MakeDirectory("/DIR");
    EXPECT_EQ(Poll([&] { return card.MakeDirectoryResult(); }), MemCardExists);
    // A directory with something in it is refused, and its file stays; the two lookups below rely
    // on that.
    card.Delete("/DIR");
    EXPECT_EQ(Poll([&] { return card.DeleteResult(); }), MemCardNotEmpty);
    kswString name;
    // A pattern matches the first entry and gives back its bare name, "x", without the directory.
    card.DoesFileExist("/DIR/*");
    EXPECT_EQ(Poll([&] { return card.DoesFileExistResult(exists, name); }), MemCardOk);
    EXPECT_TRUE(exists);
    EXPECT_EQ(name, kswString("x"));
    unsigned int size = 0;
    card.GetFileSize("/DIR/x");
    EXPECT_EQ(Poll([&] { return card.GetFileSizeResult(size); }), MemCardOk);
    EXPECT_EQ(size, 2u);
}

TEST_F(ovMemoryCardTest, TheIconDescriptionAndTheCopyRunAsChainsAtAnyPollCount)
{
    ovMemoryCardIconDataPS2 data;
    data.m_directory = "/S/";
    // Stored as 12: 0.1 times 128 is 12.8 and the fraction is dropped. The background's 0.5
    // becomes 64 on the same scale.
    data.m_transparency = 0.1f;
    data.m_backgroundColor = spColor(0.5f, 0.5f, 0.5f, 1.0f);
    for (int i = 0; i < 3; ++i)
    {
        data.m_lightDirection[i] = mlVector3D(0.5f, 0.5f, 0.5f);
        data.m_lightColor[i] = spColor(0.0f, 0.0f, 1.0f, 1.0f);
    }
    data.m_ambientColor = spColor(1.0f, 1.0f, 1.0f, 1.0f);
    data.m_title = "ORVC";
    data.m_titleLineBreak = 32;
    data.m_viewIconFile = data.m_copyIconFile = data.m_deleteIconFile = "slime1.ico";

    // The golden image, field by field.
    std::string golden(964, '\0');
    golden.replace(0, 4, "PS2D");
    // The title's line break, 32, as a 16-bit value.
    hrTest::Put16(golden, 6, 32);
    hrTest::Put32(golden, 12, 12);
    // Four corners of 16 bytes each from offset 16, all the one background colour. Three channels
    // are filled and the fourth word stays 0, so the alpha of 1.0 does not reach the file.
    for (int corner = 0; corner < 4; ++corner)
        for (int channel = 0; channel < 3; ++channel)
            hrTest::Put32(golden, 16 + corner * 16 + channel * 4, 64);
    const auto putFloat = [&](size_t at, float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        hrTest::Put32(golden, at, bits);
    };
    // Directions start at 80 and colours at 128, 16 bytes per light. The lights are pure blue, so
    // just the third channel is set, at 136, 152 and 168.
    for (int light = 0; light < 3; ++light)
    {
        for (int axis = 0; axis < 3; ++axis)
            putFloat(80 + light * 16 + axis * 4, 0.5f);
        putFloat(136 + light * 16, 1.0f);
    }
    for (int channel = 0; channel < 3; ++channel)
        putFloat(176 + channel * 4, 1.0f);
    // Two bytes per character. The title field runs from 192 to 260, 68 bytes, where the first
    // icon name begins.
    golden.replace(192, 8, "\x82\x6E\x82\x71\x82\x75\x82\x62");
    for (size_t at : {260u, 324u, 388u})
        golden.replace(at, 10, "slime1.ico");

    for (int polls : {0, 3})
    {
        SCOPED_TRACE(polls);
        // The folder is cleared and made again with an unrelated file in it, so the second pass
        // cannot succeed on what the first one wrote.
        std::filesystem::remove_all(m_top / "cards" / "card0" / "S");
        Write("cards/card0/S/old", "");
        host::McSetBusyPolls(polls);
        ovMemoryCard& card = Card();
        card.WriteIconData(data);
        int busy = 0;
        ovMemoryCardResult result = MemCardBusy;
        // The bound turns a chain that never ends into a failed check instead of a hang.
        while ((result = card.WriteIconDataResult()) == MemCardBusy && busy < 100)
            ++busy;
        EXPECT_EQ(result, MemCardOk);
        // Each request is busy for the set number of polls, and finishing the open or the write
        // still reports busy because the next request follows. With 0 polls that makes 2, with 3
        // it makes 3 * 3 + 2 = 11.
        EXPECT_EQ(busy, 3 * polls + 2); // open, write and close
        EXPECT_EQ(ReadCard("card0/S/icon.sys"), golden);
        card.CopyFileFromDisk("/memorycard/", "slime1.ico", "/S/");
        EXPECT_EQ(Poll([&] { return card.CopyFileFromDiskResult(); }), MemCardOk);
        EXPECT_EQ(ReadCard("card0/S/slime1.ico"), c_icon);
        EXPECT_FALSE(card.OperationInProgress());
    }
}

TEST_F(ovMemoryCardTest, AFailedChainClosesItsFileAndKeepsTheOldOne)
{
    // The folder and the old file fill the card past its one cluster.
    WriteCard("card0/.card", "capacity 1\n");
    WriteCard("card0/S/icon.sys", "old");
    ovMemoryCardIconDataPS2 data;
    data.m_directory = "/S/";
    data.m_title = "ORVC";
    ovMemoryCard& card = Card();
    // Each failure leaves no descriptor open: more than the three files the card can open at once.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        card.WriteIconData(data);
        // A descriptor left open would show by the fourth attempt, whose open would find none of
        // the three free and so could not get as far as MemCardFull.
        EXPECT_EQ(Poll([&] { return card.WriteIconDataResult(); }), MemCardFull);
    }
    EXPECT_EQ(ReadCard("card0/S/icon.sys"), "old");
    card.OpenFile("/S/icon.sys", AccessRead);
    int fd = -1;
    EXPECT_EQ(Poll([&] { return card.OpenFileResult(fd); }), MemCardOk);
    card.CloseFile(fd);
    EXPECT_EQ(Poll([&] { return card.CloseFileResult(); }), MemCardOk);
}

TEST_F(ovMemoryCardTest, TitlesConvertToFullWidthCharacters)
{
    const struct
    {
        const char* title;
        std::string bytes;
    } cases[] = {
        {"ORVC", std::string("\x82\x6E\x82\x71\x82\x75\x82\x62") + std::string(60, '\0')},
        {"a9 ()", std::string("\x82\x81\x82\x58\x81\x40\x81\x69\x81\x6A", 10) + std::string(58, '\0')},
    };
    for (const auto& c : cases)
    {
        // Left uninitialised on purpose: comparing all 68 bytes shows that the zeros behind a
        // short title are written by the conversion. "ORVC" takes 8 bytes and is followed by 60
        // zeros.
        uint8_t out[68];
        ovMemoryCardPS2::ConvertToWChar(c.title, out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 68), c.bytes) << c.title;
    }
    // 35 characters keep their first 34.
    uint8_t out[70] = {};
    // A guard just past the field's 34 * 2 = 68 bytes, which has to survive a title that is too
    // long.
    out[68] = 0xAA;
    ovMemoryCardPS2::ConvertToWChar("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678", out);
    EXPECT_EQ(out[66], 0x82);
    // The 34th character is '7', seven after '0' at 0x4F. The '8' behind it is dropped, and a full
    // field has no zero to end it.
    EXPECT_EQ(out[67], 0x4F + 7);
    EXPECT_EQ(out[68], 0xAA);
}

TEST_F(ovMemoryCardDeathTest, ProgrammingErrorsAreFatal)
{
    const struct
    {
        // The messages are regular expressions, hence the escaped parentheses.
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[] {
             uint8_t out[68];
             ovMemoryCardPS2::ConvertToWChar("ORV-C", out);
         },
         "ovMemoryCardPS2::ConvertToWChar\\(\\) -- Unhandled character encountered"},
        {[] { ovMemoryCardManager::GetInstance()->GetMemoryCard(0, 0)->OpenFile("/f", static_cast<ovMemoryCardAccessMode>(2)); },
         "ovMemoryCardPS2::OpenFile\\(\\) -- Invalid accessMode"},
        {[] { ovMemoryCardManager::GetInstance()->GetMemoryCard(2, 0); },
         "ovMemoryCardManager::GetMemoryCard\\(\\) -- No card at port 2, slot 0"},
        {[] { ovMemoryCardManager::GetInstance()->GetMemoryCard(0, 1); },
         "ovMemoryCardManager::GetMemoryCard\\(\\) -- No card at port 0, slot 1"},
        {[] { ovMemoryCardManager::Startup(); }, "ovMemoryCardManager::Startup\\(\\) -- Startup\\(\\) has already been called"},
        {[] {
             ovMemoryCardManager::Shutdown();
             ovMemoryCardManager::Shutdown();
         },
         "ovMemoryCardManager::Shutdown\\(\\) -- Startup\\(\\) has not been called"},
        {[] {
             ovMemoryCardManager::Shutdown();
             ovMemoryCardManager::GetInstance();
         },
         "ovMemoryCardManager::GetInstance\\(\\) -- Instance does not exist"},
        {[] {
             ovMemoryCard* card = ovMemoryCardManager::GetInstance()->GetMemoryCard(0, 0);
             card->GetCardType();
             // The first request is still waiting for its result call, so the card refuses this
             // one.
             card->GetCardType();
         },
         "ovMemoryCardPS2::GetCardType\\(\\) -- Error calling sceMcGetInfo\\(\\)"},
        {[] { ovMemoryCardManager::GetInstance()->GetMemoryCard(0, 0)->Seek(0, 0); },
         "ovMemoryCardPS2::Seek\\(\\) -- Not implemented yet"},
        {[] {
             ovMemoryCardManager::GetInstance()->GetMemoryCard(0, 0)->CopyFileFromDisk("/memorycard/", "missing", "/");
         },
         "ovMemoryCardPS2::CopyFileFromDisk\\(\\) -- Error opening source file"},
        {[] { ovMemoryCardManager::GetInstance()->GetMemoryCard(0, 0)->CopyFileToDisk("/", "f", "/"); },
         "ovMemoryCardPS2::CopyFileToDisk\\(\\) -- Error opening destination file"},
    };
    for (const auto& c : cases)
    {
        // The statement runs in a child process, so a row that shuts the manager down leaves it
        // running for the next row. Fatal errors are sent to stderr there because that is the text
        // EXPECT_DEATH matches.
        EXPECT_DEATH(
            {
                host::SetDebugHook(nullptr, nullptr);
                hrTest::FatalToStderr();
                c.call();
            },
            c.message);
    }
}
