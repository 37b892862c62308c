/*
 * Owns an array of source pointers for a scene node and passes transforming, writing and cloning
 * on to each source. The node is registered with the animation manager for as long as it exists. A
 * slot may be null after a read that met an unknown kind or stopped early, so loops that call a
 * source test for null first. Reading and cloning both empty the set through DeleteSources before
 * they fill a new zeroed array.
 */
#include "animation/BK_AnimationSourceSet.h"

#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSource.h"

#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneOptimiser.h"

namespace
{

// Baking a transform would move the sources' data; their own TransformCoordinates does that.
constexpr uint32_t c_bakeOptions = 0x4 | 0x400000 | 0x800000;

} // namespace

bkAnimationSourceSet::bkAnimationSourceSet()
{
    SetAttribute(spSceneNodeAttribute_KeepName, true);
    bkAnimationManager::AddSourceSet(this);
}

bkAnimationSourceSet::~bkAnimationSourceSet()
{
    bkAnimationManager::RemoveSourceSet(this);
    DeleteSources();
}

void bkAnimationSourceSet::DeleteSources()
{
    // Deleting a null slot does nothing, so no test is needed. Pointer and count are reset
    // afterwards because the set may be filled again or destroyed next.
    for (int i = 0; i < m_sourceCount; ++i)
        delete m_sources[i];
    delete[] m_sources;
    m_sources = nullptr;
    m_sourceCount = 0;
}

void bkAnimationSourceSet::AddAnimationSource(bkAnimationSource* source)
{
    // The array has no spare room, so each append copies every pointer. A null source still takes
    // a slot and is counted.
    bkAnimationSource** sources = new bkAnimationSource*[m_sourceCount + 1];
    for (int i = 0; i < m_sourceCount; ++i)
        sources[i] = m_sources[i];
    sources[m_sourceCount] = source;
    delete[] m_sources;
    m_sources = sources;
    ++m_sourceCount;
}

bkAnimationSource* bkAnimationSourceSet::GetAnimationSource(int index) const
{
    if (index < 0 || index >= m_sourceCount)
        return nullptr;
    return m_sources[index];
}

void bkAnimationSourceSet::TransformCoordinates(const mlTransform& transform)
{
    for (int i = 0; i < m_sourceCount; ++i)
    {
        if (m_sources[i] != nullptr)
            m_sources[i]->TransformCoordinates(transform);
    }
}

void bkAnimationSourceSet::Optimise(spSceneOptimiserInfo& info)
{
    spSceneOptimiserInfo copy = info;
    // Only the copy loses its bits, so the caller's options stay as they were. With 0x4 clear, the
    // other two bits reach the node unchanged.
    if ((copy.m_options & 0x4) != 0)
        copy.m_options &= ~c_bakeOptions;
    spSceneNode::Optimise(copy);
    info.m_description = copy.m_description;
}

void bkAnimationSourceSet::SerialiseData(hrSerialiser& s)
{
    bool reading = s.Input();
    if (reading)
        DeleteSources();

    int version = c_codeVersion;
    s.TextFormatting("Version\t");
    s.Serialise(version);
    s.TextNewLine();
    if (version != c_codeVersion)
    {
        bkAnimationManager::FileLoadError(
            kswFormatString("Version mismatch in bkAnimationSourceSet %s (data == %i, code == %i)", GetName(),
                            version, c_codeVersion));
        s.SeekBlockEnd();
        return;
    }

    // Empty slots (kinds that could not be read) are not written.
    int count = 0;
    // Must match the number of blocks written below. Slots {A, null, B} store 2, and after reading
    // back B is at index 1 instead of 2.
    for (int i = 0; i < m_sourceCount; ++i)
        count += m_sources[i] != nullptr ? 1 : 0;
    s.TextFormatting("sourceCount\t");
    s.Serialise(count);
    s.TextNewLine();
    if (reading)
    {
        if (!s.Good())
            return;
        if (count < 0 || count > c_maxSourceCount)
        {
            bkAnimationManager::FileLoadError(
                kswFormatString("Bad sourceCount %i in sourceSet: %s", count, GetName()));
            s.SeekBlockEnd();
            return;
        }
        m_sourceCount = count;
        // The parentheses zero the slots, so those not reached before the stream goes bad stay
        // null.
        m_sources = new bkAnimationSource*[count]();
    }

    s.BeginBlock("StreamArray");
    for (int i = 0; i < m_sourceCount && s.Good(); ++i)
    {
        if (!reading)
        {
            if (m_sources[i] != nullptr)
                m_sources[i]->Serialise(s);
            continue;
        }
        // Peeking leaves the block unopened for the source's own Serialise.
        kswString kind = s.PeekBlockType();
        bkAnimationSource* source = bkAnimationSource::CreateSourceOfKind(kind);
        if (source == nullptr)
        {
            bkAnimationManager::FileLoadError(
                kswFormatString("Unrecognised sourceType: %s in sourceSet: %s", kind.c_str(), GetName()));
            s.SkipBlock();
            continue;
        }
        source->Serialise(s);
        m_sources[i] = source;
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
}

void bkAnimationSourceSet::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    bkAnimationSourceSet* target = static_cast<bkAnimationSourceSet*>(destination);
    // Empty slots are carried over as null, so an index means the same source in both sets.
    target->DeleteSources();
    target->m_sourceCount = m_sourceCount;
    target->m_sources = new bkAnimationSource*[m_sourceCount]();
    for (int i = 0; i < m_sourceCount; ++i)
    {
        if (m_sources[i] != nullptr)
            target->m_sources[i] = m_sources[i]->Clone();
    }
}

spSceneNode* bkAnimationSourceSetMaker::CreateInstance()
{
    return new bkAnimationSourceSet;
}
