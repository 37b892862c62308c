/*
 * Keeps a store of owned volumes and a list of free ones for each shape. Lending takes a volume
 * off the free list, reshapes it and puts raw pointers to its model and path in the object;
 * Release recognises a lent volume by the address of its path and puts it back on its list.
 * Reserve has to run before lending for the heap to be spared, since an empty free list falls back
 * to new.
 */
#include "game/incidentals/OV_IncidentalCollisionVolumes.h"

#include "game/incidentals/OV_IncidentalObject.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"

namespace
{

plCollisionModel* MakeVolumeModel(ovIncidentalCollisionVolumes::Shape shape)
{
    if (shape == ovIncidentalCollisionVolumes::Shape_Sphere)
        return new plCollisionModelSphere;
    return new plCollisionModelBox;
}

} // namespace

struct ovIncidentalCollisionVolumes::Volume
{
    // The path is built on the model's pointer, so m_model has to stay declared before m_path:
    // members are initialised in declaration order.
    explicit Volume(Shape shape) : m_model(MakeVolumeModel(shape)), m_path(m_model.get()) {}

    std::unique_ptr<plCollisionModel> m_model;
    plCollisionModelPath m_path;
};

ovIncidentalCollisionVolumes::ovIncidentalCollisionVolumes() = default;

ovIncidentalCollisionVolumes::~ovIncidentalCollisionVolumes() = default;

void ovIncidentalCollisionVolumes::Reserve(int count)
{
    for (int shape = 0; shape < c_shapeCount; ++shape)
    {
        std::vector<std::unique_ptr<Volume>>& volumes = m_volumes[shape];
        // A shape that already holds enough is left alone: after Reserve(8), Reserve(5) changes
        // nothing and Reserve(12) adds four.
        if (count <= static_cast<int>(volumes.size()))
            continue;
        // Room for all of them on the free list, so that giving one back never grows it.
        m_free[shape].reserve(static_cast<size_t>(count));
        while (static_cast<int>(volumes.size()) < count)
        {
            volumes.push_back(std::make_unique<Volume>(static_cast<Shape>(shape)));
            m_free[shape].push_back(volumes.back().get());
        }
    }
}

void ovIncidentalCollisionVolumes::LendSphere(ovIncidentalObject& object, const mlVector3D& centre, float radius)
{
    Lend(object, Shape_Sphere, centre, radius, centre, centre);
}

void ovIncidentalCollisionVolumes::LendBox(ovIncidentalObject& object, const mlVector3D& minimum,
                                           const mlVector3D& maximum)
{
    // The centre is the midpoint of the corners: (0, 0, 0) and (2, 4, 6) give (1, 2, 3). A box has
    // no use for the radius, so it passes 0.
    Lend(object, Shape_Box, (minimum + maximum) * 0.5f, 0.0f, minimum, maximum);
}

void ovIncidentalCollisionVolumes::Lend(ovIncidentalObject& object, Shape shape, const mlVector3D& centre,
                                        float radius, const mlVector3D& minimum, const mlVector3D& maximum)
{
    plCollisionModelInitialiseData data;
    data.m_center = centre;
    data.m_radius = radius;
    data.m_minCorner = minimum;
    data.m_maxCorner = maximum;
    std::vector<Volume*>& free = m_free[shape];
    // The fallback pair is in neither m_volumes nor m_free, which is how Release later knows to
    // delete it.
    if (free.empty())
    {
        plCollisionModel* model = MakeVolumeModel(shape);
        model->Initialise(data);
        object.m_collisionModel = model;
        object.m_collisionModelPath = new plCollisionModelPath(model);
        return;
    }
    Volume* volume = free.back();
    free.pop_back();
    volume->m_model->Initialise(data);
    // The path still holds what its last borrower left, so it is set up again, after the model it
    // refers to has its new shape.
    volume->m_path.Initialise(volume->m_model.get());
    object.m_collisionModel = volume->m_model.get();
    object.m_collisionModelPath = &volume->m_path;
}

void ovIncidentalCollisionVolumes::Release(ovIncidentalObject& object)
{
    // The entity goes first because it still uses the model and path that are handed back or
    // deleted below.
    if (object.m_collisionEntity != nullptr)
        plCollisionManager::DestroyCollisionEntity(object.m_collisionEntity);
    object.m_collisionEntity = nullptr;
    bool lent = false;
    for (int shape = 0; shape < c_shapeCount && !lent; ++shape)
        for (const std::unique_ptr<Volume>& volume : m_volumes[shape])
            if (&volume->m_path == object.m_collisionModelPath)
            {
                m_free[shape].push_back(volume.get());
                lent = true;
                break;
            }
    // An object without a volume also ends here: its null path matches nothing and deleting null
    // does nothing, so a second Release is harmless.
    if (!lent)
    {
        delete object.m_collisionModel;
        delete object.m_collisionModelPath;
    }
    object.m_collisionModel = nullptr;
    object.m_collisionModelPath = nullptr;
}
