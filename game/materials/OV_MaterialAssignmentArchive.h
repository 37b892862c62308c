#pragma once
// The synthesised materials of one level section's trees and prototypes. No material synthesis
// exists yet: the archive lives for the section's load and changes nothing.

#include "support/KSW_String.h"

class ovPrototypeSet;
class spSceneNode;

class ovMaterialAssignmentArchive
{
public:
    ovMaterialAssignmentArchive() = default;
    ovMaterialAssignmentArchive(const ovMaterialAssignmentArchive&) = delete;
    ovMaterialAssignmentArchive& operator=(const ovMaterialAssignmentArchive&) = delete;

    void InitialiseMaterialSynthesis(spSceneNode&, const kswString&) {}
    void InitialiseMaterialSynthesis(ovPrototypeSet&, const kswString&) {}
};
