// "MultipleMaterialsMesh" data, before that of a mesh surface:
//
//   "materialsPerElementCount" int | "elementCount" int |
//   when materialsPerElementCount is not 0, for each element i: "ElementMaterials<i>" block of
//   materialsPerElementCount colours, each "( r g b a )" (binary: four floats)

#include "game/particles/OV_MeshSupport.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_VertexSet.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"
#include "support/SP_Color.h"

#include <algorithm>
#include <cstdio>

namespace
{

// Attribute bits of a vertex format as the copy sees them.
constexpr uint32_t c_position = 0x1;
constexpr uint32_t c_normal = 0x4;
// Two bits count as colour; the copy in ovSetVertexFormat runs when the two formats have at least
// one of them in common.
constexpr uint32_t c_colour = 0x8 | 0x10;
constexpr uint32_t c_weights = 0x20;
constexpr uint32_t c_textureCoords = 0x40;
constexpr uint32_t c_intensity = 0x4000;

// Copies one attribute for every vertex, with the matching lock method of spVertexSet passed as a
// member pointer. The lock range is inclusive, ending at count - 1, so count must be at least 1.
// The copy function gets references into the locked data, which lets it handle several values
// lying side by side for one vertex.
template <typename T, typename Copy>
void CopyAttribute(spVertexSet& from, spVertexSet& to, int count,
                   void (spVertexSet::*lock)(spVertexSet::AccessMode, int, int, spVertexIterator<T>&), Copy copy)
{
    spVertexIterator<T> source;
    spVertexIterator<T> target;
    (from.*lock)(spVertexSet::Read, 0, count - 1, source);
    (to.*lock)(spVertexSet::Write, 0, count - 1, target);
    // When either lock gives no valid iterator the attribute is skipped, but both sets are still
    // unlocked below.
    if (source.IsValid() && target.IsValid())
        for (int i = 0; i < count; ++i)
            copy(source[i], target[i]);
    to.Unlock();
    from.Unlock();
}

// Reports damaged data, with a and b filling the message's two numbers. While damage is not fatal
// it only marks the stream bad and comes back, so the caller has to return by itself.
void Damaged(hrSerialiser& s, const char* message, int a, int b)
{
    if (kswDamageIsFatal())
        KSW_FATAL(message, a, b);
    s.SetGood(false);
}

} // namespace

uint32_t ovSetVertexFormat(spMeshSurface& mesh, uint32_t format)
{
    spVertexSet* old = mesh.GetVertexSet();
    if (old == nullptr)
        KSW_FATAL("ovSetVertexFormat() -- Vertex set has been deleted");
    const uint32_t oldFormat = old->GetAttributes();
    if (oldFormat == format)
        return 0;
    const int count = old->GetVertexCount();
    // The new set comes from the device that made the old one; a set without a device ends in the
    // same 0 as a failed creation.
    spRenderDeviceBase* device = old->GetRenderDevice();
    spVertexSet* set = device != nullptr ? device->CreateVertexSet(count, format) : nullptr;
    if (set == nullptr)
        return 0;

    // Only attributes in both formats have a source and a target. Going from 0x5 to 0x41 leaves
    // 0x1 shared, so positions alone are copied.
    const uint32_t shared = oldFormat & format;
    if (count > 0)
    {
        auto vector = [](const mlVector3D& a, mlVector3D& b) { b.Set(a.x, a.y, a.z); };
        if ((shared & c_position) != 0)
            CopyAttribute<mlVector3D>(*old, *set, count, &spVertexSet::LockPosition, vector);
        if ((shared & c_normal) != 0)
            CopyAttribute<mlVector3D>(*old, *set, count, &spVertexSet::LockNormal, vector);
        if ((shared & c_intensity) != 0)
            CopyAttribute<float>(*old, *set, count, &spVertexSet::LockIntensity,
                                 [](const float& a, float& b) { b = a; });
        if ((shared & c_colour) != 0)
            CopyAttribute<spColor>(*old, *set, count, &spVertexSet::LockColor,
                                   [](const spColor& a, spColor& b) { b = a; });
        if ((shared & c_textureCoords) != 0)
        {
            // The stages of one vertex lie side by side.
            const int stages = std::min({old->GetTextureStageCount(), set->GetTextureStageCount(), 8});
            // The iterator steps by vertex and refers to its first stage, so the lambda copies the
            // whole run from there. With three stages in the old set and one in the new, one is
            // copied; more would run into the next vertex's data.
            CopyAttribute<mlVector2D>(*old, *set, count, &spVertexSet::LockTextureCoords,
                                      [stages](const mlVector2D& a, mlVector2D& b)
                                      { std::copy(&a, &a + stages, &b); });
        }
        if ((shared & c_weights) != 0)
        {
            // A negative count would give std::copy an end before its start, so the lower bound is
            // 0.
            const int weights = std::clamp(old->GetWeightCount(), 0, 8);
            CopyAttribute<float>(*old, *set, count, &spVertexSet::LockWeights,
                                 [weights](const float& a, float& b) { std::copy(&a, &a + weights, &b); });
        }
    }
    // The creation's reference stays beside the mesh's, as for a set read from a file.
    mesh.SetVertexSet(set);
    // For 0x5 to 0x41 this is 0x44: the normal was lost and texture coordinates were gained.
    return oldFormat ^ format;
}

ovTolvinMeshDummy::~ovTolvinMeshDummy() = default;

ovTolvinMultipleMaterialMeshDummy::~ovTolvinMultipleMaterialMeshDummy() = default;

// One path serves reading and writing. The counts are locals starting at 0, so writing puts out
// two zeros, enters no block loop and goes straight on to the mesh.
void ovTolvinMultipleMaterialMeshDummy::SerialiseData(hrSerialiser& s)
{
    const bool reading = s.Input();
    int materialsPerElement = 0;
    int elements = 0;
    spSerialise(s, materialsPerElement, "materialsPerElementCount");
    spSerialise(s, elements, "elementCount");
    // The stream is already marked bad here, so there is nothing further to report.
    if (reading && !s.Good())
        return;
    if (materialsPerElement < 0 || elements < 0)
    {
        Damaged(s, "ovTolvinMultipleMaterialMeshDummy::SerialiseData() -- bad material counts (%d, %d)\n",
                materialsPerElement, elements);
        return;
    }
    // With no materials per element the file has no blocks at all, whatever the element count
    // says.
    if (materialsPerElement != 0)
        for (int i = 0; i < elements; ++i)
        {
            // The prefix is 16 characters and the largest int has 10 digits, so with the
            // terminator a name takes at most 27 of the 32.
            char name[32];
            std::snprintf(name, sizeof(name), "ElementMaterials%d", i);
            // A count past the blocks present stops at the first one missing.
            if (reading && s.PeekBlockType() != name)
            {
                Damaged(s, "ovTolvinMultipleMaterialMeshDummy::SerialiseData() -- %d of %d material blocks\n", i,
                        elements);
                return;
            }
            s.BeginBlock(name);
            for (int c = 0; c < materialsPerElement && s.Good(); ++c)
            {
                // A short block is caught before reading past its end: with four colours expected
                // and three present, c = 3 finds the block ended.
                if (reading && s.BlockEnded())
                {
                    s.SetGood(false);
                    break;
                }
                // Reading serves only to move the stream past the colour; the value is dropped at
                // the end of each pass.
                spColor colour = spColorWhite;
                spSerialise(s, colour, nullptr);
            }
            // Catches both a block that ended early and a colour that failed to read.
            if (reading && !s.Good())
            {
                Damaged(s, "ovTolvinMultipleMaterialMeshDummy::SerialiseData() -- block %d holds fewer than %d "
                           "colours\n",
                        i, materialsPerElement);
                return;
            }
            s.EndBlock(hrSerialiser::c_defaultComment);
        }
    // The mesh's own data follows the last block, so this has to come after all of them are
    // consumed.
    spMeshSurface::SerialiseData(s);
}

spSceneNode* ovTolvinMeshDummyMaker::CreateInstance()
{
    return new ovTolvinMeshDummy;
}

spSceneNode* ovTolvinMultipleMaterialMeshDummyMaker::CreateInstance()
{
    return new ovTolvinMultipleMaterialMeshDummy;
}

// The string is the name scene files use, not the C++ class name, so it has to stay as it is even
// if the class is renamed.
const spSceneNodeClassRegistration ovTolvinMeshDummyMaker::s_registration(
    "TolvinMesh", ovTolvinMeshDummy::GetStaticTypeInformation(), &ovTolvinMeshDummyMaker::CreateInstance);

const spSceneNodeClassRegistration ovTolvinMultipleMaterialMeshDummyMaker::s_registration(
    "MultipleMaterialsMesh", ovTolvinMultipleMaterialMeshDummy::GetStaticTypeInformation(),
    &ovTolvinMultipleMaterialMeshDummyMaker::CreateInstance);

void ovRegisterLegacyMeshClasses()
{
    if (!spSceneNodeFactory::IsRunning())
        return;
    // Name, type and creator repeat those of the static record, and the two have to be kept in
    // step.
    spSceneNodeFactory::RegisterClass("TolvinMesh", ovTolvinMeshDummy::GetStaticTypeInformation(),
                                      &ovTolvinMeshDummyMaker::CreateInstance);
    spSceneNodeFactory::RegisterClass("MultipleMaterialsMesh",
                                      ovTolvinMultipleMaterialMeshDummy::GetStaticTypeInformation(),
                                      &ovTolvinMultipleMaterialMeshDummyMaker::CreateInstance);
}
