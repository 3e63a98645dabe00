#pragma once
// The start-up sequence on the splash screen: the consent step, the player record, the scene "Main"
// loading behind with its activation held, the recipe data's first-start unpack and load with its
// progress, then the waits for consent and for the remote fetch, the app-open request, and at last
// the activation of "Main". Every wait is bounded or ends in a screen the player can act on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/ref.h"

namespace el {

class CanvasSplashController;
class GDPRScript;
class SceneLoadOperation;

// What the splash reads of the recipe data store.
class SplashDataSource {
public:
    // Missing: no data store at all; NoArchive: the package has no archive; Damaged: its archive
    // is damaged or hostile; NoSpace: the disk is full; Copy, Unpack: writing failed otherwise (the
    // data folder can't be written); Index: the unpacked index is unreadable.
    enum class Fault { None, Missing, NoArchive, Damaged, NoSpace, Copy, Unpack, Index };

    virtual ~SplashDataSource() = default;
    virtual bool HasCachedData() const = 0;
    virtual bool IsCopyComplete() const = 0;
    virtual bool IsLoadFinished() const = 0;
    // A fraction from 0 to 1.
    virtual float GetLoadProgress() const = 0;
    // The load stopped and waits for Retry.
    virtual Fault GetFault() const = 0;
    // For the log only.
    virtual std::string FaultText() const = 0;
    virtual void Retry() = 0;
};

class SplashController : public Component {
public:
    static constexpr const char* kLoadingGameData = "Loading game data . . .";
    static constexpr const char* kUnpacking = "Unpacking for the first time";
    static constexpr const char* kUnpackSuccess = "Unpack successfully!";
    static constexpr const char* kLoadingCompleted = "Loading Completed!";

    explicit SplashController(std::unique_ptr<SplashDataSource> data) : data_(std::move(data)) {}

    // Scene data.
    Ref<GDPRScript> _GDPRScript;
    Ref<CanvasSplashController> _canvasController;
    std::string mainScene = "Main";
    // The longest the splash waits for the remote fetch once everything else is ready; then the
    // game goes on with cached or default values while the fetch carries on.
    double fetchWaitLimit = 10;
    // App-wide screens nothing shows before "Main" is asked for: built behind the splash, one a
    // frame from its second frame on, so the first frame is not held up by them. Those still
    // waiting when "Main" is asked for are built then, before it.
    std::vector<std::function<void()>> buildBehind;
    // Whether the splash's own first frames are over (its large art came and was drawn), so that
    // the builds behind it do not land on frames that are heavy already; none: from its second frame.
    std::function<bool()> readyToBuildBehind;

    // Where the sequence is, for tests and logs.
    enum class Step {
        NotStarted,
        Consent,
        Unpacking,
        Loading,
        Completed,
        WaitConsent,
        WaitFetch,
        AppOpen,
        Activating,
        Failed
    };
    Step step() const { return step_; }
    const std::shared_ptr<SceneLoadOperation>& mainLoad() const { return mainLoad_; }
    SplashDataSource* data() const { return data_.get(); }

    // The retry button of the data error popup.
    void RetryDataLoad();

protected:
    void Start() override;

private:
    Co<> Run();
    Co<> BuildBehind();
    void BuildWhatIsLeft();
    Co<> WaitOutDataFault();
    void SetDescription(const std::string& text);
    void SetProgress(float value);

    std::unique_ptr<SplashDataSource> data_;
    std::shared_ptr<SceneLoadOperation> mainLoad_;
    Step step_ = Step::NotStarted;
    bool hadCachedData_ = false;
};

}  // namespace el
