#include "game/effects/OV_RibbonCircleSparkle.h"

#include "game/effects/OV_SparkleManager.h"

int32_t ovRibbonCircleSparkle::s_requestCount = 0;
ovRibbonCircleSparkle::Request ovRibbonCircleSparkle::s_lastRequest;

void ovRibbonCircleSparkle::Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                  ovGenericInterfaceReduced_RenderStateBlock* stateBlock, spSceneNode* parent,
                                  float startSize, float endSize, float duration, uint32_t colour, int32_t count,
                                  const mlVector3D& drift, float width)
{
    ++s_requestCount;
    s_lastRequest = {position, orientation, stateBlock, parent, startSize, endSize, duration,
                     colour,   count,       drift,      width};
    if (ovSparkleManager* manager = ovSparkleManager::GetInstance())
        (void)manager->RequestSparkle(ovSparkleBase::SparkleType_RibbonCircleSparkle, position, orientation, 1.0f,
                                      parent);
}
