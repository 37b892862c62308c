#include "game/effects/OV_GeometryCircleSparkle.h"

#include "game/effects/OV_SparkleManager.h"

int32_t ovGeometryCircleSparkle::s_requestCount = 0;

void ovGeometryCircleSparkle::Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                    ovGenericInterfaceReduced_RenderStateBlock*, spSceneNode* parent, float, float,
                                    float, float, float, uint32_t, uint32_t, int32_t, const utCatmullRomSpline1D&,
                                    float, int32_t)
{
    ++s_requestCount;
    if (ovSparkleManager* manager = ovSparkleManager::GetInstance())
        (void)manager->RequestSparkle(ovSparkleBase::SparkleType_GeometryCircleSparkle, position, orientation,
                                      1.0f, parent);
}
