/*
 * Checks that ovMaterialParameters takes its identifier from the gathered record, that gathering
 * again from a record without one clears the earlier value, and that the registered type is kept
 * by reference.
 */
#include "game/materials/OV_MaterialParameters.h"

#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"

#include <gtest/gtest.h>

TEST(ovMaterialParametersTest, TheIdentifierComesFromTheRecordOrIsEmpty)
{
    const ovMaterialRegisteredType type{"SurfaceGlow", nullptr, nullptr, 0x1};
    ovMaterialParameters parameters(type);
    dkObject named;
    ASSERT_TRUE(utWrite(named, "MaterialIdentifier", kswString("Glow01")));
    parameters.Gather(named);
    EXPECT_EQ(parameters.MaterialIdentifier(), "Glow01");
    EXPECT_EQ(&parameters.GetRegisteredType(), &type);
    dkObject plain;
    parameters.Gather(plain);
    EXPECT_EQ(parameters.MaterialIdentifier(), "");
}
