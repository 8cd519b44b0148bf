#pragma once

#include <jack/jack.h>

#include <atomic>
#include <string>
#include <vector>

namespace playertest
{
// A JACK client of the test's own on the default server: two outputs that
// feed the program's input ports a sine, and two inputs that record what
// the program plays. The process callback allocates nothing: the recording
// memory is sized up front.
class JackProbe
{
public:
    JackProbe(const std::string& name, double maxRecordSeconds);
    ~JackProbe();
    JackProbe(const JackProbe&) = delete;
    JackProbe& operator=(const JackProbe&) = delete;

    bool isOpen() const noexcept { return m_pClient != nullptr; }
    double rate() const noexcept { return m_dRate; }
    // Joins the probe to the other client that holds audio ports (neither
    // the server's own "system" ports nor the probe's): the probe's outputs
    // to its inputs, its outputs to the probe's inputs, in port order. True
    // when both pairs are connected.
    bool connectToProgram();

    void feedSine(double hz, float amplitude);
    void stopFeeding() { m_fAmplitude.store(0.0f); }
    // Records that many seconds from the next cycle on (at most the memory
    // sized at construction), then stops by itself.
    void startRecording(double seconds);
    // Waits up to the limit for the recording to end.
    bool waitForRecording(double limitSeconds) const;
    // What was recorded of an input (0 or 1), once the recording ended.
    std::vector<float> recorded(int channel) const;
    // The cycles the server reported late so far (an xrun drops or repeats
    // a period, so a recording made across one is not the program's output
    // sample for sample).
    int xruns() const noexcept { return m_iXruns.load(); }

private:
    static int process(jack_nframes_t frames, void* self);
    static int xrun(void* self);
    void run(jack_nframes_t frames);

    jack_client_t* m_pClient = nullptr;
    jack_port_t* m_apOut[2] {};
    jack_port_t* m_apIn[2] {};
    double m_dRate = 0.0;
    std::atomic<double> m_dHz { 0.0 };
    std::atomic<float> m_fAmplitude { 0.0f };
    double m_dPhase = 0.0;
    std::vector<float> m_afRecord[2];
    std::atomic<long> m_lTarget { 0 };
    std::atomic<long> m_lRecorded { 0 };
    std::atomic<int> m_iXruns { 0 };
};
} // namespace playertest
