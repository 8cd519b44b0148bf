#pragma once

#include "platform/vst/AudioEffect.h"

// The extended plug-in base: names, vendor data, category, the vendor-specific
// command entry and events sent to the host.
class AudioEffectX : public AudioEffect
{
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    ~AudioEffectX() override;

    // Routes kVstEffectVendorSpecific to vendorSpecific (index, value, ptr, opt).
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    virtual bool getEffectName(char* /*name*/) { return false; }
    virtual bool getProductString(char* /*text*/) { return false; }
    virtual bool getVendorString(char* /*text*/) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual VstInt32 getPlugCategory() { return kVstPlugCategoryUnknown; }
    virtual VstIntPtr vendorSpecific(VstInt32 /*lArg*/, VstIntPtr /*lArg2*/, void* /*ptrArg*/, float /*floatArg*/)
    {
        return 0;
    }

    // Hands the list to the host callback with kVstHostProcessEvents; true when
    // the host answered 1. Without a host callback nothing is sent.
    virtual bool sendVstEventsToHost(VstEvents* events);
};
