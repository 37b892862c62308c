#pragma once
// GS memory as a tree of named byte ranges: partitions divide their range among child objects
// (frame and depth buffers, render surfaces, texture regions, sub-partitions). An object places
// itself in its parent under an allocation context, and the parent's layout handler hears of every
// allocation and resize.

#include "render/device/SP_SharedResource.h"
#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class spVideoMemoryObject;
class spVideoMemoryPartition;

// Bytes of GS memory, end exclusive.
struct spVideoMemoryRange
{
    int32_t m_start = 0;
    int32_t m_end = 0;

    bool IsEmpty() const { return m_start == m_end; }
    int32_t Size() const { return m_end - m_start; }
};

class spVideoObjectAllocationContext
{
public:
    // Placement relative to the anchor.
    enum Mode : int32_t
    {
        c_atStart = 0,
        c_atEnd = 1,
        c_below = 2,
        c_above = 3,
    };
    // Bit 0 or bit 1 asks for page alignment; the other bits do not affect the placement.
    static constexpr int32_t c_pageAlignFlags = 3;
    static constexpr int32_t c_pageBytes = 8192;
    static constexpr int32_t c_blockBytes = 256;

    spVideoMemoryObject* m_anchor = nullptr; // null: the last placed object, else the partition
    int32_t m_mode = c_atStart;
    int32_t m_flags = 0;
};

class spVideoMemoryLayoutHandler
{
public:
    virtual ~spVideoMemoryLayoutHandler() = default;
    virtual void HandleAllocation(spVideoMemoryObject* object);
    virtual void HandleResize(spVideoMemoryObject* object);
};

class spVideoMemoryObject : public spHeapObject
{
public:
    // Named "<untitled>" and appended to the parent's children; "root" without a parent.
    explicit spVideoMemoryObject(spVideoMemoryPartition* parent);
    // Leaves the parent's children.
    ~spVideoMemoryObject() override;

    spVideoMemoryObject(const spVideoMemoryObject&) = delete;
    spVideoMemoryObject& operator=(const spVideoMemoryObject&) = delete;

    virtual const char* GetTypeName() const { return "Object"; }
    // Writes the object's line (FormatTraceLine) to the trace output.
    virtual void Trace() const;
    virtual void Validate() {}
    // Stores the range, then HandleResize.
    virtual void SetMemoryRange(const spVideoMemoryRange& range);
    virtual void ShrinkToFit() {}
    // Tells the parent's layout handler, if any.
    virtual void HandleResize();
    // Places the object in its parent and tells the parent's layout handler.
    virtual void Allocate(int32_t size, const spVideoObjectAllocationContext& context);

    void SetName(const char* name) { m_name = name; }
    const kswString& GetName() const { return m_name; }
    const spVideoMemoryRange& GetMemoryRange() const { return m_range; }
    spVideoMemoryPartition* GetParent() const { return m_parent; }
    int32_t GetDepth() const { return m_depth; }
    void SetNotAnAnchor(bool notAnAnchor) { m_notAnAnchor = notAnAnchor; }
    bool IsNotAnAnchor() const { return m_notAnAnchor; }

    // Indentation, type, name, size in KiB and range, ending in a new line.
    kswString FormatTraceLine() const;

protected:
    uint8_t m_notAnAnchor = 0;
    spVideoMemoryPartition* m_parent = nullptr;
    int32_t m_depth = 0;
    kswString m_name;
    spVideoMemoryRange m_range;
};

class spVideoMemoryPartition : public spVideoMemoryObject
{
public:
    // Takes the parent's whole range, or 0 to 4 MB for the root.
    explicit spVideoMemoryPartition(spVideoMemoryPartition* parent);
    // Deletes every remaining child first.
    ~spVideoMemoryPartition() override;

    const char* GetTypeName() const override { return "Partition"; }
    // The partition's line, then its children's in order of their start.
    void Trace() const override;
    void ShrinkToFit() override;

    // The range an object of size bytes takes under the context. A range that does not lie inside
    // the partition is traced and is a fatal error.
    spVideoMemoryRange AllocateRange(int32_t size, const spVideoObjectAllocationContext& context);
    // From the lowest child start to the highest child end; the empty range at the partition's
    // start without children.
    spVideoMemoryRange GetMemoryRangeUsed() const;
    void SetLayoutHandler(spVideoMemoryLayoutHandler* handler) { m_layoutHandler = handler; }
    spVideoMemoryLayoutHandler* GetLayoutHandler() const { return m_layoutHandler; }
    const std::vector<spVideoMemoryObject*>& GetChildren() const { return m_children; }

private:
    friend class spVideoMemoryObject;

    std::vector<spVideoMemoryObject*> m_children; // in creation order
    spVideoMemoryLayoutHandler* m_layoutHandler = nullptr;
};

constexpr int32_t c_videoMemoryBytes = 0x400000;

// Start less than start.
bool VideoObjectPreceedsInMemory(const spVideoMemoryObject* a, const spVideoMemoryObject* b);
