/*
 * Adapts CTUAudioRecorder to the CTURipRecorder interface, so that ripping code depends on that
 * interface alone. The factory asks TUCreateAudioRecorder for the recorder and wraps it; the
 * wrapper owns it and passes calls straight through.
 */
#include "library/import/TURipRecorder.h"

#include "media/AudioRecorder.h"

namespace
{
// The application's recorders behind the ripping's seam; the writer thread
// running is what "writing" means.
class RipRecorder : public CTURipRecorder
{
public:
    explicit RipRecorder(std::unique_ptr<CTUAudioRecorder> recorder) : m_pRecorder(std::move(recorder)) {}
    void Start() override { m_pRecorder->Start(); }
    int Push(const float* const* planes, int frames) override { return m_pRecorder->Push(planes, frames); }
    int GetFreeRoom() const override { return m_pRecorder->GetFreeRoom(); }
    bool IsWriting() const override { return m_pRecorder->isThreadRunning(); }
    void Stop() override { m_pRecorder->Stop(); }
    // Turns the recorder's yes or no into the interface's text: empty on success, otherwise the
    // recorder's failure reason.
    juce::String Finish() override { return m_pRecorder->Finish() ? juce::String() : m_pRecorder->GetFailure(); }

private:
    std::unique_ptr<CTUAudioRecorder> m_pRecorder;
};
} // namespace

std::unique_ptr<CTURipRecorder> TUCreateRipRecorder(const juce::String& formatWord, const juce::String& path,
                                                    double sampleRate, int channels, int maxMinutes)
{
    auto recorder = TUCreateAudioRecorder(formatWord, path, sampleRate, channels, maxMinutes);
    // Stopping here keeps a wrapper from existing without a recorder, which its methods use
    // unchecked.
    if (recorder == nullptr)
        return nullptr;
    return std::make_unique<RipRecorder>(std::move(recorder));
}
