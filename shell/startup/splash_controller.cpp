/*
 * Runs the start-up as one coroutine, Run, with BuildBehind alongside it until step 2 builds what
 * is left. Run polls the data source, the consent step and the remote fetch instead of being
 * called back by them, and step_ records where it stands. A data fault while unpacking or loading
 * diverts it into WaitOutDataFault, which returns once the source reports no fault again, normally
 * after RetryDataLoad.
 */
#include "shell/startup/splash_controller.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "shell/remote/remote_config_control.h"
#include "shell/startup/canvas_splash_controller.h"
#include "shell/startup/firebase_manager.h"
#include "shell/startup/gdpr_script.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

const char* FaultMessage(SplashDataSource::Fault fault) {
    switch (fault) {
        case SplashDataSource::Fault::NoSpace:
            return "The game data does not fit on your device. Please make sure it has some free space, "
                   "then try again.";
        case SplashDataSource::Fault::Copy:
            return "The game data could not be copied: the game's data folder can't be written. Please "
                   "check it, then try again.";
        case SplashDataSource::Fault::Unpack:
            return "The game data could not be unpacked: the game's data folder can't be written. "
                   "Please check it, then try again.";
        case SplashDataSource::Fault::Index:
            return "The game data could not be read. Try again to prepare it afresh.";
        case SplashDataSource::Fault::NoArchive:
            return "The game data is missing from the installation. Please reinstall the game.";
        case SplashDataSource::Fault::Damaged:
            return "The game data in the installation is damaged. Please reinstall the game.";
        // Missing shares the closing message with None; WaitOutDataFault also uses it when there
        // is no data source at all.
        case SplashDataSource::Fault::Missing:
        case SplashDataSource::Fault::None:
            break;
    }
    return "The game data is missing. Please try again, or reinstall the game if this keeps happening.";
}

const char* FaultName(SplashDataSource::Fault fault) {
    switch (fault) {
        case SplashDataSource::Fault::None:
            return "none";
        case SplashDataSource::Fault::Missing:
            return "missing";
        case SplashDataSource::Fault::NoArchive:
            return "no archive";
        case SplashDataSource::Fault::Damaged:
            return "damaged archive";
        case SplashDataSource::Fault::NoSpace:
            return "no space";
        case SplashDataSource::Fault::Copy:
            return "copy";
        case SplashDataSource::Fault::Unpack:
            return "unpack";
        case SplashDataSource::Fault::Index:
            return "index";
    }
    return "unknown";
}

}  // namespace

void SplashController::Start() {
    StartCoroutine(Run());
    if (!buildBehind.empty())
        StartCoroutine(BuildBehind());
}

Co<> SplashController::BuildBehind() {
    co_await NextFrame{};
    // The wait also ends on an empty list, since BuildWhatIsLeft may have taken every build while
    // this coroutine was waiting.
    if (readyToBuildBehind)
        co_await WaitUntil{[this] { return buildBehind.empty() || readyToBuildBehind(); }};
    while (!buildBehind.empty()) {
        // Taken off the list before it runs, so that a build which changes the list cannot destroy
        // the function being executed.
        auto build = std::move(buildBehind.front());
        buildBehind.erase(buildBehind.begin());
        if (build)
            build();
        co_await NextFrame{};
    }
}

void SplashController::BuildWhatIsLeft() {
    // The list is emptied before the first build runs, so BuildBehind finds nothing to repeat on
    // its next turn and ends.
    auto builds = std::move(buildBehind);
    buildBehind.clear();
    for (auto& build : builds)
        if (build)
            build();
}

void SplashController::SetDescription(const std::string& text) {
    if (CanvasSplashController* canvas = _canvasController.get())
        canvas->SetDescription(text);
}

void SplashController::SetProgress(float value) {
    if (CanvasSplashController* canvas = _canvasController.get())
        canvas->SetProgress(value);
}

void SplashController::RetryDataLoad() {
    // Without a standing fault the click does nothing, so a second click cannot restart a
    // preparation that the first one already got going.
    if (data_ && data_->GetFault() != SplashDataSource::Fault::None) {
        Log::Info(std::string("Recipe data preparation started again after: ") +
                  FaultName(data_->GetFault()));
        data_->Retry();
    }
}

Co<> SplashController::WaitOutDataFault() {
    SplashDataSource::Fault fault = data_ ? data_->GetFault() : SplashDataSource::Fault::Missing;
    if (fault == SplashDataSource::Fault::None)
        co_return;
    // Failed stands only while the popup waits; the caller's step, Unpacking or Loading, is put
    // back afterwards.
    Step before = step_;
    step_ = Step::Failed;
    Log::Error(std::string("Recipe data could not be prepared, waiting for a retry: ") + FaultName(fault) +
               (data_ ? ": " + data_->FaultText() : std::string()));
    if (CanvasSplashController* canvas = _canvasController.get())
        canvas->ShowDataError(FaultMessage(fault));
    // The retry does not resume the sequence itself, the cleared fault does. If the preparation
    // fails again later, the caller's loop comes back here on its next pass.
    co_await WaitUntil{[this] { return data_ && data_->GetFault() == SplashDataSource::Fault::None; }};
    if (CanvasSplashController* canvas = _canvasController.get())
        canvas->HideDataError();
    step_ = before;
}

Co<> SplashController::Run() {
    // Whether this start found the data unpacked; read now, since a fast unpack can finish (and
    // mark the data cached) before the sequence gets to look.
    hadCachedData_ = data_ && data_->HasCachedData();

    // 1. Consent.
    step_ = Step::Consent;
    if (GDPRScript* consent = _GDPRScript.get())
        consent->CallGDPR();
    // The consent step runs on during this and the following steps. Its end is first waited for in
    // step 5, so the data loads behind an open form.
    co_await WaitSeconds{0.5};

    // 2. The record once more, and "Main" behind the splash.
    BuildWhatIsLeft();
    if (GameManager* game = GameManager::Instance())
        game->LoadData();
    mainLoad_ = engine().LoadSceneAsync(mainScene);
    // Without the hold, "Main" could replace the splash as soon as it had loaded and cut off the
    // steps below; step 8 releases it.
    mainLoad_->allowSceneActivation = false;

    // 3. The first-start unpack.
    if (hadCachedData_) {
        step_ = Step::Loading;
        SetDescription(kLoadingGameData);
    } else {
        step_ = Step::Unpacking;
        std::string suffix;
        for (;;) {
            // Looked at on every pass, before the copy: a copy that stopped on a fault would
            // otherwise leave the unpacking text running with no way to retry.
            co_await WaitOutDataFault();
            if (data_ && data_->IsCopyComplete()) {
                SetDescription(kUnpackSuccess);
                co_await WaitSeconds{1};
                SetDescription(kLoadingGameData);
                break;
            }
            SetDescription(kUnpacking + suffix);
            // Goes from no dots to three and back to none: four passes of half a second, so a
            // round takes 2 s.
            suffix = suffix == " . . ." ? std::string() : suffix + " .";
            co_await WaitSeconds{0.5};
        }
        step_ = Step::Loading;
    }

    // 4. Progress until the data is loaded.
    for (;;) {
        co_await WaitOutDataFault();
        if (data_ && data_->IsLoadFinished()) {
            // Set outright, as the last fraction read may be below 1; the half second keeps the
            // full bar in view.
            SetProgress(1);
            co_await WaitSeconds{0.5};
            break;
        }
        SetProgress(data_ ? data_->GetLoadProgress() : 0.0f);
        co_await EndOfFrame{};
    }

    // 5. Consent finished. The consent step bounds its own wait for the platform's answer; a form
    // on screen waits for the player.
    step_ = Step::Completed;
    SetDescription(kLoadingCompleted);
    // No wait lies between the two steps, so code that looks at step() once a frame sees Loading
    // followed by WaitConsent.
    step_ = Step::WaitConsent;
    co_await WaitUntil{[this] {
        // Read afresh at each poll: if the consent object goes away during the wait, the wait ends
        // instead of using a dead pointer.
        GDPRScript* consent = _GDPRScript.get();
        return consent == nullptr || consent->ShowGDPRPopupDone();
    }};

    // 6. The remote fetch, successful or not. When the analytics service gave up there is none to
    // wait for; past the limit the splash goes on with cached or default values, and the fetch goes
    // on behind it, so its values still reach this run and the next start.
    step_ = Step::WaitFetch;
    // Counted from here, not from the launch: reached at 14 s with the limit of 10, the wait ends
    // by 24 s, whatever time the fetch has already had.
    const double fetchDeadline = time().time + fetchWaitLimit;
    co_await WaitUntil{[this, fetchDeadline] {
        RemoteConfigControl* remote = RemoteConfigControl::Instance();
        FirebaseManager* analytics = FirebaseManager::Instance();
        return remote == nullptr || remote->IsFetchDone() || analytics == nullptr ||
               analytics->HasGivenUp() || time().time >= fetchDeadline;
    }};
    // The wait can end without a finished fetch for several reasons. They are tested in the order
    // of the wait's own condition, so the time limit is named only when the service exists and has
    // not given up.
    if (RemoteConfigControl* remote = RemoteConfigControl::Instance(); remote && !remote->IsFetchDone()) {
        FirebaseManager* analytics = FirebaseManager::Instance();
        std::string reason =
            analytics == nullptr ? "no analytics service"
            : analytics->HasGivenUp()
                ? "analytics service never became ready"
                : "no answer within " + std::to_string(static_cast<int>(fetchWaitLimit)) + " s";
        Log::Warning("Splash goes on without the remote fetch, values stay cached or default for now: " +
                     reason);
    }

    // 7. The app-open request.
    step_ = Step::AppOpen;
    co_await WaitSeconds{0.5};
    // Nothing is awaited or read back from this request; the sequence moves on to the activation
    // either way.
    if (GameManager* game = GameManager::Instance())
        game->ShowOAA(false);

    // 8. "Main" replaces the splash once its load stands at 0.9.
    step_ = Step::Activating;
    auto load = mainLoad_;
    // A load that is done before it is seen at 0.9 also ends the loop; the failure check below
    // then tells whether it went wrong.
    while (!load->isDone()) {
        if (load->progress() >= 0.9f) {
            if (CanvasSplashController* canvas = _canvasController.get())
                canvas->SetMaxProgress(1);
            // Leaves the bar a second at its raised maximum before "Main" may take the screen.
            co_await WaitSeconds{1};
            load->allowSceneActivation = true;
            break;
        }
        co_await NextFrame{};
    }
    if (load->failed())
        Log::Error("Scene could not be loaded after the splash: " + mainScene);
}

}  // namespace el
