/*
 * Checks that spSerialise writes the four components of a packed quaternion in memory order and
 * reads the same values back, in binary as 16-bit integers and in text as one line of four
 * numbers.
 */
#include "animation/BK_PackedQuaternionSerialise.h"

#include "tests/files/HR_SerialiserFixture.h"

#include "animation/BK_PackedQuaternion.h"

namespace
{

class bkPackedQuaternionSerialiseTest : public hrTest::SerialiserFolder
{
};

TEST_F(bkPackedQuaternionSerialiseTest, FourComponentsInMemoryOrderOnOneTextLine)
{
    bkPackedQuaternion q(30000, -1, 2, -32700);
    std::string bytes = WriteBinary([&](hrSerialiser& s) { spSerialise(s, q); });
    // The low byte comes first: 30000 is 0x7530, stored as 30 75, and -32700 is 0x8044, stored as
    // 44 80.
    EXPECT_EQ(bytes, "KELP" + hrTest::Raw({0x30, 0x75, 0xFF, 0xFF, 0x02, 0x00, 0x44, 0x80}));

    bkPackedQuaternion read(0, 0, 0, 0);
    EXPECT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { spSerialise(s, read); }));
    EXPECT_TRUE(read == q);

    bkPackedQuaternion first(0, 0, 0, 0);
    bkPackedQuaternion second(0, 0, 0, 0);
    // Two quaternions in a row show that each read uses up just its own line.
    EXPECT_TRUE(ReadText("~Q\n{\n\t30000 -1 2 -32700\n\t1 2 3 4\n}\n",
                         [&](hrSerialiser& s)
                         {
                             s.BeginBlock("Q");
                             spSerialise(s, first);
                             spSerialise(s, second);
                             s.EndBlock();
                         }));
    EXPECT_TRUE(first == q);
    EXPECT_TRUE(second == bkPackedQuaternion(1, 2, 3, 4));
}

} // namespace
