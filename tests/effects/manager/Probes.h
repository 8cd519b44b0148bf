/*
 * Lets tests see what the manager hands to its modules by putting a recording module in every
 * instance. ProbeManager overrides the creation hook, and each probe it returns keeps the planes,
 * parameters and fan-out calls it gets, scales its input by its own gain and appends to the one
 * log the manager owns. That shared log gives the order across modules, and the fields of a probe
 * tell what a single module received.
 */
#pragma once

#include "effects/TUEffectAttributes.h"
#include "effects/manager/TUEffectFactory.h"
#include "effects/manager/TUEffectManager.h"

#include <algorithm>

#include <array>
#include <map>
#include <string>
#include <vector>

// A module that records what the chain hands it and multiplies its planes by
// a known gain, so that routing shows in the output.
class ProbeModule : public AudioEffectX
{
public:
    ProbeModule(int type, int kind, float gain, std::vector<std::string>* log)
        : AudioEffectX(nullptr, 0, 0), m_type(type), m_kind(kind), m_gain(gain), m_log(log) {}

    static constexpr int kPlanes = 3;
    static constexpr int kKeptFrames = 8;

    void processReplacing(float** in, float** out, VstInt32 frames) override
    {
        ++processCalls;
        // All three input planes are read even when planesWritten is 1, so the caller must supply
        // them. A block shorter than eight frames leaves older samples behind it.
        for (int c = 0; c < kPlanes; ++c)
            for (int k = 0; k < kKeptFrames && k < frames; ++k)
                received[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)] = in[c][k];
        for (int c = 0; c < planesWritten; ++c)
            for (int k = 0; k < frames; ++k)
                out[c][k] = in[c][k] * m_gain;
        record("process");
    }
    VstIntPtr vendorSpecific(VstInt32 opcode, VstIntPtr index, void* data, float) override
    {
        if (opcode == 0)
            parameters[static_cast<int>(index)] = *static_cast<float*>(data);
        if (opcode == 10)
            record("clear");
        return 0;
    }
    void setBlockSize(VstInt32 frames) override { ++fanOutCalls["blockSize"]; AudioEffectX::setBlockSize(frames); }
    void setSampleRate(float rate) override { ++fanOutCalls["sampleRate"]; AudioEffectX::setSampleRate(rate); }
    void resume() override { ++fanOutCalls["resume"]; }
    void suspend() override { ++fanOutCalls["suspend"]; }

    int processCalls = 0;
    int planesWritten = 2;
    std::array<std::array<float, kKeptFrames>, kPlanes> received {};
    std::map<int, float> parameters;
    std::map<std::string, int> fanOutCalls;

private:
    void record(const char* what)
    {
        if (m_log != nullptr)
            m_log->push_back(std::to_string(m_type) + "/" + std::to_string(m_kind) + " " + what);
    }

    int m_type;
    int m_kind;
    float m_gain;
    std::vector<std::string>* m_log;
};

// A manager whose every instance is a probe. Gains are distinct per slot so
// each module's pass shows: type t kind k multiplies by 1 + t / 10 + k / 100.
class ProbeManager : public CTUEffectManager
{
public:
    // The call has to sit in this constructor: during the base constructor the override of
    // CreateModule would not be reached yet, and log and created would not exist.
    ProbeManager() { CreateAllVstInstances(); }

    // Type 5 kind 2, for example, gives 1 + 0.5 + 0.02 = 1.52.
    static float gainOf(int type, int kind) { return 1.0f + static_cast<float>(type) / 10.0f + static_cast<float>(kind) / 100.0f; }

    ProbeModule* probe(int group, int slot, int model) { return static_cast<ProbeModule*>(GetVstInstance(group, slot, model)); }

    std::vector<std::string> log;
    int created = 0;

protected:
    AudioEffectX* CreateModule(int type, int kind) override
    {
        ++created;
        return new ProbeModule(type, kind, gainOf(type, kind), &log);
    }
};
