/*
 * Connects the plain function pointers of the effect record to the virtual methods of the effect
 * object. The constructor fills the record and stores the object's address in it; each entry
 * function recovers the object from there and forwards the call. Opcodes pass through the most
 * derived dispatcher first and end in the base, which answers 0. In the other direction, events go
 * out through the host callback kept at construction.
 */
#include "platform/vst/AudioEffectX.h"

namespace
{
AudioEffect* effectOf(AEffect* record)
{
    // The constructor stored an AudioEffect pointer as void*, so the cast must name that same
    // type, not a derived one.
    return static_cast<AudioEffect*>(record->object);
}

VstIntPtr dispatchEntry(AEffect* record, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return effectOf(record)->dispatcher(opcode, index, value, ptr, opt);
}

void processReplacingEntry(AEffect* record, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    effectOf(record)->processReplacing(inputs, outputs, sampleFrames);
}

void setParameterEntry(AEffect* record, VstInt32 index, float value)
{
    effectOf(record)->setParameter(index, value);
}

float getParameterEntry(AEffect* record, VstInt32 index)
{
    return effectOf(record)->getParameter(index);
}
} // namespace

AudioEffect::AudioEffect(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : m_hostCallback(master)
{
    m_effect.dispatcher = dispatchEntry;
    m_effect.processReplacing = processReplacingEntry;
    m_effect.setParameter = setParameterEntry;
    m_effect.getParameter = getParameterEntry;
    m_effect.numPrograms = programs;
    m_effect.numParams = params;
    // The record points back at this very object, so it is valid only as long as the object lives.
    m_effect.object = this;
}

AudioEffect::~AudioEffect() = default;

VstIntPtr AudioEffect::dispatcher(VstInt32 /*opcode*/, VstInt32 /*index*/, VstIntPtr /*value*/, void* /*ptr*/,
                                  float /*opt*/)
{
    return 0;
}

void AudioEffect::setSampleRate(float newSampleRate)
{
    // Relaxed order only keeps the float from being read half written; it does not publish other
    // data written before it.
    __atomic_store(&m_fSampleRate, &newSampleRate, __ATOMIC_RELAXED);
}

float AudioEffect::getSampleRate() const
{
    float rate;
    __atomic_load(&m_fSampleRate, &rate, __ATOMIC_RELAXED);
    return rate;
}

void AudioEffect::getProgramName(char* name)
{
    // Writes just the terminator, so one byte of room is enough.
    if (name != nullptr)
        *name = 0;
}

void AudioEffect::canProcessReplacing(bool state)
{
    if (state)
        m_effect.flags |= kVstEffectFlagCanReplacing;
    else
        m_effect.flags &= ~kVstEffectFlagCanReplacing;
}

AudioEffectX::AudioEffectX(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : AudioEffect(master, programs, params)
{
}

AudioEffectX::~AudioEffectX() = default;

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (opcode == kVstEffectVendorSpecific)
        return vendorSpecific(index, value, ptr, opt);
    return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
}

bool AudioEffectX::sendVstEventsToHost(VstEvents* events)
{
    audioMasterCallback host = getHostCallback();
    if (host == nullptr)
        return false;
    // Only an answer of exactly 1 counts as accepted; without a host the events are not delivered
    // and the result is false.
    return host(getAeffect(), kVstHostProcessEvents, 0, 0, events, 0.0f) == 1;
}
