/*
 * Creates the level's decal sets and finds or swaps them by kind. The constructor calls each
 * kind's creation function, which hands the new set to the scheduled-object archive, and Make
 * records the result twice: by slot number and with the function's address as key. That archive
 * has to exist beforehand.
 */
#include "game/materials/OV_MaterialAttachmentArchive.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/KSW_Fatal.h"

ovMaterialAttachmentArchive* ovMaterialAttachmentArchive::s_instance = nullptr;

namespace
{

// A new set of the kind, given to the scheduled-object archive as a floating object and begun.
template <typename T>
ovScheduledObject* CreateAttachment()
{
    ovScheduledObjectArchive* archive = ovScheduledObjectArchive::GetInstance();
    // Checked before the set is made, as the archive is dereferenced right after.
    if (archive == nullptr)
        KSW_FATAL("ovMaterialAttachmentArchive -- no ovScheduledObjectArchive to keep the attachments");
    T* set = new T;
    archive->AddFloatingObject(*set);
    set->Begin();
    return set;
}

} // namespace

// Each kind has its own such function because FindSet tells the kinds apart by its address.
ovScheduledObject* ovParticleEmitterBehaviour_SlimeSplatterSet::CreateMaterialAttachment()
{
    return CreateAttachment<ovParticleEmitterBehaviour_SlimeSplatterSet>();
}

ovScheduledObject* ovParticleEmitterBehaviour_LaserBurnSet::CreateMaterialAttachment()
{
    return CreateAttachment<ovParticleEmitterBehaviour_LaserBurnSet>();
}

ovScheduledObject* ovParticleEmitterBehaviour_MutantBossRayBurnSet::CreateMaterialAttachment()
{
    return CreateAttachment<ovParticleEmitterBehaviour_MutantBossRayBurnSet>();
}

ovScheduledObject* ovParticleEmitterBehaviour_PlasmaBurnSet::CreateMaterialAttachment()
{
    return CreateAttachment<ovParticleEmitterBehaviour_PlasmaBurnSet>();
}

ovScheduledObject* ovGloopFootstepAttachment::CreateMaterialAttachment()
{
    return CreateAttachment<ovGloopFootstepAttachment>();
}

ovMaterialAttachmentArchive::ovMaterialAttachmentArchive()
{
    m_sets.reserve(8);
    Make(0, &ovParticleEmitterBehaviour_SlimeSplatterSet::CreateMaterialAttachment);
    Make(1, &ovParticleEmitterBehaviour_LaserBurnSet::CreateMaterialAttachment);
    // On other sub-levels slot 2 stays null and m_sets has four entries, so a position in m_sets
    // is not a slot number: plasma is then entry 2 but slot 3.
    if (ovMetaGameTransientData::GetSubLevel() == c_mutantBossSubLevel)
        Make(2, &ovParticleEmitterBehaviour_MutantBossRayBurnSet::CreateMaterialAttachment);
    Make(3, &ovParticleEmitterBehaviour_PlasmaBurnSet::CreateMaterialAttachment);
    Make(4, &ovGloopFootstepAttachment::CreateMaterialAttachment);
    // Set last, so GetInstance does not return this archive while its sets are still being made.
    s_instance = this;
}

ovMaterialAttachmentArchive::~ovMaterialAttachmentArchive()
{
    // A newer archive may have become the instance; destroying this one must not clear it.
    if (s_instance == this)
        s_instance = nullptr;
}

void ovMaterialAttachmentArchive::Make(int slot, ovMaterialAttachmentCreationFunction creation)
{
    ovScheduledObject* object = creation();
    m_slots[slot] = object;
    m_sets.push_back(Set{object, creation});
}

ovScheduledObject* ovMaterialAttachmentArchive::FindSet(ovMaterialAttachmentCreationFunction creation) const
{
    for (const Set& set : m_sets)
        if (set.m_creation == creation)
            return set.m_object;
    return nullptr;
}

// A replacement must really be of the kind, because ovMaterialAttachmentArchive_FindSet casts it
// without a check.
bool ovMaterialAttachmentArchive::ReplaceSet(ovMaterialAttachmentCreationFunction creation,
                                             ovScheduledObject* object)
{
    for (Set& set : m_sets)
        if (set.m_creation == creation)
        {
            // The slots are found by the old pointer, so they must be updated before the entry
            // itself is overwritten.
            for (ovScheduledObject*& slot : m_slots)
                if (slot == set.m_object)
                    slot = object;
            set.m_object = object;
            return true;
        }
    return false;
}
