/*
 * Maps direction numbers 0 to 3 onto a scene's exit fields: east, west, north and south, in that
 * order.
 */
#include "world/directions.h"

int32_t* exitField(Scene& scene, int direction) {
    switch (direction) {
        case 0:
            return &scene.exitEast;
        case 1:
            return &scene.exitWest;
        case 2:
            return &scene.exitNorth;
        case 3:
            return &scene.exitSouth;
        default:
            return nullptr;
    }
}

int32_t exitOf(const Scene& scene, int direction) {
    // Casting away const only reuses the lookup; nothing is written through it.
    const int32_t* exit = exitField(const_cast<Scene&>(scene), direction);
    return exit == nullptr ? -1 : *exit;
}
