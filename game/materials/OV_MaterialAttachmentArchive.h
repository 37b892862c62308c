#pragma once
// The level's material attachments: one decal set per kind of mark (slime splats, laser burns, the
// mutant boss's ray burns on sub-level 13 only, plasma burns, gloopy footprints), made when the level
// starts and found by kind. The scheduled-object archive owns and runs the sets; this archive only
// points to them.

#include <cstdint>
#include <vector>

class ovScheduledObject;

// A kind's CreateMaterialAttachment: makes one set of the kind; its identity is the kind's key.
using ovMaterialAttachmentCreationFunction = ovScheduledObject* (*)();

class ovMaterialAttachmentArchive
{
public:
    static constexpr int c_slotCount = 5;
    // The sub-level whose level has the mutant boss's ray burn set.
    static constexpr int32_t c_mutantBossSubLevel = 13;

    // Makes each kind's set in slot order (the ray burn set only on sub-level 13) and becomes the
    // instance. The scheduled-object archive must exist: without it this is fatal.
    ovMaterialAttachmentArchive();
    // Clears the instance; the sets stay with the scheduled-object archive.
    ~ovMaterialAttachmentArchive();

    ovMaterialAttachmentArchive(const ovMaterialAttachmentArchive&) = delete;
    ovMaterialAttachmentArchive& operator=(const ovMaterialAttachmentArchive&) = delete;

    static ovMaterialAttachmentArchive* GetInstance() { return s_instance; }

    // The set recorded with that creation function, or null.
    ovScheduledObject* FindSet(ovMaterialAttachmentCreationFunction creation) const;
    // Points the kind's entry at another object (a stand-in of a tool or test, not owned); the
    // scheduled-object archive keeps the set it replaces. False when the kind has no set.
    bool ReplaceSet(ovMaterialAttachmentCreationFunction creation, ovScheduledObject* object);
    int GetSetCount() const { return static_cast<int>(m_sets.size()); }
    // The set of a slot (0 splatter, 1 laser, 2 ray, 3 plasma, 4 gloop footprints), or null.
    ovScheduledObject* GetSlot(int slot) const
    {
        return slot >= 0 && slot < c_slotCount ? m_slots[slot] : nullptr;
    }

private:
    struct Set
    {
        ovScheduledObject* m_object;
        ovMaterialAttachmentCreationFunction m_creation;
    };

    void Make(int slot, ovMaterialAttachmentCreationFunction creation);

    std::vector<Set> m_sets;
    ovScheduledObject* m_slots[c_slotCount] = {};

    static ovMaterialAttachmentArchive* s_instance;
};

// The level's set of kind T, or null when the level has none (or no archive exists).
template <typename T>
T* ovMaterialAttachmentArchive_FindSet()
{
    const ovMaterialAttachmentArchive* archive = ovMaterialAttachmentArchive::GetInstance();
    return archive != nullptr ? static_cast<T*>(archive->FindSet(&T::CreateMaterialAttachment)) : nullptr;
}
