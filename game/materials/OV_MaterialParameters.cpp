/*
 * Reads the identifier by which ovMaterialAssignmentArchive::FindParameters finds a set.
 */
#include "game/materials/OV_MaterialParameters.h"

#include "files/UT_DataAccess.h"

void ovMaterialParameters::Gather(const dkObject& record)
{
    m_identifier = utGather(record, "MaterialIdentifier", kswEmptyString);
}
