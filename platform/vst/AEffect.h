#pragma once

// The plug-in record, the host callback and the event records of our in-process
// effect modules. The shapes follow the 2.4 generation of the common plug-in
// interface, reduced to what the modules and their host use.

#include <cstddef>
#include <cstdint>

using VstInt32 = std::int32_t;
using VstIntPtr = std::intptr_t;

struct AEffect;

// Host callback: record, opcode, index, value, pointer, opt → result.
using audioMasterCallback = VstIntPtr (*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                          VstIntPtr value, void* ptr, float opt);

using AEffectDispatcherProc = VstIntPtr (*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                            VstIntPtr value, void* ptr, float opt);
using AEffectProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs,
                                    VstInt32 sampleFrames);
using AEffectSetParameterProc = void (*)(AEffect* effect, VstInt32 index, float value);
using AEffectGetParameterProc = float (*)(AEffect* effect, VstInt32 index);

// Opcodes the effect's dispatcher answers.
enum VstEffectOpcode : VstInt32
{
    kVstEffectVendorSpecific = 50 // routed to AudioEffectX::vendorSpecific (index, value, ptr, opt)
};

// Opcodes a module sends to its host.
enum VstHostOpcode : VstInt32
{
    kVstHostProcessEvents = 8 // ptr: a VstEvents list the host reads during the call
};

// Bits of AEffect::flags.
enum VstEffectFlags : VstInt32
{
    kVstEffectFlagCanReplacing = 1 << 4 // the effect processes in replacing mode
};

// Result of getPlugCategory.
enum VstPlugCategory : VstInt32
{
    kVstPlugCategoryUnknown = 0,
    kVstPlugCategoryEffect = 1
};

// A four-character id as the big-endian integer hosts see: "HPFT" is 0x48504654.
constexpr VstInt32 vstFourCharId(const char (&code)[5])
{
    return static_cast<VstInt32>((static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24)
                                 | (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16)
                                 | (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8)
                                 | static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])));
}

// The record an effect hands to its host. object leads back to the AudioEffect.
struct AEffect
{
    AEffectDispatcherProc dispatcher = nullptr;
    AEffectProcessProc processReplacing = nullptr;
    AEffectSetParameterProc setParameter = nullptr;
    AEffectGetParameterProc getParameter = nullptr;
    VstInt32 numPrograms = 0;
    VstInt32 numParams = 0;
    VstInt32 numInputs = 1;
    VstInt32 numOutputs = 2;
    VstInt32 flags = 0;
    VstInt32 initialDelay = 0;          // latency in samples reported to the host
    VstInt32 uniqueID = vstFourCharId("NoEf");
    VstInt32 version = 1;
    void* object = nullptr;             // the AudioEffect behind this record
    void* user = nullptr;               // free for the host
};

enum VstEventType : VstInt32
{
    kVstMidiType = 1
};

// Generic event header; every event record starts with these four words.
struct VstEvent
{
    VstInt32 type;
    VstInt32 byteSize;    // byte size of the record (32 for MIDI)
    VstInt32 deltaFrames; // sample offset within the current block
    VstInt32 flags;
    char data[16];
};

// A MIDI event: 32 bytes.
struct VstMidiEvent
{
    VstInt32 type = kVstMidiType;
    VstInt32 byteSize = 32;
    VstInt32 deltaFrames = 0;
    VstInt32 flags = 0;
    VstInt32 noteLength = 0;
    VstInt32 noteOffset = 0;
    char midiData[4] = { 0, 0, 0, 0 };
    char detune = 0;
    char noteOffVelocity = 0;
    char reserved1 = 0;
    char reserved2 = 0;
};

// A list of events; events holds numEvents pointers (room for two in the record itself).
struct VstEvents
{
    VstInt32 numEvents = 0;
    VstIntPtr reserved = 0;
    VstEvent* events[2] = { nullptr, nullptr };
};

static_assert(sizeof(VstMidiEvent) == 32, "a MIDI event record is 32 bytes");
static_assert(sizeof(VstEvent) == 32, "an event header record is 32 bytes");
