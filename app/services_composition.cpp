// The platform services of the first scene, kept for the whole run: the page dialog's template,
// the store review, the feedback upload, the reminders and their tray, the client framework and
// the no-internet overlay.
#include "app/app_scenes.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/sdk/network_reachability.h"
#include "services/client/game_utils.h"
#include "services/client/quorvan_manager.h"
#include "services/connectivity/panel_no_internet.h"
#include "services/feedback/feedback_sender.h"
#include "services/notifications/notification_handler.h"
#include "services/notifications/notification_manager.h"
#include "services/notifications/notification_tray.h"
#include "services/rating/in_app_review.h"
#include "services/rating/quor_dialog_builder.h"
#include "shell/state/keep_across_scenes.h"

namespace el {

// Creates the platform services as scene objects, working from `services`, where a null
// notification or reachability pointer leaves out the parts that need it. The reminder tray and
// the no-internet overlay are wrapped in closures that either join the caller's `later` queue or,
// when `later` is null, run on the spot. Those closures hold `scene` and `services` by reference,
// so both must outlive the queue. The notification handler is made before the client framework
// because the framework's start-up callback leads back to it.
void AddPlatformServices(Scene& scene, AppServices& services, LaterBuilds* later) {
    // The template's builder captures these links by value, so it can run long after this
    // function's locals are gone.
    QuorDialogLinks dialog{services.art, services.localization, services.device};
    scene.CreateObject("DialogTemplate")
        .AddComponent<DialogTemplate>(
            [dialog](GameObject& root) -> PopupController& { return BuildQuorDialog(root, dialog); });
    scene.CreateObject("InAppReview").AddComponent<InAppReview>(services.review, services.device);
    scene.CreateObject("FeedbackSender").AddComponent<FeedbackSender>(services.http, services.settings);

    // Stays null without a notification service, and the client's `notificationInitialize`
    // callback is then left unset further down.
    NotificationHandler* handler = nullptr;
    if (services.notifications != nullptr) {
        scene.CreateObject("NotificationHelper").AddComponent<NotificationHelper>(services.notifications);
        auto& reminders = scene.CreateObject("NotificationManager");
        reminders.AddComponent<KeepAcrossScenes>();
        reminders.AddComponent<NotificationManager>(NotificationConfig::Load(services.packageDir));
        auto& handlerObject = scene.CreateObject("NotificationHandler");
        handlerObject.AddComponent<KeepAcrossScenes>();
        handler = &handlerObject.AddComponent<NotificationHandler>(NotificationHandler::Services{
            services.notifications, services.preferences, services.dataDir, services.packageDir, nullptr});
        auto buildTray = [&scene, &services] {
            auto& tray = scene.CreateObject("NotificationTray");
            tray.AddComponent<KeepAcrossScenes>();
            BuildNotificationTray(tray, *services.art, services.notifications);
        };
        if (later != nullptr)
            later->push_back(std::move(buildTray));
        else
            buildTray();
    }

    QuorvanManager::Services client;
    client.http = services.http;
    client.device = services.device;
    client.settings = services.settings;
    client.dataDir = services.dataDir;
    client.packageDir = services.packageDir;
    if (handler != nullptr) {
        // A Ref looked up on each call, not the raw pointer: once the handler is gone, the
        // callback does nothing.
        Ref<NotificationHandler> reminder = handler->SelfRef<NotificationHandler>();
        client.notificationInitialize = [reminder] {
            if (NotificationHandler* h = reminder.get())
                h->NotificationInitialize();
        };
    }
    auto& framework = scene.CreateObject("QuorvanManager");
    // Held inactive while the component is attached and `m_TestMode` is set, so whatever
    // activation starts already sees the flag.
    framework.SetActive(false);
    framework.AddComponent<QuorvanManager>(std::move(client)).m_TestMode =
        services.settings.GetBool("client_framework.test_mode", false);
    framework.SetActive(true);

    if (services.reachability != nullptr) {
        // Queued only when there is a queue and the network is reachable. With a queue but
        // `NotReachable`, or with a null `later`, it is built right here.
        auto buildOverlay = [&scene, &services] {
            auto& overlay = scene.CreateObject("PanelNoInternet");
            BuildPanelNoInternet(
                overlay, {services.art, services.localization, services.reachability, services.device});
        };
        // Offline at the start, the overlay shows in the first frame: it is built at once then.
        if (later != nullptr && services.reachability->Current() != Reachability::NotReachable)
            later->push_back(std::move(buildOverlay));
        else
            buildOverlay();
    }
}

}  // namespace el
