#pragma once
// ALSA's library writes its own lines to stderr, eight or nine of them when a machine has no sound
// card, before SDL even reports that no device opened. While one of these is alive those lines are
// taken instead: dropped while the device is being opened (the audio code says it once, in its own
// words), and afterwards passed to the log as warnings, a few per run at most.
//
// SDL loads ALSA itself at run time; this opens the same library to hand it the handler, so the
// game neither links ALSA nor fails where it is missing.

namespace el::backend::internal {

class AlsaMessages {
public:
    AlsaMessages();
    ~AlsaMessages();
    AlsaMessages(const AlsaMessages&) = delete;
    AlsaMessages& operator=(const AlsaMessages&) = delete;

    // The device is open (or given up on): from now on ALSA's lines go to the log.
    void Opened();

private:
    void* library_ = nullptr;
};

}  // namespace el::backend::internal
