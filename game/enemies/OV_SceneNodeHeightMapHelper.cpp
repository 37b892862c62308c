/*
 * Measures a node's height over the ground and drops it there, with both jobs reading the ground
 * height that Refresh keeps in m_result. The result stays valid for one exact position, so each
 * public query refreshes before it reads.
 */
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"

#include "render/scene/SP_SceneNode.h"

namespace
{
// Far from any place a node stands.
constexpr float c_unset = 3.4028235e37f;
} // namespace

ovSceneNodeHeightMapHelper::ovSceneNodeHeightMapHelper(spSceneNode* node)
    : m_node(node), m_cachedPosition(c_unset, c_unset, c_unset),
      m_result(new ovScriptRoutines::ovHeightMapResultHelper())
{
}

ovSceneNodeHeightMapHelper::~ovSceneNodeHeightMapHelper()
{
    delete m_result;
}

void ovSceneNodeHeightMapHelper::Refresh(const mlVector3D& position)
{
    // The compare is exact, so the smallest move counts; c_unset makes the first one fail.
    if (position.x == m_cachedPosition.x && position.y == m_cachedPosition.y &&
        position.z == m_cachedPosition.z)
        return;
    m_cachedPosition = position;
    ovScriptRoutines::GetHeightAboveGround(position, m_result);
}

float ovSceneNodeHeightMapHelper::GetHeightAboveGround()
{
    mlVector3D position = m_node->GetPosition();
    Refresh(position);
    return position.z - m_result->m_groundHeight;
}

bool ovSceneNodeHeightMapHelper::NormaliseToGround()
{
    mlVector3D position = m_node->GetPosition();
    Refresh(position);
    position.z = m_result->m_groundHeight;
    m_node->SetPosition(position);
    // Lowering the node changed its position, so this query supplies the returned flag and leaves
    // the cache matching the node's new place.
    Refresh(position);
    return m_result->m_valid;
}

void ovSceneNodeHeightMapHelper::Calibrate()
{
    // The cached position is not touched: a node that has moved since the last query is queried
    // again at the next use.
    m_result->m_groundHeight = m_node->GetPosition().z;
}
