/*
 * Flattens a scene tree into a list of named, indexed placements and answers lookups on it by
 * name. The constructor does all the gathering in one depth-first walk, and the list does not
 * change afterwards, so the object pointers handed out stay good as long as this scene object
 * lives. Lookups scan in gathering order and report a miss with the address of m_null, which the
 * pair search uses as its end mark.
 */
#include "game/materials/OV_EffectsObjectsScene.h"

#include "game/particles/OV_SceneNodeUtil.h"

#include "render/scene/SP_Light.h"
#include "render/scene/SP_SceneUtil.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

ovEffectsObjectsScene::ovEffectsObjectsScene(spSceneNode& root, const kswString& prefix) : m_prefix(prefix)
{
    m_null.m_transform.SetTranslation(mlVector3D(c_nowhere, c_nowhere, c_nowhere));
    m_objects.reserve(32);
    GatherObjects(root, root, 0);
}

void ovEffectsObjectsScene::GatherObjects(spSceneNode& root, spSceneNode& node, int level)
{
    const char* name = node.GetName();
    int childLevel = level;
    if (name[0] != '\0')
    {
        // The tests run in order, so a one-letter name stops at its terminator before name[2] is
        // read. A group node sets the level for its subtree and is not itself an object, whatever
        // the prefix.
        if ((name[0] == 'L' || name[0] == 'l') && std::isdigit(static_cast<unsigned char>(name[1])) &&
            name[2] == '\0')
        {
            childLevel = name[1] - '0';
        }
        else if (m_prefix.empty() || strncasecmp(name, m_prefix.c_str(), m_prefix.size()) == 0)
        {
            ovEffectsObject object;
            const size_t skip = std::strlen(name) >= m_prefix.size() ? m_prefix.size() : 0;
            object.m_name = name + skip;
            // The first underscore after the prefix splits the name: with prefix "FX_",
            // "FX_Spark_12" gives "Spark" and 12, but "FX_Spark_Big_3" gives "Spark" and 0. The
            // index must be read before the resize cuts it off.
            const size_t underscore = object.m_name.find('_');
            if (underscore != kswString::npos)
            {
                object.m_index = std::atoi(object.m_name.c_str() + underscore + 1);
                object.m_name.resize(underscore);
            }
            object.m_meshSurface = ovSceneNodeUtil::CastToMeshSurface(node);
            object.m_node = &node;
            spSceneUtil::BuildTransform(object.m_transform, &node, &root);
            object.m_level = level;
            m_objects.push_back(object);
            if (node.GetTypeInformation() == spLightSoftImage::GetStaticTypeInformation())
                m_softLights.push_back(static_cast<spLightSoftImage*>(&node));
        }
    }
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        GatherObjects(root, *child, childLevel);
}

const ovEffectsObject* ovEffectsObjectsScene::FindObject(const kswString& name, int n) const
{
    for (const ovEffectsObject& object : m_objects)
    {
        // n counts down only on a name match, thanks to the short circuit. A negative n never
        // reaches 0 and so finds nothing.
        if (strcasecmp(object.m_name.c_str(), name.c_str()) == 0 && n-- == 0)
            return &object;
    }
    return &m_null;
}

mlVector3D ovEffectsObjectsScene::FindObjectPosition(const kswString& name, int n) const
{
    return FindObject(name, n)->m_transform.m_translation;
}

bool ovEffectsObjectsScene::FindConnectedObjects(const kswString& first, const kswString& second,
                                                 const ovEffectsObject*& a, const ovEffectsObject*& b,
                                                 int n) const
{
    a = nullptr;
    b = nullptr;
    int found = 0;
    for (int k = 0;; ++k)
    {
        const ovEffectsObject* start = FindObject(first, k);
        // This ends the otherwise endless loop once the first-name objects run out; a and b are
        // then still null.
        if (start == &m_null)
            return false;
        for (const ovEffectsObject& end : m_objects)
        {
            if (end.m_index != start->m_index || strcasecmp(end.m_name.c_str(), second.c_str()) != 0)
                continue;
            if (found++ == n)
            {
                a = start;
                b = &end;
                return true;
            }
            // Each start counts for one pair at most. With starts 1, 2, 3 and ends 1, 3, n = 1
            // answers the pair with index 3.
            break;
        }
    }
}
