/*
 * Plays a sine into another JACK client's inputs and records what that client puts out. The
 * constructor sizes the recording memory and registers the ports and callbacks before it activates
 * the client; from then on JACK calls run() on its own thread. That thread and the test's thread
 * talk through atomics: frequency and amplitude go in, and the recorded frame count comes back
 * once the samples behind it are written. A recording is made by startRecording(),
 * waitForRecording() and recorded(), in that order.
 */
#include "tests/gui/player/JackProbe.h"

#include "tests/engine/JackServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace playertest
{
namespace
{
// Every audio port of the given direction that belongs to neither the
// server's hardware stand-in nor the probe, in name order.
std::vector<std::string> programPorts(jack_client_t* client, unsigned long flags)
{
    std::vector<std::string> names;
    // Null when no port matches; the loop then adds nothing and the result is empty.
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, flags);
    const std::string own = std::string(jack_get_client_name(client)) + ":";
    for (const char** p = ports; p != nullptr && *p != nullptr; ++p)
    {
        const std::string name = *p;
        if (name.rfind("system:", 0) != 0 && name.rfind(own, 0) != 0)
            names.push_back(name);
    }
    jack_free(ports);
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

JackProbe::JackProbe(const std::string& name, double maxRecordSeconds)
{
    jack_status_t status {};
    {
        const tumbra::test::JackClientLock clients;
        m_pClient = jack_client_open(name.c_str(), JackNoStartServer, &status);
    }
    // With no client the rate stays 0 and the planes stay empty, so a recording has a target of 0
    // frames and waiting for it succeeds at once.
    if (m_pClient == nullptr)
        return;
    m_dRate = jack_get_sample_rate(m_pClient);
    const auto frames = static_cast<std::size_t>(maxRecordSeconds * m_dRate);
    for (auto& plane : m_afRecord)
        plane.assign(frames, 0.0f);
    const char* outs[] = { "feed_1", "feed_2" };
    const char* ins[] = { "listen_1", "listen_2" };
    for (int c = 0; c < 2; ++c)
    {
        m_apOut[c] = jack_port_register(m_pClient, outs[c], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        m_apIn[c] = jack_port_register(m_pClient, ins[c], JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    }
    jack_set_process_callback(m_pClient, &JackProbe::process, this);
    jack_set_xrun_callback(m_pClient, &JackProbe::xrun, this);
    if (jack_activate(m_pClient) != 0)
    {
        const tumbra::test::JackClientLock clients;
        jack_client_close(m_pClient);
        // Null makes isOpen() false and keeps the destructor from closing the client again.
        m_pClient = nullptr;
    }
}

JackProbe::~JackProbe()
{
    if (m_pClient != nullptr)
    {
        // Ends the process calls before the client and the recording memory go away.
        jack_deactivate(m_pClient);
        const tumbra::test::JackClientLock clients;
        jack_client_close(m_pClient);
    }
}

bool JackProbe::connectToProgram()
{
    if (m_pClient == nullptr)
        return false;
    const auto inputs = programPorts(m_pClient, JackPortIsInput);
    const auto outputs = programPorts(m_pClient, JackPortIsOutput);
    if (inputs.size() < 2 || outputs.size() < 2)
        return false;
    bool ok = true;
    for (int c = 0; c < 2; ++c)
    {
        const auto i = static_cast<std::size_t>(c);
        // The call stands before "&& ok" so that each connection is tried even after an earlier
        // one failed.
        ok = jack_connect(m_pClient, jack_port_name(m_apOut[c]), inputs[i].c_str()) == 0 && ok;
        ok = jack_connect(m_pClient, outputs[i].c_str(), jack_port_name(m_apIn[c])) == 0 && ok;
    }
    return ok;
}

void JackProbe::feedSine(double hz, float amplitude)
{
    m_dHz.store(hz);
    m_fAmplitude.store(amplitude);
}

int JackProbe::xrun(void* self)
{
    static_cast<JackProbe*>(self)->m_iXruns.fetch_add(1);
    return 0;
}

void JackProbe::startRecording(double seconds)
{
    const auto capacity = static_cast<long>(m_afRecord[0].size());
    // A target of 0 stops run() from taking frames while the count is reset; setting the real
    // target last starts the recording. With memory for 2 seconds at 48000 Hz, a request for 3
    // seconds ends at 96000 frames.
    m_lTarget.store(0);
    m_lRecorded.store(0);
    m_lTarget.store(std::min(capacity, static_cast<long>(seconds * m_dRate)));
}

bool JackProbe::waitForRecording(double limitSeconds) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (m_lRecorded.load() < m_lTarget.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m_lRecorded.load() >= m_lTarget.load();
}

std::vector<float> JackProbe::recorded(int channel) const
{
    const auto& plane = m_afRecord[channel & 1];
    return { plane.begin(), plane.begin() + m_lRecorded.load() };
}

int JackProbe::process(jack_nframes_t frames, void* self)
{
    static_cast<JackProbe*>(self)->run(frames);
    return 0;
}

void JackProbe::run(jack_nframes_t frames)
{
    const float amplitude = m_fAmplitude.load();
    // Phase advance per sample: 480 Hz at 48000 Hz gives a period of 100 samples. The phase is
    // kept between cycles, so the sine runs on without a jump at a period's edge.
    const double step = 2.0 * M_PI * m_dHz.load() / m_dRate;
    auto* left = static_cast<float*>(jack_port_get_buffer(m_apOut[0], frames));
    auto* right = static_cast<float*>(jack_port_get_buffer(m_apOut[1], frames));
    for (jack_nframes_t k = 0; k < frames; ++k)
    {
        left[k] = right[k] = amplitude * static_cast<float>(std::sin(m_dPhase));
        m_dPhase = std::fmod(m_dPhase + step, 2.0 * M_PI);
    }

    const long at = m_lRecorded.load();
    // The last cycle is cut to fit: with 1000 frames wanted, 896 recorded and a period of 128,
    // only 104 are taken.
    const long take = std::min(m_lTarget.load() - at, static_cast<long>(frames));
    if (take <= 0)
        return;
    for (int c = 0; c < 2; ++c)
    {
        const auto* in = static_cast<const float*>(jack_port_get_buffer(m_apIn[c], frames));
        std::copy(in, in + take, m_afRecord[c].begin() + at);
    }
    // Stored after both channels are copied, so a reader that sees the new count finds the samples
    // in place.
    m_lRecorded.store(at + take);
}
} // namespace playertest
