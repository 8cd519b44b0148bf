#pragma once

#include "platform/vst/AEffect.h"

// The plug-in base class: owns the record it hands to the host and forwards the
// record's entry points to its virtual operations. Our modules are created in
// process and are reached mostly through these operations directly.
class AudioEffect
{
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // The record for the host; its object field leads back to this instance.
    AEffect* getAeffect() { return &m_effect; }

    // Opcode dispatcher behind AEffect::dispatcher; unknown opcodes give 0.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float newSampleRate);
    virtual void setBlockSize(VstInt32 newBlockSize) { m_iBlockSize = newBlockSize; }

    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
    virtual void process(float** /*inputs*/, float** /*outputs*/, VstInt32 /*sampleFrames*/) {}

    virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}
    virtual float getParameter(VstInt32 /*index*/) { return 0.0f; }
    virtual void getParameterName(VstInt32 /*index*/, char* /*text*/) {}
    virtual void getParameterDisplay(VstInt32 /*index*/, char* /*text*/) {}
    virtual void getParameterLabel(VstInt32 /*index*/, char* /*text*/) {}

    virtual void setProgramName(char* /*name*/) {}
    virtual void getProgramName(char* name);

    // The rate is read on the audio thread while the message thread may set it:
    // one word with relaxed atomic access.
    float getSampleRate() const;
    VstInt32 getBlockSize() const { return m_iBlockSize; }

    void setUniqueID(VstInt32 id) { m_effect.uniqueID = id; }
    void setNumInputs(VstInt32 inputs) { m_effect.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) { m_effect.numOutputs = outputs; }
    void setInitialDelay(VstInt32 delay) { m_effect.initialDelay = delay; }
    void canProcessReplacing(bool state = true);

protected:
    // The host callback given at construction (may be null in tests).
    audioMasterCallback getHostCallback() const { return m_hostCallback; }

private:
    audioMasterCallback m_hostCallback;
    float m_fSampleRate = 44100.0f; // replaced by setSampleRate
    VstInt32 m_iBlockSize = 1024;   // replaced by setBlockSize of this base only
    AEffect m_effect;
};
