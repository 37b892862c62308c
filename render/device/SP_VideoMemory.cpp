#include "render/device/SP_VideoMemory.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>
#include <cstdio>

void spVideoMemoryLayoutHandler::HandleAllocation(spVideoMemoryObject*) {}
void spVideoMemoryLayoutHandler::HandleResize(spVideoMemoryObject*) {}

bool VideoObjectPreceedsInMemory(const spVideoMemoryObject* a, const spVideoMemoryObject* b)
{
    return a->GetMemoryRange().m_start < b->GetMemoryRange().m_start;
}

spVideoMemoryObject::spVideoMemoryObject(spVideoMemoryPartition* parent)
    : m_parent(parent), m_depth(parent != nullptr ? parent->m_depth + 1 : 0),
      m_name(parent != nullptr ? "<untitled>" : "root")
{
    if (m_parent != nullptr)
        m_parent->m_children.push_back(this);
}

spVideoMemoryObject::~spVideoMemoryObject()
{
    if (m_parent == nullptr)
        return;
    auto& children = m_parent->m_children;
    auto found = std::find(children.begin(), children.end(), this);
    if (found != children.end())
        children.erase(found);
}

kswString spVideoMemoryObject::FormatTraceLine() const
{
    char kind[256];
    std::snprintf(kind, sizeof(kind), "%*s%-15s", m_depth * 2, "", GetTypeName());
    kswString title = kind;
    if (!m_name.empty())
        title += kswFormatString(" \"%s\"", m_name.c_str());
    char size[32] = "";
    if (!m_range.IsEmpty())
        std::snprintf(size, sizeof(size), "%dK", (m_range.Size() + 1023) / 1024);
    char range[64];
    std::snprintf(range, sizeof(range), "%5s %08x %08x", size, static_cast<uint32_t>(m_range.m_start),
                  static_cast<uint32_t>(m_range.m_end));
    return kswFormatString("%-42s  %s\n", title.c_str(), range);
}

void spVideoMemoryObject::Trace() const
{
    kswTraceOutput("%s", FormatTraceLine().c_str());
}

void spVideoMemoryObject::SetMemoryRange(const spVideoMemoryRange& range)
{
    m_range = range;
    HandleResize();
}

void spVideoMemoryObject::HandleResize()
{
    if (m_parent != nullptr && m_parent->GetLayoutHandler() != nullptr)
        m_parent->GetLayoutHandler()->HandleResize(this);
}

void spVideoMemoryObject::Allocate(int32_t size, const spVideoObjectAllocationContext& context)
{
    if (m_parent == nullptr)
        KSW_FATAL("Video memory object \"%s\" has no partition to allocate from\n", m_name.c_str());
    SetMemoryRange(m_parent->AllocateRange(size, context));
    if (m_parent->GetLayoutHandler() != nullptr)
        m_parent->GetLayoutHandler()->HandleAllocation(this);
}

spVideoMemoryPartition::spVideoMemoryPartition(spVideoMemoryPartition* parent) : spVideoMemoryObject(parent)
{
    SetMemoryRange(parent != nullptr ? parent->GetMemoryRange() : spVideoMemoryRange{0, c_videoMemoryBytes});
}

spVideoMemoryPartition::~spVideoMemoryPartition()
{
    while (!m_children.empty())
        delete m_children.front();
}

void spVideoMemoryPartition::Trace() const
{
    spVideoMemoryObject::Trace();
    std::vector<spVideoMemoryObject*> ordered = m_children;
    std::stable_sort(ordered.begin(), ordered.end(), VideoObjectPreceedsInMemory);
    for (const spVideoMemoryObject* child : ordered)
        child->Trace();
}

void spVideoMemoryPartition::ShrinkToFit()
{
    SetMemoryRange(GetMemoryRangeUsed());
}

spVideoMemoryRange spVideoMemoryPartition::GetMemoryRangeUsed() const
{
    if (m_children.empty())
        return {m_range.m_start, m_range.m_start};
    spVideoMemoryRange used = m_children.front()->GetMemoryRange();
    for (const spVideoMemoryObject* child : m_children)
    {
        used.m_start = std::min(used.m_start, child->GetMemoryRange().m_start);
        used.m_end = std::max(used.m_end, child->GetMemoryRange().m_end);
    }
    return used;
}

namespace
{
int32_t RoundUp(int32_t value, int32_t alignment)
{
    return static_cast<int32_t>((static_cast<int64_t>(value) + alignment - 1) / alignment * alignment);
}

int32_t RoundDown(int32_t value, int32_t alignment)
{
    int64_t quotient = value / alignment;
    if (value < 0 && value % alignment != 0)
        --quotient;
    return static_cast<int32_t>(quotient * alignment);
}
} // namespace

spVideoMemoryRange spVideoMemoryPartition::AllocateRange(int32_t size,
                                                         const spVideoObjectAllocationContext& context)
{
    spVideoMemoryObject* anchor = context.m_anchor;
    if (anchor == nullptr)
    {
        for (auto child = m_children.rbegin(); child != m_children.rend(); ++child)
        {
            if (!(*child)->GetMemoryRange().IsEmpty() && !(*child)->IsNotAnAnchor())
            {
                anchor = *child;
                break;
            }
        }
    }
    int32_t alignment = (context.m_flags & spVideoObjectAllocationContext::c_pageAlignFlags) != 0
                            ? spVideoObjectAllocationContext::c_pageBytes
                            : spVideoObjectAllocationContext::c_blockBytes;
    int64_t alignedSize = size < 0 ? -1 : RoundUp(size, alignment);

    int32_t mode = spVideoObjectAllocationContext::c_atStart;
    spVideoMemoryRange base = m_range;
    if (anchor != nullptr)
    {
        mode = context.m_mode;
        base = anchor->GetMemoryRange();
    }
    int64_t start = 0;
    int64_t end = 0;
    switch (mode)
    {
    case spVideoObjectAllocationContext::c_atStart:
        start = RoundUp(base.m_start, alignment);
        end = start + alignedSize;
        break;
    case spVideoObjectAllocationContext::c_atEnd:
        end = RoundDown(base.m_end, alignment);
        start = end - alignedSize;
        break;
    case spVideoObjectAllocationContext::c_below:
        end = RoundDown(base.m_start, alignment);
        start = end - alignedSize;
        break;
    case spVideoObjectAllocationContext::c_above:
        start = RoundUp(base.m_end, alignment);
        end = start + alignedSize;
        break;
    default:
        KSW_FATAL("Video memory placement mode %d unknown\n", static_cast<int>(mode));
    }
    // A range outside the partition would overlap whatever lies beyond it.
    if (alignedSize < 0 || start < m_range.m_start || end > m_range.m_end)
    {
        Trace();
        KSW_FATAL("Video memory range %08llx %08llx (%d bytes) does not fit in partition \"%s\" %08x %08x\n",
                  static_cast<long long>(start), static_cast<long long>(end), static_cast<int>(size),
                  m_name.c_str(), static_cast<uint32_t>(m_range.m_start),
                  static_cast<uint32_t>(m_range.m_end));
    }
    return {static_cast<int32_t>(start), static_cast<int32_t>(end)};
}
