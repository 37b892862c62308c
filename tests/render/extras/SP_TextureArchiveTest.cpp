/*
 * Exercises the texture archive as a cache keyed by name without regard to case: lookups create
 * and load textures on demand, and the tests follow who holds a texture after it is added,
 * replaced, removed or deleted. Further tests walk the entries in name order, track which archive
 * is the current instance and read the debug text that real-time mode produces. Files written
 * below host/ in a test folder feed the lookups, so a name such as tex/floor is read from
 * host/tex/floor.btf.
 */
#include "SP_TextureTestFiles.h"

#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "support/KSW_Trace.h"

#include "platform/host/EE_Memory.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

using namespace spTest;

namespace
{

class spTextureArchiveTest : public hrTest::Folder
{
protected:
    void TearDown() override
    {
        // Both settings are global and outlive a test: one test ends in real-time mode and another
        // switches g_hackLoadTextures off, which would change the tests that run after them.
        kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
        g_hackLoadTextures = true;
        hrTest::Folder::TearDown();
    }

    // A 1 x 1 publisher file with the colour.
    void WriteTexture(const std::string& name, uint32_t colour)
    {
        std::string texel;
        Append32(texel, colour);
        Write("host/" + name + ".btf", Btf(2, 0, 1, 1, texel));
    }
};

// A texture without a file that reports a fixed 100 bytes, so a total shows how many entries were
// summed.
class NamedTexture : public spTexture
{
public:
    explicit NamedTexture(const char* name) : spTexture(name, name) {}
    int GetMemorySize() const override { return 100; }
};

} // namespace

TEST_F(spTextureArchiveTest, OneTexturePerNameWhateverItsCase)
{
    spTextureArchiveSimple archive;
    WriteTexture("tex/floor", 0x11223344);
    // Clears the global byte counter so that bytesread covers only the first load. A later lookup
    // that opened the file again would raise it.
    hrByteCountReset();
    spTexture* floor = archive.GetTexture("tex/floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_TRUE(floor->IsLoaded());
    EXPECT_EQ(floor->GetName(), "tex/floor");
    EXPECT_EQ(floor->GetFileName(), "tex/floor");
    int bytesForOneLoad = bytesread;
    EXPECT_GT(bytesForOneLoad, 0);
    EXPECT_EQ(archive.GetTexture("TEX/FLOOR"), floor);
    EXPECT_EQ(archive.GetTexture("Tex/Floor"), floor);
    EXPECT_EQ(bytesread, bytesForOneLoad); // no file was opened again

    // A name without files still gets its texture, and its files are not tried again.
    spTexture* wall = archive.GetTexture("tex/wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->IsLoaded());
    EXPECT_EQ(wall->GetWidth(), 0);
    WriteTexture("tex/wall", 0x55667788);
    EXPECT_EQ(archive.GetTexture("TEX/wall"), wall);
    EXPECT_FALSE(wall->IsLoaded());
    // Five lookups in three spellings of floor and two of wall made just two entries.
    EXPECT_EQ(archive.GetTextureCount(), 2);

    // Loading all textures tries the unloaded ones again; unloading drops every image.
    archive.LoadTextures(0);
    // The file for wall was written after its first lookup failed, so this load is the first to
    // find it.
    EXPECT_TRUE(wall->IsLoaded());
    // Each image is a single four-byte texel, yet it counts as a whole block of 256 bytes.
    EXPECT_EQ(archive.GetTotalMemorySize(), 2 * 256); // one GS block each
    archive.UnloadTextures(0);
    EXPECT_FALSE(floor->IsLoaded());
    EXPECT_FALSE(wall->IsLoaded());
    EXPECT_EQ(archive.GetTotalMemorySize(), 0);
}

TEST_F(spTextureArchiveTest, EmptyNameGivesNothing)
{
    spTextureArchiveSimple archive;
    EXPECT_EQ(archive.GetTexture(""), nullptr);
    EXPECT_EQ(archive.GetTexture(nullptr), nullptr);
    EXPECT_EQ(archive.CreateTexture(""), nullptr);
    // Neither the lookups nor the create call left an entry behind for an empty or null name.
    EXPECT_EQ(archive.GetTextureCount(), 0);
}

TEST_F(spTextureArchiveTest, CreateAddRemoveAndDelete)
{
    spTextureArchiveSimple archive;
    spTexture* created = archive.CreateTexture("made");
    ASSERT_NE(created, nullptr);
    // CreateTexture only makes the texture; it is not held until AddTexture is called.
    EXPECT_EQ(archive.GetTextureCount(), 0);
    archive.AddTexture(created);
    EXPECT_EQ(archive.GetTexture("MADE"), created);

    // Removing keeps the texture alive; asking again makes a second one.
    archive.RemoveTexture(created);
    EXPECT_EQ(archive.GetTextureCount(), 0);
    spTexture* second = archive.GetTexture("made");
    // The removed texture is still alive, so the new one cannot reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(second, created);

    // Adding under a held name replaces the entry without deleting the old texture.
    archive.AddTexture(created);
    EXPECT_EQ(archive.GetTexture("made"), created);
    // Deleting the replaced texture leaves the entry that holds the other one.
    archive.DeleteTexture(second);
    EXPECT_EQ(archive.GetTexture("made"), created);
    // Removing a texture the name does not hold changes nothing.
    NamedTexture* stranger = new NamedTexture("made");
    archive.RemoveTexture(stranger);
    EXPECT_EQ(archive.GetTexture("made"), created);
    // The archive never held this one, so the test has to free it.
    delete stranger;

    archive.DeleteTexture("MADE");
    EXPECT_EQ(archive.GetTextureCount(), 0);
    archive.DeleteTexture("never held");
    // The cast picks the overload that takes a texture; a bare nullptr would fit the name overload
    // as well.
    archive.DeleteTexture(static_cast<spTexture*>(nullptr));
    archive.RemoveTexture(nullptr);
    archive.AddTexture(nullptr);
    EXPECT_EQ(archive.GetTextureCount(), 0);
}

TEST_F(spTextureArchiveTest, IterationWrapsInNameOrder)
{
    spTextureArchiveSimple archive;
    EXPECT_EQ(archive.GetNextTexture(nullptr), nullptr);
    EXPECT_EQ(archive.GetPreviousTexture(nullptr), nullptr);

    NamedTexture* b = new NamedTexture("b");
    archive.AddTexture(b);
    // A single entry is its own neighbour in both directions.
    EXPECT_EQ(archive.GetNextTexture(b), b);
    EXPECT_EQ(archive.GetPreviousTexture(b), b);

    NamedTexture* a = new NamedTexture("A");
    NamedTexture* c = new NamedTexture("c");
    // Added as b, c, A but walked as A, b, c: the order comes from the names, not from the calls.
    archive.AddTexture(c);
    archive.AddTexture(a);
    EXPECT_EQ(archive.GetNextTexture(nullptr), a);
    // A null start gives the first entry in both directions; going back from null does not give
    // the last one.
    EXPECT_EQ(archive.GetPreviousTexture(nullptr), a);
    EXPECT_EQ(archive.GetNextTexture(a), b);
    EXPECT_EQ(archive.GetNextTexture(b), c);
    EXPECT_EQ(archive.GetNextTexture(c), a);
    EXPECT_EQ(archive.GetPreviousTexture(c), b);
    EXPECT_EQ(archive.GetPreviousTexture(a), c);
    EXPECT_EQ(archive.GetTotalMemorySize(), 300);

    // A texture whose name is not held: next follows its name's place, previous is the last.
    NamedTexture* outsider = new NamedTexture("bb");
    // The name bb sorts between b and c, so next is c. Previous is c too, as the last entry, and
    // not the neighbour b.
    EXPECT_EQ(archive.GetNextTexture(outsider), c);
    EXPECT_EQ(archive.GetPreviousTexture(outsider), c);
    delete outsider;
}

TEST_F(spTextureArchiveTest, InstanceAndOptions)
{
    EXPECT_EQ(spTextureArchive::GetInstance(), nullptr);
    {
        spTextureArchiveSimple first;
        EXPECT_EQ(spTextureArchive::GetInstance(), &first);
        {
            spTextureArchiveSimple* second = new spTextureArchiveSimple;
            // The newest archive takes over as the instance.
            EXPECT_EQ(spTextureArchive::GetInstance(), second);
            delete second;
        }
        // Deleting the current instance leaves none, even though first is still alive; the role
        // does not pass back to it.
        EXPECT_EQ(spTextureArchive::GetInstance(), nullptr);

        first.SetOption(7, false);
        EXPECT_FALSE(first.GetOption(3));
        EXPECT_FALSE(g_hackLoadTextures);
        first.SetOption(0, true);
        EXPECT_TRUE(first.GetOption(0));
    }
    // An archive that goes while a later one lives leaves the later one the instance.
    spTextureArchiveSimple* older = new spTextureArchiveSimple;
    spTextureArchiveSimple newer;
    delete older;
    // Only the current instance clears the pointer when it goes, and older had already been
    // replaced by newer.
    EXPECT_EQ(spTextureArchive::GetInstance(), &newer);
}

TEST_F(spTextureArchiveTest, WarnsOutsideRealTimeOnly)
{
    spTextureArchiveSimple archive;
    hrTest::DebugCapture quiet;
    archive.GetTexture("quiet");
    // Only the missing picture is said.
    EXPECT_EQ(quiet.text, "texture: picture \"/quiet.btf\" missing or unreadable, the texture stays blank\n");

    // Up to here the captured text had to match exactly, which proves that no warning was printed.
    // From here on each call below must leave one.
    kswPerformanceManagerSetMode(kswPerformanceMode_RealTime);
    hrTest::DebugCapture capture;
    // This one lookup accounts for two of the expected lines, since a name that is not held also
    // goes through CreateTexture.
    spTexture* texture = archive.GetTexture("busy");
    archive.RemoveTexture(texture);
    archive.AddTexture(texture);
    archive.DeleteTexture("busy");
    char address[16];
    std::snprintf(address, sizeof(address), "%08x", ee::Address(texture));
    // The lines are searched for one by one, so other output between them does no harm and their
    // order is not checked. AddTexture puts the name in quotes while the calls that take a name
    // print it bare.
    for (std::string line : {std::string("spTextureArchiveSimple::GetTexture(busy) not for realtime\n"),
                             std::string("spTextureArchiveSimple::CreateTexture(busy) not for realtime\n"),
                             "spTextureArchiveSimple::RemoveTexture(spTexture * " + std::string(address) +
                                 ") not for realtime\n",
                             "spTextureArchiveSimple::AddTexture(\"busy\", spTexture * " +
                                 std::string(address) + ") not for realtime\n",
                             std::string("spTextureArchiveSimple::DeleteTexture(busy) not for realtime\n")})
        EXPECT_NE(capture.text.find(line), std::string::npos) << line << capture.text;
}
