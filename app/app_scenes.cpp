/*
 * Ties each scene name to its builder; the lambdas hold services by reference, so a builder sees
 * the fields as they stand when it runs.
 */
#include "app/app_scenes.h"

#include "platform/core/engine.h"

namespace el {

void RegisterAppScenes(Engine& engine, AppServices& services) {
    engine.RegisterScene(kSplashScene, [&services](Scene& scene) { BuildSplashScene(scene, services); });
    engine.RegisterScene(kMainScene, [&services](Scene& scene) { BuildMainScene(scene, services); });
    engine.RegisterScene(kExploreScene, [&services](Scene& scene) { BuildExploreScene(scene, services); });
}

}  // namespace el
