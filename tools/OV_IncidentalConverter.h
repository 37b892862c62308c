#pragma once
// Converts authored incidental scenery into a level's incidental files. The prototypes come from a
// prototype chunk in text form with its OBJ meshes (as the scene writer hangs them): every standin
// node "D_<name>" becomes the main tree of prototype <name>, "D<digit>_<name>" (1 to 8) one of its
// alternative trees, with the templates from any "IncidentalParameters" records given.

#include "tools/SP_SceneChunkWriter.h"

#include "support/KSW_String.h"

#include <string>
#include <vector>

class dkDatabase;

namespace ovIncidentalConverter
{

// The prototype set file ("IncidentalPrototypes.bin") of the chunk; false with a message when the
// chunk does not read or holds no standin.
bool ConvertPrototypes(const char* textName, const std::vector<spSceneChunkWriter::Mesh>& meshes,
                       dkDatabase* parameters, std::string& out, kswString& error);

} // namespace ovIncidentalConverter
