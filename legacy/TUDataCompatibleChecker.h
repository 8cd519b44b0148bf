#pragma once

#include <juce_core/juce_core.h>

class CTUEffectInstanceInfo;
class CTUItemData;
class CTUListData;

// Brings guitar programs and QXR programs written by earlier versions into
// the current form ("Effect_300", "QXR_300") before anything else reads them,
// says whether an item may be loaded at all, and mends two known faults of
// older factory presets.
//
// Only static operations and no state of their own: each works on the
// element it is given, in place, on the caller's thread; the caller owns the
// element and holds whatever lock guards it. Nothing is reported; missing
// elements are skipped and missing attributes read as 0 or empty text.
class CTUDataCompatibleChecker
{
public:
    CTUDataCompatibleChecker() = delete;

    // The one entry for every program item read, added, imported, restored
    // or loaded: "Effect"/"EffectEx" get the guitar-program upgrade,
    // "QXR"/"QXR_200" the QXR upgrade, a misspelt QXR type its right name,
    // anything else nothing. Null does nothing.
    static void ConvertItemIfNeeded(juce::XmlElement* item);
    static void convertEffectItemIfNeeded(juce::XmlElement* item);
    static void convertQXRItemIfNeeded(juce::XmlElement* item);
    // "GREM" or "GRem" becomes "QXR"; the QXR upgrade follows at the next
    // pass, not in this one.
    static void convertWrongItemIfNeeded(juce::XmlElement* item);

    // One module element of a program older than 1.3.0, with the range of the
    // expression pedal when it targets this module's slot (Min and Max are
    // converted by the targeted parameter's rule). The model stays; FxVersion
    // becomes the version of that model's instance. Null modules are ignored;
    // a null pedal leaves the range alone.
    static void convertPedal(juce::XmlElement* module, juce::XmlElement* expPedal); // "Pedal1" or "Pedal2"
    static void convertMod(juce::XmlElement* module, juce::XmlElement* expPedal);
    static void convertDelay(juce::XmlElement* module, juce::XmlElement* expPedal);
    static void convertReverb(juce::XmlElement* module, juce::XmlElement* expPedal);
    static void convertAmp(juce::XmlElement* module, juce::XmlElement* expPedal);

    // Whether the item may be loaded: false for null, the guitar-program
    // check for guitar programs, true otherwise.
    static bool checkProgramCompatibility(CTUItemData* item);
    // Only one earlier release could not read "EffectEx" programs; this one
    // reads them all.
    static bool checkGuitarProgramCompatibility(CTUItemData* item, const juce::String& type);

    // Hooks the settings stores run after loading their files; no settings
    // need changing in this version.
    static void convertAudioFormatToWMAForciblyIfNeeded(juce::XmlElement* settings);
    static void convertBufferSizeTo256ForciblyIfNeeded(juce::XmlElement* settings);
    // Makes the preferences store run both hooks after every load.
    static void installPreferencesChecks();

    // The factory-preset fix of a library written before currentVersion: the
    // misspelt pickup in comments, and the author of one riff preset.
    static void ConvertWrongEffectPresets(CTUListData* list, const juce::String& libraryVersion,
                                          const juce::String& currentVersion);
    // The factory riff preset that older libraries carry without its author.
    static const char* const kAuthorlessFactoryPreset;

    // Where versions and parameter counts of the effect instances come from;
    // null (the start) until the effect manager registers. Without it a
    // version reads 0 and a model's parameter count is its panel's number of
    // controls.
    static void SetEffectInstanceInfo(CTUEffectInstanceInfo* info);
};
