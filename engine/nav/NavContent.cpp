#include "engine/nav/NavContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavContent(ComponentRegistry& registry) {
    if (registry.Find(typeid(NavMeshAgent))) return;  // already there
    registry.Enum<ObstacleAvoidanceType>("ObstacleAvoidanceType",
                                         {{"NoObstacleAvoidance", 0},
                                          {"LowQualityObstacleAvoidance", 1},
                                          {"MedQualityObstacleAvoidance", 2},
                                          {"GoodQualityObstacleAvoidance", 3},
                                          {"HighQualityObstacleAvoidance", 4}});
    registry.Enum<NavMeshObstacleShape>("NavMeshObstacleShape", {{"Box", 0}, {"Capsule", 1}});
    registry.Component<NavMeshSurface>("NavMeshSurface")
        .Field("area", &NavMeshSurface::area)
        .Field("center", &NavMeshSurface::center)
        .Field("size", &NavMeshSurface::size);
    registry.Component<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType)
        .Field("areaMask", &NavMeshAgent::areaMask, ValueRange::Mask())
        .Field("isStopped", &NavMeshAgent::isStopped);
    registry.Component<NavMeshObstacle>("NavMeshObstacle")
        .Field("shape", &NavMeshObstacle::shape)
        .Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size)
        .Field("radius", &NavMeshObstacle::radius)
        .Field("height", &NavMeshObstacle::height);
}

}  // namespace engine
