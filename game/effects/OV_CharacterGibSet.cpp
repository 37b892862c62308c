/*
 * Maps a creature kind to its pool of gib sets, starts a free set on a body and runs its pieces
 * until the last one stops. Occur begins the set and its pieces with the same arguments; from then
 * on Update steps the pieces, and End puts them to rest before the set goes back to its pool. The
 * kind constructors fill a fixed-size array that owns its pieces, and the capacity they pass to
 * the base constructor bounds what may be added.
 */
#include "game/effects/OV_CharacterGibSet.h"

#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "render/scene/SP_MeshSurface.h"

#include <cstring>
#include <vector>

namespace
{

// The archive's finders are templates on the set's class, so a kind known only at run time has to
// be mapped to a class here. A new kind needs its own case line, or both lookups return null for
// it.
ovCharacterGibSet* FindGibSet(int32_t kind, bool free)
{
    switch (kind)
    {
#define OV_GIB_SET_CASE(number, Class)                                                                       \
    case number:                                                                                             \
        return free ? static_cast<ovCharacterGibSet*>(ovScheduledObjectArchive_FindFreeObject<Class>())       \
                    : static_cast<ovCharacterGibSet*>(ovScheduledObjectArchive_FindFirstObject<Class>());
        OV_GIB_SET_CASE(0, ovRiduriGibSet)
        OV_GIB_SET_CASE(1, ovVivizoreGibSet)
        OV_GIB_SET_CASE(2, ovRuvazuvaGibSet)
        OV_GIB_SET_CASE(3, ovDezuzuzGibSet)
        OV_GIB_SET_CASE(4, ovDezuzuzDeathGibSet)
        OV_GIB_SET_CASE(5, ovZuduredGibSet)
        OV_GIB_SET_CASE(6, ovSharkGuyGibSet)
        OV_GIB_SET_CASE(7, ovMechGibSet)
        OV_GIB_SET_CASE(8, ovHoverDroidGibSet)
#undef OV_GIB_SET_CASE
    default:
        return nullptr;
    }
}

} // namespace

ovCharacterGibSet* ovFindFreeGibSet(int32_t kind)
{
    return FindGibSet(kind, true);
}

ovCharacterGibSet* ovFindFirstGibSet(int32_t kind)
{
    return FindGibSet(kind, false);
}

// The comparison takes whole names and is case-sensitive: "Head_geo" is refused, while a name such
// as "Head_geo1" would become a piece.
bool ovMeshSurfaceSelection_MeshGibSet::operator()(const spMeshSurface& surface) const
{
    static const char* const c_refused[] = {"Zuviz_geo", "RFoot_geo",      "LFoot_geo",      "LEye_geo", "REye_geo",
                                            "Cigar_geo", "UpperTeeth_geo", "LowerTeeth_geo", "Head_geo", "Neck_geo"};
    const char* name = surface.GetName();
    for (const char* refused : c_refused)
        if (std::strcmp(name, refused) == 0)
            return false;
    return true;
}

// The trailing parentheses set all slots to null. The size comes from the parameter, not from
// m_capacity, because m_gibs is declared first and is therefore initialised before it.
ovCharacterGibSet::ovCharacterGibSet(int32_t capacity) : m_gibs(new ovCharacterGib*[capacity]()), m_capacity(capacity)
{
}

ovCharacterGibSet::~ovCharacterGibSet()
{
    for (int32_t i = 0; i < m_gibCount; ++i)
        delete m_gibs[i];
    delete[] m_gibs;
}

ovCharacterGibSet* ovCharacterGibSet::Occur(int32_t kind, ovCharacterGibOccurance occurance, spSceneNode* node,
                                            const mlVector3D& position, float force, const mlVector3D& velocity,
                                            const mlVector3D& point)
{
    ovCharacterGibSet* set = ovFindFreeGibSet(kind);
    if (set == nullptr)
        return nullptr;
    set->ovScheduledObject::Begin();
    // The pieces get identical arguments; what sets them apart is the body part that each one
    // looks up by name.
    for (int32_t i = 0; i < set->m_gibCount; ++i)
        set->m_gibs[i]->Begin(occurance, node, position, force, velocity, point);
    return set;
}

int32_t ovCharacterGibSet::GibCount(int32_t kind)
{
    // Any set of the kind would do, busy or not, since the same constructor fills them all.
    const ovCharacterGibSet* set = ovFindFirstGibSet(kind);
    return set != nullptr ? set->m_gibCount : 0;
}

const char* ovCharacterGibSet::GibName(int32_t kind, int32_t index)
{
    const ovCharacterGibSet* set = ovFindFirstGibSet(kind);
    if (set == nullptr || index < 0 || index >= set->m_gibCount)
        return "";
    return set->m_gibs[index]->GetPieceName();
}

void ovCharacterGibSet::Update()
{
    bool active = false;
    for (int32_t i = 0; i < m_gibCount; ++i)
    {
        // The step comes before the question, so a piece that stops in this very step no longer
        // keeps the set alive. A set without pieces ends at its first Update.
        m_gibs[i]->Update();
        active = active || m_gibs[i]->IsActive();
    }
    if (!active)
        End();
}

void ovCharacterGibSet::Cull()
{
    for (int32_t i = 0; i < m_gibCount; ++i)
        m_gibs[i]->Cull();
}

void ovCharacterGibSet::End()
{
    // The pieces stop first, so that a set handed out again holds none still running.
    for (int32_t i = 0; i < m_gibCount; ++i)
        m_gibs[i]->Stop();
    ovScheduledObject::End();
}

void ovCharacterGibSet::AddGib(const char* modelName, ovSoundList::soundIDlist sound,
                               ovCharacterGibCollisionType collision)
{
    if (m_gibCount < m_capacity)
        Append(new ovCharacterGib(modelName, collision, sound));
}

void ovCharacterGibSet::AddGib(spSceneNode* node, ovSoundList::soundIDlist sound, ovCharacterGibCollisionType collision)
{
    // Ownership passes with the call, so the node is deleted when no piece takes it, and the
    // caller must not use it afterwards.
    if (m_gibCount < m_capacity)
        Append(new ovCharacterGib(node, collision, sound));
    else
        delete node;
}

void ovCharacterGibSet::AddFullActorGibs(const char* prototype, ovSoundList::soundIDlist sound,
                                         ovCharacterGibCollisionType collision, const ovMeshSurfaceSelection* selection)
{
    bkAnimationPrototype* tree = bkAnimationManager::FindPrototype(prototype);
    if (tree == nullptr)
        return;
    std::vector<spMeshSurface*> surfaces;
    ovFindNodesOfType<spMeshSurface>(*tree, surfaces);
    for (spMeshSurface* surface : surfaces)
    {
        // Tested before Clone, so a full set copies no further surfaces; the remaining ones are
        // silently left out.
        if (m_gibCount >= m_capacity)
            return;
        if (selection == nullptr || (*selection)(*surface))
            AddGib(surface->Clone(), sound, collision);
    }
}

ovRiduriGibSet::ovRiduriGibSet() : ovCharacterGibSet(1)
{
    AddGib("RiduriBlaster", ovSoundList::Gib_Metal, 0);
}

ovVivizoreGibSet::ovVivizoreGibSet() : ovCharacterGibSet(5)
{
    // The left hind thigh twice: there is no right one.
    for (const char* thigh : {"VivizoreLFThigh", "VivizoreLHThigh", "VivizoreRFThigh", "VivizoreLHThigh"})
        AddGib(thigh, ovSoundList::Vivizore_Gibs, 1);
    AddGib("VivizoreBody", ovSoundList::Gib_Aluminium, 1);
}

ovRuvazuvaGibSet::ovRuvazuvaGibSet() : ovCharacterGibSet(3)
{
    AddGib("RuvazuvaBackPack", ovSoundList::Gib_Plastic, 0);
    AddGib("RuvazuvaLForeArm", ovSoundList::Gib_Flat, 0);
    AddGib("RuvazuvaRForeArm", ovSoundList::Gib_Flat, 0);
}

ovDezuzuzGibSet::ovDezuzuzGibSet() : ovCharacterGibSet(2)
{
    // Append is used because AddGib would build a plain ovCharacterGib. It checks no capacity, so
    // the number passed to the base constructor must cover these calls.
    Append(new ovDezuzuzGib("DezuzuzHat", 0, ovSoundList::Gib_Plastic));
    Append(new ovDezuzuzGib("DezuzuzShades", 0, ovSoundList::Gib_Plastic));
}

// Two appended pieces and two added ones fill the capacity of 4. A fifth AddGib would be ignored,
// but a fifth Append would write past the array.
ovDezuzuzDeathGibSet::ovDezuzuzDeathGibSet() : ovCharacterGibSet(4)
{
    Append(new ovDezuzuzGib("DezuzuzHat", 0, ovSoundList::Gib_Plastic));
    Append(new ovDezuzuzGib("DezuzuzShades", 0, ovSoundList::Gib_Plastic));
    AddGib("DezuzuzLTommy", ovSoundList::Gib_Metal, 0);
    AddGib("DezuzuzRTommy", ovSoundList::Gib_Metal, 0);
}

ovZuduredGibSet::ovZuduredGibSet() : ovCharacterGibSet(1)
{
    AddGib("ZuduredWeapon", ovSoundList::Gib_Metal, 0);
}

ovSharkGuyGibSet::ovSharkGuyGibSet() : ovCharacterGibSet(1)
{
    AddGib("SharkGuyWeapon", ovSoundList::Gib_Metal, 0);
}

// 100 is a ceiling, not a count: the pieces depend on the prototype's surfaces. If the prototype
// cannot be found at construction, the set stays empty.
ovMechGibSet::ovMechGibSet() : ovCharacterGibSet(100)
{
    const ovMeshSurfaceSelection_MeshGibSet selection;
    AddFullActorGibs("AnimProto_Mech", ovSoundList::Gib_Metal, 0, &selection);
}

ovHoverDroidGibSet::ovHoverDroidGibSet() : ovCharacterGibSet(25)
{
    AddFullActorGibs("AnimProto_HoverDroid", ovSoundList::Gib_Metal, 0, nullptr);
}

// Each expansion defines a function that builds one complete set, pieces included, and hands its
// ownership to the caller.
#define OV_GIB_SET_CREATION(Class)                                                                           \
    ovScheduledObject* Class::CreationMethod()                                                               \
    {                                                                                                        \
        return new Class;                                                                                    \
    }
OV_GIB_SET_CREATION(ovRiduriGibSet)
OV_GIB_SET_CREATION(ovVivizoreGibSet)
OV_GIB_SET_CREATION(ovRuvazuvaGibSet)
OV_GIB_SET_CREATION(ovDezuzuzGibSet)
OV_GIB_SET_CREATION(ovDezuzuzDeathGibSet)
OV_GIB_SET_CREATION(ovZuduredGibSet)
OV_GIB_SET_CREATION(ovSharkGuyGibSet)
OV_GIB_SET_CREATION(ovMechGibSet)
OV_GIB_SET_CREATION(ovHoverDroidGibSet)
#undef OV_GIB_SET_CREATION
