#pragma once
// Services for the meshes of the game's scene files: changing the vertex format of a mesh surface,
// keeping what both formats hold, and the two legacy mesh classes that older scene files name
// ("TolvinMesh" and "MultipleMaterialsMesh"), both read as plain mesh surfaces.

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <cstdint>

// Gives the mesh a new vertex set of its vertex count in the format, copying position, normal,
// intensity, colour, texture coordinates (the stages both sets have) and weights where both formats
// hold them; attributes only the new format has keep the new set's starting values. Returns the bits
// that changed (old format ^ new format): 0, with the mesh untouched, when it already has the format or
// the device gives no set. A mesh without a vertex set is fatal.
uint32_t ovSetVertexFormat(spMeshSurface& mesh, uint32_t format);

// A mesh surface under the class name "TolvinMesh".
class ovTolvinMeshDummy : public spMeshSurface
{
    SP_DECLARE_TYPE(ovTolvinMeshDummy)

public:
    ~ovTolvinMeshDummy() override;
};

// A mesh surface under the class name "MultipleMaterialsMesh", whose data starts with per-element
// material colours that are read and dropped.
class ovTolvinMultipleMaterialMeshDummy : public spMeshSurface
{
    SP_DECLARE_TYPE(ovTolvinMultipleMaterialMeshDummy)

public:
    ~ovTolvinMultipleMaterialMeshDummy() override;
    // The two counts and the colour blocks (written as two zero counts), then the mesh. Negative
    // counts, or fewer blocks or colours than the counts give, are damage: fatal, or a bad stream and
    // no mesh while damage is not fatal.
    void SerialiseData(hrSerialiser& s) override;
};

class ovTolvinMeshDummyMaker
{
public:
    static spSceneNode* CreateInstance();
    static const spSceneNodeClassRegistration s_registration;
};

class ovTolvinMultipleMaterialMeshDummyMaker
{
public:
    static spSceneNode* CreateInstance();
    static const spSceneNodeClassRegistration s_registration;
};

// The registration records above are queued before the program starts, but only when this file's code
// is in the program: calling this keeps it there. While the factory runs the classes are registered at
// once as well.
void ovRegisterLegacyMeshClasses();
