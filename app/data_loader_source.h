#pragma once
// The splash's view of the recipe data store: whichever DataLoader is the instance right now. A
// missing loader reads as a fault the player can retry, so the splash never waits on nothing.
#include <string>

#include "crafting/data/data_loader.h"
#include "shell/startup/splash_controller.h"

namespace el {

class DataLoaderSource : public SplashDataSource {
public:
    bool HasCachedData() const override {
        DataLoader* loader = DataLoader::Instance();
        return loader && loader->HasCachedData();
    }
    bool IsCopyComplete() const override {
        DataLoader* loader = DataLoader::Instance();
        return loader && loader->IsCopyComplete();
    }
    bool IsLoadFinished() const override {
        DataLoader* loader = DataLoader::Instance();
        return loader && loader->IsLoadFinished();
    }
    float GetLoadProgress() const override {
        DataLoader* loader = DataLoader::Instance();
        return loader ? loader->GetLoadProgress() : 0.0f;
    }
    Fault GetFault() const override {
        DataLoader* loader = DataLoader::Instance();
        if (loader == nullptr)
            return Fault::Missing;
        if (loader->Status() != LoaderStatus::Failed)
            return Fault::None;
        switch (loader->Error()) {
            case LoaderError::ArchiveMissing:
                return Fault::NoArchive;
            case LoaderError::ArchiveDamaged:
                return Fault::Damaged;
            case LoaderError::NoSpace:
                return Fault::NoSpace;
            case LoaderError::CopyFailed:
                return Fault::Copy;
            case LoaderError::UnpackFailed:
                return Fault::Unpack;
            case LoaderError::IndexFailed:
                return Fault::Index;
            case LoaderError::None:
                break;
        }
        return Fault::Missing;
    }
    std::string FaultText() const override {
        DataLoader* loader = DataLoader::Instance();
        return loader ? loader->ErrorText() : std::string("no recipe data loader");
    }
    void Retry() override {
        if (DataLoader* loader = DataLoader::Instance())
            loader->Retry();
    }
};

// A developer aid for looking at the splash: the splash sees the data load stand still at `hold`
// (the loader itself runs on). Nothing uses it unless the build setting asks for it.
class HeldProgressSource : public DataLoaderSource {
public:
    explicit HeldProgressSource(float hold) : hold_(hold) {}
    bool IsLoadFinished() const override { return false; }
    float GetLoadProgress() const override {
        float real = DataLoaderSource::GetLoadProgress();
        return DataLoaderSource::IsLoadFinished() || real > hold_ ? hold_ : real;
    }

private:
    float hold_;
};

}  // namespace el
