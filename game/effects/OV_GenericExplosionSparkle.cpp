#include "game/effects/OV_GenericExplosionSparkle.h"

#include "game/effects/OV_SparkleManager.h"

int32_t ovGenericExplosionSparkle::s_requestCount = 0;
ovGenericExplosionSparkle::Request ovGenericExplosionSparkle::s_lastRequest;

void ovGenericExplosionSparkle::Occur(int32_t type, const mlVector3D& position, const mlQuaternion& orientation,
                                      float scale, int32_t pixelBlendMode)
{
    ++s_requestCount;
    s_lastRequest = {type, position, orientation, scale, pixelBlendMode};
    ovSparkleManager* manager = ovSparkleManager::GetInstance();
    if (manager != nullptr && type >= 0 && type < ovSparkleBase::c_sparkleTypeCount)
        (void)manager->RequestSparkle(static_cast<ovSparkleBase::SparkleType>(type), position, orientation, scale,
                                      nullptr);
}
