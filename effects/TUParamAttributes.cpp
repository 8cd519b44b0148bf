/*
 * Describes the panel of every model as rows of controls followed by on/off switches, and answers
 * questions about single rows. Small constexpr builders fill the row records, arrays of tables map
 * a model number to its rows, and selectTable picks the array by slot. A look-up resolves slot and
 * model through Resolve, selects the table and reads the row through RowOrNone or SwitchRowOrNone,
 * which substitute kNoRow outside the table. Switch numbers are turned into row numbers by
 * counting the controls, so controls must stand before switches in each table. Localized tooltip
 * texts come from the shared CGRVResource instance.
 */
#include "effects/TUAttributeTable.h"
#include "effects/TUEffectAttributes.h"
#include "foundation/GRVResource.h"

namespace
{
constexpr bool kMulti = true;
constexpr bool kSingle = false;

// The builders are constexpr so that the tables below are constants, usable without any start-up
// code having run. A knob's multiple-states flag is fixed at true; the tooltip offset is (0, 0)
// unless given.
constexpr ParamAttr Knob(const char* image, int x, int y, const char* key, int offsetX = 0, int offsetY = 0)
{
    return { ParamAttr::kControl, ParamAttr::kKnob, image, "", true, { x, y }, key, { offsetX, offsetY } };
}

// A button is of kind kControl, so it counts as a parameter of the effect and not as a bypass
// switch. The caller chooses its states: kMulti for the wah type and the delay hold, kSingle for
// the flanger's LFO trigger.
constexpr ParamAttr Button(const char* image, bool multipleStates, int x, int y, const char* key, int offsetX = 0,
                           int offsetY = 0)
{
    return { ParamAttr::kControl, ParamAttr::kButton, image, "", multipleStates, { x, y }, key, { offsetX, offsetY } };
}

// Only this builder and Fader take two images: the back comes first, then the top, the order in
// which GetParamControlImageName returns them.
constexpr ParamAttr PedalSlider(const char* back, const char* top, int x, int y, const char* key, int offsetX = 0,
                                int offsetY = 0)
{
    return { ParamAttr::kControl, ParamAttr::kPedalSlider, back, top, true, { x, y }, key, { offsetX, offsetY } };
}

// Unlike the other control builders it takes no tooltip offset; each fader gets (0, 0).
constexpr ParamAttr Fader(const char* back, const char* top, int x, int y, const char* key)
{
    return { ParamAttr::kControl, ParamAttr::kFader, back, top, true, { x, y }, key, { 0, 0 } };
}

// The kind kSwitch keeps the row out of GetNumVstParams, while its control type is still kButton.
// To give a position, the state flag has to be spelled out first, as it comes before x and y.
constexpr ParamAttr Switch(const char* image, bool multipleStates = kSingle, int x = 0, int y = 0)
{
    return { ParamAttr::kSwitch, ParamAttr::kButton, image, "", multipleStates, { x, y }, "", { 0, 0 } };
}

// Every amplifier shows the same seven knobs and its on/off toggle; only the
// knob strip and the knobs' places differ.
constexpr std::array<ParamAttr, 8> ampTable(const char* image, const std::array<int, 7>& x, int y)
{
    // x[i] belongs to row i, not to the i-th knob from the left, so a table can swap knobs on the
    // panel without changing which parameter a row stands for. The outer braces open the
    // std::array and the inner ones its built-in array.
    return { {
        Knob(image, x[0], y, "Hint_Amp_Common_Gain"),
        Knob(image, x[1], y, "Hint_Amp_Common_ZRGain"),
        Knob(image, x[2], y, "Hint_Amp_Common_Treble"),
        Knob(image, x[3], y, "Hint_Amp_Common_Middle"),
        Knob(image, x[4], y, "Hint_Amp_Common_Bass"),
        Knob(image, x[5], y, "Hint_Amp_Common_Output"),
        Knob(image, x[6], y, "Hint_Amp_Common_Presence"),
        Switch("EffectButtonAmpToggle", kMulti, 37, 15),
    } };
}

// A cabinet has no controls of its own, only its on/off toggle.
constexpr ParamAttr kCabinetSwitch = Switch("EffectButtonAmpToggle", kMulti, 37, 15);

// Row 0 is the control and row 1 the switch. selectTable hands this table out for slot 0 whatever
// the model number is.
constexpr ParamAttr sm_amGainAttrs[] = {
    Knob("KnobComp", 504, 16, "Hint_Gain_Level"),
    Switch("EffectButtonStompSwitch"),
};

constexpr ParamAttr sm_amNoiseReductionAttrs[] = {
    Knob("KnobStomp", 504, 16, "Hint_NoiseRed_Sens"),
    Switch("EffectButtonStompSwitch"),
};

// Table 0 of the pedals: two controls, so switch number 0 is row 2.
constexpr ParamAttr sm_amPedalCompAttrs[] = {
    Knob("KnobComp", 53, 46, "Hint_Pedal_Comp_Sensitivity"),
    Knob("KnobComp", 129, 46, "Hint_Pedal_Comp_Level"),
    Switch("EffectButtonStompSwitch"),
};

// The knobs stand 50 apart here, against 75 in Auto Wah, so positions cannot be derived from a
// common step.
constexpr ParamAttr sm_amPedalAcousticAttrs[] = {
    Knob("KnobComp", 50, 19, "Hint_Pedal_Acoustic_Body"),
    Knob("KnobComp", 100, 19, "Hint_Pedal_Acoustic_Bass"),
    Knob("KnobComp", 150, 19, "Hint_Pedal_Acoustic_Treble"),
    Knob("KnobComp", 200, 19, "Hint_Pedal_Acoustic_Type"),
    Switch("EffectButtonStompSwitch"),
};

// The default program runs this model in slot 2. Its only parameter is row 0, the slider, and the
// bypass switch follows as row 1.
constexpr ParamAttr sm_amPedalVolumeAttrs[] = {
    PedalSlider("SliderVolumePedalBack", "SliderVolumePedalTop", 77, 57, "Hint_Pedal_Volume_Volume"),
    Switch("EffectButtonNorbWah", kMulti),
};

// Three control types mix here. The Type button is a parameter although it shares its image with
// the bypass switch below: rows 0 to 3 are controls, and only row 4 is found by the bypass
// look-ups. The Manual slider takes its top image from the volume pedal's slider.
constexpr ParamAttr sm_amPedalNorbWahAttrs[] = {
    Knob("KnobKC", 196, 17, "Hint_Pedal_NorbWah_Close"),
    Knob("KnobKC", 495, 17, "Hint_Pedal_NorbWah_Open"),
    PedalSlider("SliderNorbWahBack", "SliderVolumePedalTop", 125, 57, "Hint_Pedal_NorbWah_Manual", 5, 5),
    Button("EffectButtonNorbWah", kMulti, 0, 0, "Hint_Pedal_NorbWah_Type", 8, 8),
    Switch("EffectButtonNorbWah", kMulti),
};

// The tooltip of Type alone is moved, by (60, 12); the other rows keep (0, 0).
constexpr ParamAttr sm_amPedalAutoWahAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Pedal_AutoWah_Sens"),
    Knob("KnobStomp", 279, 16, "Hint_Pedal_AutoWah_Polarity"),
    Knob("KnobStomp", 354, 16, "Hint_Pedal_AutoWah_Attack"),
    Knob("KnobStomp", 429, 16, "Hint_Pedal_AutoWah_Type", 60, 12),
    Switch("EffectButtonStompSwitch"),
};

// Its toggle copies the amplifiers' one in image, states and place, (37, 15).
constexpr ParamAttr sm_amPedalUVibeAttrs[] = {
    Knob("KnobKC", 196, 15, "Hint_Pedal_UVibe_Speed"),
    Knob("KnobKC", 271, 15, "Hint_Pedal_UVibe_Depth"),
    Knob("KnobKC", 346, 15, "Hint_Pedal_UVibe_Mix"),
    Switch("EffectButtonAmpToggle", kMulti, 37, 15),
};

// The steps between knobs are 75, 76, 75 and 75, so each x is given outright and not computed.
constexpr ParamAttr sm_amPedalBlkOrgPhaseAttrs[] = {
    Knob("KnobComp", 201, 16, "Hint_Pedal_BlkOrgPhase_Speed"),
    Knob("KnobComp", 276, 16, "Hint_Pedal_BlkOrgPhase_Depth"),
    Knob("KnobComp", 352, 16, "Hint_Pedal_BlkOrgPhase_Resonance"),
    Knob("KnobComp", 427, 16, "Hint_Pedal_BlkOrgPhase_Manual"),
    Knob("KnobComp", 502, 16, "Hint_Pedal_BlkOrgPhase_Type"),
    Switch("EffectButtonStompSwitch"),
};

// Three controls put the switch at row 3; its image belongs to this model alone, unlike the common
// stomp switch.
constexpr ParamAttr sm_amPedalOctaveAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Pedal_Octave_Direct"),
    Knob("KnobStomp", 279, 16, "Hint_Pedal_Octave_1Octave"),
    Knob("KnobStomp", 354, 16, "Hint_Pedal_Octave_2Octave"),
    Switch("EffectButtonOctave"),
};

constexpr ParamAttr sm_amPedalRingModAttrs[] = {
    Knob("KnobComp", 201, 16, "Hint_Pedal_RingModulator_Direct"),
    Knob("KnobComp", 276, 16, "Hint_Pedal_RingModulator_Effect"),
    Knob("KnobComp", 351, 16, "Hint_Pedal_RingModulator_Filter"),
    Knob("KnobComp", 426, 16, "Hint_Pedal_RingModulator_Manual"),
    Switch("EffectButtonStompSwitch"),
};

constexpr ParamAttr sm_amPedalTrebleBoostAttrs[] = {
    Knob("KnobKC", 196, 19, "Hint_Pedal_TrebleBoost_Drive"),
    Knob("KnobKC", 271, 19, "Hint_Pedal_TrebleBoost_Level"),
    Knob("KnobKC", 346, 19, "Hint_Pedal_TrebleBoost_Tone"),
    Switch("EffectButtonStompSwitch"),
};

// With m_iSelectedSlot 1 and model 10 in that slot, the default program leads to this panel when
// both arguments are -1.
constexpr ParamAttr sm_amPedalTubeODAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Pedal_TubeOD_Drive"),
    Knob("KnobStomp", 279, 16, "Hint_Pedal_TubeOD_Level"),
    Knob("KnobStomp", 354, 16, "Hint_Pedal_TubeOD_Tone"),
    Switch("EffectButtonTubeOD"),
};

constexpr ParamAttr sm_amPedalSuperODAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Pedal_SuperOD_Drive"),
    Knob("KnobStomp", 279, 16, "Hint_Pedal_SuperOD_Level"),
    Knob("KnobStomp", 354, 16, "Hint_Pedal_SuperOD_Tone"),
    Switch("EffectButtonSuperOD"),
};

// kSingle is the default but must be written here to reach the x argument; the switch stands at
// (60, 0).
constexpr ParamAttr sm_amPedalBoutiqueAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Pedal_Boutique_Drive"),
    Knob("KnobStomp", 279, 16, "Hint_Pedal_Boutique_Level"),
    Knob("KnobStomp", 354, 16, "Hint_Pedal_Boutique_Tone"),
    Switch("EffectButtonStompSwitch", kSingle, 60, 0),
};

constexpr ParamAttr sm_amPedalFatDistAttrs[] = {
    Knob("KnobComp", 201, 16, "Hint_Pedal_FatDist_Drive"),
    Knob("KnobComp", 276, 16, "Hint_Pedal_FatDist_Level"),
    Knob("KnobComp", 351, 16, "Hint_Pedal_FatDist_Tone"),
    Switch("EffectButtonStompSwitch"),
};

// Placed at index 14 of kPedalTables, the number of "Orange Dist" among the model names.
constexpr ParamAttr sm_amPedalOrgangeDistAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Pedal_OrangeDist_Drive"),
    Knob("KnobStomp", 279, 16, "Hint_Pedal_OrangeDist_Level"),
    Knob("KnobStomp", 354, 16, "Hint_Pedal_OrangeDist_Tone"),
    Switch("EffectButtonOrangeDist"),
};

// Three tone controls instead of one make five parameters, so switch 0 is row 5 here but row 3 in
// Orange Dist.
constexpr ParamAttr sm_amPedalMetalDistAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Pedal_MetalDist_Drive"),
    Knob("KnobStomp", 279, 16, "Hint_Pedal_MetalDist_Level"),
    Knob("KnobStomp", 354, 16, "Hint_Pedal_MetalDist_Treble"),
    Knob("KnobStomp", 429, 16, "Hint_Pedal_MetalDist_Middle"),
    Knob("KnobStomp", 505, 16, "Hint_Pedal_MetalDist_Bass"),
    Switch("EffectButtonMetalDist"),
};

constexpr ParamAttr sm_amPedalFuzzAttrs[] = {
    Knob("KnobComp", 202, 16, "Hint_Pedal_Fuzz_Drive"),
    Knob("KnobComp", 277, 16, "Hint_Pedal_Fuzz_Level"),
    Knob("KnobComp", 352, 16, "Hint_Pedal_Fuzz_Tone"),
    Switch("EffectButtonStompSwitch"),
};

// The last pedal, model 17. Model 18 has no panel, although GetModelFullName would clamp it to
// this model's name.
constexpr ParamAttr sm_amPedalOctaFuzzAttrs[] = {
    Knob("KnobStomp", 205, 18, "Hint_Pedal_OctaFuzz_Drive"),
    Knob("KnobStomp", 280, 18, "Hint_Pedal_OctaFuzz_Level"),
    Knob("KnobStomp", 355, 18, "Hint_Pedal_OctaFuzz_Tone"),
    Switch("EffectButtonStompSwitch"),
};

// NORB KT12 has Output and Presence the other way round.
constexpr auto sm_amAmpKT12Attrs = ampTable("KnobKC", { 6, 81, 156, 231, 306, 456, 381 }, 47);
// From here Output and Presence run left to right as rows 5 and 6; only KT12 above swaps 456 and
// 381.
constexpr auto sm_amAmpKT12TBAttrs = ampTable("KnobKT", { 6, 81, 156, 231, 306, 381, 456 }, 47);
constexpr auto sm_amAmpKT24Attrs = ampTable("KnobKC", { 6, 81, 156, 231, 306, 381, 456 }, 47);
constexpr auto sm_amAmpKT24TBAttrs = ampTable("KnobKT", { 6, 81, 156, 231, 306, 381, 456 }, 47);
// The fourteen panels from here to Boutique Metal have equal positions and knob strip. A negative
// x is valid because positions are signed. The steps are 75 except around the fifth knob, 221 to
// 294 and 294 to 371, which are 73 and 77.
constexpr auto sm_amAmpUKBluesAttrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpUK68PAttrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpUK80SAttrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpUK90SAttrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpUKModernAttrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpUSModernAttrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpUSHiGainAttrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpBoutiqueODAttrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpBoutiqueCLAttrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpBlack2x12Attrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpTweed1x12Attrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpTweed4x10Attrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpUKModern2Attrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
constexpr auto sm_amAmpBoutiqueMetalAttrs = ampTable("KnobKC", { -4, 71, 146, 221, 294, 371, 446 }, 45);
// Back to the positions of the KT panels: first knob at 6, y at 47, with the KnobKT strip.
constexpr auto sm_amAmpModdedODAttrs = ampTable("KnobKT", { 6, 81, 156, 231, 306, 381, 456 }, 47);

// With a single row and no control, GetNumVstParams is 0 and switch 0 is row 0. The arrays for the
// twelve cabinets hold this same row and differ only by name.
constexpr ParamAttr sm_amCabTweed1x8Attrs[] = { kCabinetSwitch };
constexpr ParamAttr sm_amCabTweed1x12Attrs[] = { kCabinetSwitch };
constexpr ParamAttr sm_amCabTweed4x10Attrs[] = { kCabinetSwitch };
constexpr ParamAttr sm_amCabBlack2x10Attrs[] = { kCabinetSwitch };
constexpr ParamAttr sm_amCabBlack2x12Attrs[] = { kCabinetSwitch };
constexpr ParamAttr sm_amCabNorbKT12Attrs[] = { kCabinetSwitch };
constexpr ParamAttr sm_amCabNorbKT24Attrs[] = { kCabinetSwitch };
constexpr ParamAttr sm_amCabNorbKX100HAttrs[] = { kCabinetSwitch };
constexpr ParamAttr sm_amCabNorbKC410Attrs[] = { kCabinetSwitch };
constexpr ParamAttr sm_amCabUKH304x12Attrs[] = { kCabinetSwitch };
constexpr ParamAttr sm_amCabUKT754x12Attrs[] = { kCabinetSwitch };
constexpr ParamAttr sm_amCabUSV304x12Attrs[] = { kCabinetSwitch };
// First modulation model. Four knobs put the switch at row 4, and Mode takes the place that Mix
// has in the next two panels.
constexpr ParamAttr sm_amModClassicChorusAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Mod_ClassicChorus_Speed"),
    Knob("KnobStomp", 279, 16, "Hint_Mod_ClassicChorus_Depth"),
    Knob("KnobStomp", 354, 16, "Hint_Mod_ClassicChorus_Manual"),
    Knob("KnobStomp", 429, 16, "Hint_Mod_ClassicChorus_Mode"),
    Switch("EffectButtonStompSwitch"),
};

// Time stands where the neighbouring choruses have Manual, so a row number alone does not tell
// which quantity it controls.
constexpr ParamAttr sm_amModMultiTapChorusAttrs[] = {
    Knob("KnobComp", 204, 16, "Hint_Mod_MultiTapChorus_Speed"),
    Knob("KnobComp", 279, 16, "Hint_Mod_MultiTapChorus_Depth"),
    Knob("KnobComp", 354, 16, "Hint_Mod_MultiTapChorus_Time"),
    Knob("KnobComp", 429, 16, "Hint_Mod_MultiTapChorus_Mix"),
    Switch("EffectButtonStompSwitch"),
};

constexpr ParamAttr sm_amModStereoChorusAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Mod_StereoChorus_Speed"),
    Knob("KnobStomp", 279, 16, "Hint_Mod_StereoChorus_Depth"),
    Knob("KnobStomp", 354, 16, "Hint_Mod_StereoChorus_Manual"),
    Knob("KnobStomp", 429, 16, "Hint_Mod_StereoChorus_Mix"),
    Switch("EffectButtonStompSwitch"),
};

// The LFO trigger is a button but a parameter, row 6. That makes seven controls, and the bypass
// switch becomes row 7. Like the amplifiers' seven, this stays below the ten values a module
// record stores.
constexpr ParamAttr sm_amModClassicFlangerAttrs[] = {
    Knob("KnobComp", 201, 15, "Hint_Mod_ClassicFlanger_Speed"),
    Knob("KnobComp", 276, 15, "Hint_Mod_ClassicFlanger_Depth"),
    Knob("KnobComp", 352, 15, "Hint_Mod_ClassicFlanger_Resonance"),
    Knob("KnobComp", 427, 15, "Hint_Mod_ClassicFlanger_Manual"),
    Knob("KnobComp", 502, 15, "Hint_Mod_ClassicFlanger_Offset"),
    Knob("KnobComp", 577, 15, "Hint_Mod_ClassicFlanger_Mix"),
    Button("EffectButtonClassicFlanger", kSingle, 0, 35, "Hint_Mod_ClassicFlanger_LFOTrigger"),
    Switch("EffectButtonStompSwitch"),
};

// The strip is shared with Filtron. The two speeds are separate parameters, rows 0 and 3, with
// depth and resonance between them.
constexpr ParamAttr sm_amModBiChorusAttrs[] = {
    Knob("KnobBiChorus", 204, 16, "Hint_Mod_BiChorus_Speed1"),
    Knob("KnobBiChorus", 279, 16, "Hint_Mod_BiChorus_Depth"),
    Knob("KnobBiChorus", 354, 16, "Hint_Mod_BiChorus_Resonance"),
    Knob("KnobBiChorus", 429, 16, "Hint_Mod_BiChorus_Speed2"),
    Knob("KnobBiChorus", 503, 16, "Hint_Mod_BiChorus_Mode"),
    Knob("KnobBiChorus", 578, 16, "Hint_Mod_BiChorus_Mix"),
    Switch("EffectButtonStompSwitch"),
};

// The only panel with two switch rows, and the default program's modulation model, number 5. Five
// knobs precede them, so GetNumBypassParams is 2, switch 0 is row 5 and switch 1 is row 6. Both
// are at (100, 0) and are told apart by image.
constexpr ParamAttr sm_amModDuoPhaseAttrs[] = {
    Knob("KnobDuoPhase", 203, 16, "Hint_Mod_DuoPhase_Speed1"),
    Knob("KnobDuoPhase", 278, 16, "Hint_Mod_DuoPhase_Depth"),
    Knob("KnobDuoPhase", 353, 16, "Hint_Mod_DuoPhase_Resonance"),
    Knob("KnobDuoPhase", 428, 16, "Hint_Mod_DuoPhase_Speed2"),
    Knob("KnobDuoPhase", 503, 16, "Hint_Mod_DuoPhase_Mode"),
    Switch("EffectButtonRackSquare", kMulti, 100, 0),
    Switch("EffectButtonDuoPhase", kMulti, 100, 0),
};

constexpr ParamAttr sm_amModTextremAttrs[] = {
    Knob("KnobKC", 195, 16, "Hint_Mod_Textrem_Speed"),
    Knob("KnobKC", 270, 16, "Hint_Mod_Textrem_Depth"),
    Knob("KnobKC", 345, 16, "Hint_Mod_Textrem_Spread"),
    Knob("KnobKC", 420, 16, "Hint_Mod_Textrem_Level"),
    Switch("EffectButtonAmpToggle", kMulti, 37, 15),
};

// The speed switch is the fifth row, index 4, and DeriveFootSWState reads stored value 4 for model
// 7, so the two have to move together. Being a knob in the table, it is still counted as a
// control.
constexpr ParamAttr sm_amModRotaryAttrs[] = {
    Knob("KnobDuoPhase", 202, 16, "Hint_Mod_Rotary_Speed1"),
    Knob("KnobDuoPhase", 277, 16, "Hint_Mod_Rotary_Depth"),
    Knob("KnobDuoPhase", 352, 16, "Hint_Mod_Rotary_Speed2"),
    Knob("KnobDuoPhase", 427, 16, "Hint_Mod_Rotary_Accel"),
    Knob("KnobDuoPhase", 502, 16, "Hint_Mod_Rotary_SpeedSW"),
    Switch("EffectButtonStompSwitch"),
};

// The switch has a negative y, -100, with a positive x; both are plain signed coordinates.
constexpr ParamAttr sm_amModPitchShifterAttrs[] = {
    Knob("KnobStage2", 204, 15, "Hint_Mod_PitchShifter_Pitch"),
    Knob("KnobStage2", 279, 15, "Hint_Mod_PitchShifter_Fine"),
    Knob("KnobStage2", 354, 15, "Hint_Mod_PitchShifter_Tracking"),
    Knob("KnobStage2", 429, 15, "Hint_Mod_PitchShifter_Direct"),
    Knob("KnobStage2", 504, 15, "Hint_Mod_PitchShifter_Effect"),
    Switch("EffectButtonRackSquare", kMulti, 100, -100),
};

// This is the modulation slot's Mod Delay, model 9. The delay slot has its own model of that name,
// number 3, with other controls and keys beginning "Hint_Delay".
constexpr ParamAttr sm_amModModDelayAttrs[] = {
    Knob("KnobComp", 201, 16, "Hint_Mod_ModDelay_Speed"),
    Knob("KnobComp", 276, 16, "Hint_Mod_ModDelay_Depth"),
    Knob("KnobComp", 352, 16, "Hint_Mod_ModDelay_Feedback"),
    Knob("KnobComp", 427, 16, "Hint_Mod_ModDelay_Time"),
    Knob("KnobComp", 502, 16, "Hint_Mod_ModDelay_Mode"),
    Knob("KnobComp", 577, 16, "Hint_Mod_ModDelay_Mix"),
    Switch("EffectButtonStompSwitch", kSingle, -100, -20),
};

// Its rows mean the same as in Talk Mod except row 2, Resonance here and Type there.
constexpr ParamAttr sm_amModFiltronAttrs[] = {
    Knob("KnobBiChorus", 201, 16, "Hint_Mod_Filtron_Attack"),
    Knob("KnobBiChorus", 276, 16, "Hint_Mod_Filtron_Depth"),
    Knob("KnobBiChorus", 352, 16, "Hint_Mod_Filtron_Resonance"),
    Knob("KnobBiChorus", 427, 16, "Hint_Mod_Filtron_Manual"),
    Knob("KnobBiChorus", 502, 16, "Hint_Mod_Filtron_Polarity"),
    Knob("KnobBiChorus", 577, 16, "Hint_Mod_Filtron_Sensitivity"),
    Switch("EffectButtonStompSwitch", kSingle, 150, 0),
};

constexpr ParamAttr sm_amModTalkModAttrs[] = {
    Knob("KnobStomp", 201, 16, "Hint_Mod_TalkMod_Attack"),
    Knob("KnobStomp", 276, 16, "Hint_Mod_TalkMod_Depth"),
    Knob("KnobStomp", 352, 16, "Hint_Mod_TalkMod_Type"),
    Knob("KnobStomp", 427, 16, "Hint_Mod_TalkMod_Manual"),
    Knob("KnobStomp", 502, 16, "Hint_Mod_TalkMod_Polarity"),
    Knob("KnobStomp", 577, 16, "Hint_Mod_TalkMod_Sensitivity"),
    Switch("EffectButtonStompSwitch"),
};

// Model 0 of the delays and the default program's choice for slot 7. Time, Feedback and Tone are
// rows 0 to 2 in each delay panel; what follows varies.
constexpr ParamAttr sm_amDelayEchoPlusAttrs[] = {
    Knob("KnobKC", 196, 17, "Hint_Delay_EchoPlus_Time"),
    Knob("KnobKC", 271, 17, "Hint_Delay_EchoPlus_Feedback"),
    Knob("KnobKC", 346, 17, "Hint_Delay_EchoPlus_Tone"),
    Knob("KnobKC", 421, 17, "Hint_Delay_EchoPlus_LoDamp"),
    Knob("KnobKC", 496, 17, "Hint_Delay_EchoPlus_Mix"),
    Switch("EffectButtonAmpToggle", kMulti, 37, 15),
};

constexpr ParamAttr sm_amDelayMultiHeadAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Delay_MultiHead_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Delay_MultiHead_Feedback"),
    Knob("KnobStomp", 354, 16, "Hint_Delay_MultiHead_Tone"),
    Knob("KnobStomp", 429, 16, "Hint_Delay_MultiHead_Mode"),
    Knob("KnobStomp", 504, 16, "Hint_Delay_MultiHead_Mix"),
    Switch("EffectButtonAmpToggle", kMulti, 37, 15),
};

constexpr ParamAttr sm_amDelayAnalogDelayAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Delay_AnalogDelay_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Delay_AnalogDelay_Feedback"),
    Knob("KnobStomp", 354, 16, "Hint_Delay_AnalogDelay_Tone"),
    Knob("KnobStomp", 429, 16, "Hint_Delay_AnalogDelay_Mix"),
    Switch("EffectButtonAnalogDelay"),
};

constexpr ParamAttr sm_amDelayModDelayAttrs[] = {
    Knob("KnobStage1", 204, 16, "Hint_Delay_ModDelay_Time"),
    Knob("KnobStage1", 279, 16, "Hint_Delay_ModDelay_Feedback"),
    Knob("KnobStage1", 354, 16, "Hint_Delay_ModDelay_Tone"),
    Knob("KnobStage1", 429, 16, "Hint_Delay_ModDelay_Speed"),
    Knob("KnobStage1", 504, 16, "Hint_Delay_ModDelay_Mix"),
    Switch("EffectButtonRackRect", kMulti),
};

constexpr ParamAttr sm_amDelaySweepDelayAttrs[] = {
    Knob("KnobStage1", 204, 16, "Hint_Delay_SweepDelay_Time"),
    Knob("KnobStage1", 279, 16, "Hint_Delay_SweepDelay_Feedback"),
    Knob("KnobStage1", 354, 16, "Hint_Delay_SweepDelay_Tone"),
    Knob("KnobStage1", 429, 16, "Hint_Delay_SweepDelay_Sensitivity"),
    Knob("KnobStage1", 504, 16, "Hint_Delay_SweepDelay_Mix"),
    Switch("EffectButtonRackRect", kMulti),
};

// Row 3 is Ducking for this panel and the next three; the strip is KnobStage2 for them as well.
constexpr ParamAttr sm_amDelayStereoDelayAttrs[] = {
    Knob("KnobStage2", 204, 16, "Hint_Delay_StereoDelay_Time"),
    Knob("KnobStage2", 279, 16, "Hint_Delay_StereoDelay_Feedback"),
    Knob("KnobStage2", 354, 16, "Hint_Delay_StereoDelay_Tone"),
    Knob("KnobStage2", 429, 16, "Hint_Delay_StereoDelay_Ducking"),
    Knob("KnobStage2", 504, 16, "Hint_Delay_StereoDelay_Mix"),
    Switch("EffectButtonRackSquare", kMulti),
};

constexpr ParamAttr sm_amDelayCrossDelayAttrs[] = {
    Knob("KnobStage2", 204, 16, "Hint_Delay_CrossDelay_Time"),
    Knob("KnobStage2", 279, 16, "Hint_Delay_CrossDelay_Feedback"),
    Knob("KnobStage2", 354, 16, "Hint_Delay_CrossDelay_Tone"),
    Knob("KnobStage2", 429, 16, "Hint_Delay_CrossDelay_Ducking"),
    Knob("KnobStage2", 504, 16, "Hint_Delay_CrossDelay_Mix"),
    Switch("EffectButtonRackSquare", kMulti),
};

// TapTime takes row 4 and pushes Mix to row 5, so code that wants the mix value cannot use a fixed
// row.
constexpr ParamAttr sm_amDelay2TapDelayAttrs[] = {
    Knob("KnobStage2", 204, 16, "Hint_Delay_2TapDelay_Time"),
    Knob("KnobStage2", 279, 16, "Hint_Delay_2TapDelay_Feedback"),
    Knob("KnobStage2", 354, 16, "Hint_Delay_2TapDelay_Tone"),
    Knob("KnobStage2", 429, 16, "Hint_Delay_2TapDelay_Ducking"),
    Knob("KnobStage2", 504, 16, "Hint_Delay_2TapDelay_TapTime"),
    Knob("KnobStage2", 579, 16, "Hint_Delay_2TapDelay_Mix"),
    Switch("EffectButtonRackSquare", kMulti),
};

// Rhythm uses the added row 4 as TapTime does in 2 Tap Delay, and the switch is again row 6.
constexpr ParamAttr sm_amDelayRhythmDelayAttrs[] = {
    Knob("KnobStage2", 204, 16, "Hint_Delay_RhythmDelay_Time"),
    Knob("KnobStage2", 279, 16, "Hint_Delay_RhythmDelay_Feedback"),
    Knob("KnobStage2", 354, 16, "Hint_Delay_RhythmDelay_Tone"),
    Knob("KnobStage2", 429, 16, "Hint_Delay_RhythmDelay_Ducking"),
    Knob("KnobStage2", 504, 16, "Hint_Delay_RhythmDelay_Rhythm"),
    Knob("KnobStage2", 579, 16, "Hint_Delay_RhythmDelay_Mix"),
    Switch("EffectButtonRackSquare", kMulti),
};

// Hold is a two-state button in row 4, after Mix, and counts as a parameter. DeriveFootSWState
// reads stored value 4 of delay model 9 for the foot switch, so this row and that index belong
// together. The bypass switch is row 5.
constexpr ParamAttr sm_amDelayHoldDelayAttrs[] = {
    Knob("KnobStage2", 204, 16, "Hint_Delay_HoldDelay_Time"),
    Knob("KnobStage2", 279, 16, "Hint_Delay_HoldDelay_Feedback"),
    Knob("KnobStage2", 354, 16, "Hint_Delay_HoldDelay_Tone"),
    Knob("KnobStage2", 429, 16, "Hint_Delay_HoldDelay_Mix"),
    Button("EffectButtonDelayHold", kMulti, 516, 36, "Hint_Delay_HoldDelay_HoldSW"),
    Switch("EffectButtonRackSquare", kMulti),
};

constexpr ParamAttr sm_amDelayReverseDelayAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Delay_ReverseDelay_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Delay_ReverseDelay_Feedback"),
    Knob("KnobStomp", 354, 16, "Hint_Delay_ReverseDelay_Tone"),
    Knob("KnobStomp", 429, 16, "Hint_Delay_ReverseDelay_Mix"),
    Switch("EffectButtonStompSwitch"),
};

// Time, LoDamp, HiDamp and PreDelay are rows 0 to 3 in the reverb panels up to Arena; the HD
// panels use another order.
constexpr ParamAttr sm_amReverbSlapAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Reverb_Slap_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Reverb_Slap_LoDamp"),
    Knob("KnobStomp", 354, 16, "Hint_Reverb_Slap_HiDamp"),
    Knob("KnobStomp", 429, 16, "Hint_Reverb_Slap_PreDelay"),
    Knob("KnobStomp", 504, 16, "Hint_Reverb_Slap_Mix"),
    Switch("EffectButtonStompSwitch"),
};

// Shape is inserted before Mix, which moves Mix to row 5 and the switch to row 6; the other panels
// up to Arena have them at 4 and 5.
constexpr ParamAttr sm_amReverbGateAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Reverb_Gate_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Reverb_Gate_LoDamp"),
    Knob("KnobStomp", 354, 16, "Hint_Reverb_Gate_HiDamp"),
    Knob("KnobStomp", 429, 16, "Hint_Reverb_Gate_PreDelay"),
    Knob("KnobStomp", 504, 16, "Hint_Reverb_Gate_Shape"),
    Knob("KnobStomp", 579, 16, "Hint_Reverb_Gate_Mix"),
    Switch("EffectButtonStompSwitch"),
};

constexpr ParamAttr sm_amReverbSpringAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Reverb_Spring_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Reverb_Spring_LoDamp"),
    Knob("KnobStomp", 354, 16, "Hint_Reverb_Spring_HiDamp"),
    Knob("KnobStomp", 429, 16, "Hint_Reverb_Spring_PreDelay"),
    Knob("KnobStomp", 504, 16, "Hint_Reverb_Spring_Mix"),
    Switch("EffectButtonStompSwitch"),
};

// From here to Arena the panels are alike but for their tooltip keys, each with five knobs at
// steps of 75.
constexpr ParamAttr sm_amReverbBounceAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Reverb_Bounce_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Reverb_Bounce_LoDamp"),
    Knob("KnobStomp", 354, 16, "Hint_Reverb_Bounce_HiDamp"),
    Knob("KnobStomp", 429, 16, "Hint_Reverb_Bounce_PreDelay"),
    Knob("KnobStomp", 504, 16, "Hint_Reverb_Bounce_Mix"),
    Switch("EffectButtonStompSwitch"),
};

constexpr ParamAttr sm_amReverbPlateAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Reverb_Plate_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Reverb_Plate_LoDamp"),
    Knob("KnobStomp", 354, 16, "Hint_Reverb_Plate_HiDamp"),
    Knob("KnobStomp", 429, 16, "Hint_Reverb_Plate_PreDelay"),
    Knob("KnobStomp", 504, 16, "Hint_Reverb_Plate_Mix"),
    Switch("EffectButtonStompSwitch"),
};

constexpr ParamAttr sm_amReverbGarageAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Reverb_Garage_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Reverb_Garage_LoDamp"),
    Knob("KnobStomp", 354, 16, "Hint_Reverb_Garage_HiDamp"),
    Knob("KnobStomp", 429, 16, "Hint_Reverb_Garage_PreDelay"),
    Knob("KnobStomp", 504, 16, "Hint_Reverb_Garage_Mix"),
    Switch("EffectButtonStompSwitch"),
};

constexpr ParamAttr sm_amReverbChamberAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Reverb_Chamber_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Reverb_Chamber_LoDamp"),
    Knob("KnobStomp", 354, 16, "Hint_Reverb_Chamber_HiDamp"),
    Knob("KnobStomp", 429, 16, "Hint_Reverb_Chamber_PreDelay"),
    Knob("KnobStomp", 504, 16, "Hint_Reverb_Chamber_Mix"),
    Switch("EffectButtonStompSwitch"),
};

constexpr ParamAttr sm_amReverbCanyonAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Reverb_Canyon_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Reverb_Canyon_LoDamp"),
    Knob("KnobStomp", 354, 16, "Hint_Reverb_Canyon_HiDamp"),
    Knob("KnobStomp", 429, 16, "Hint_Reverb_Canyon_PreDelay"),
    Knob("KnobStomp", 504, 16, "Hint_Reverb_Canyon_Mix"),
    Switch("EffectButtonStompSwitch"),
};

constexpr ParamAttr sm_amReverbRoomAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Reverb_Room_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Reverb_Room_LoDamp"),
    Knob("KnobStomp", 354, 16, "Hint_Reverb_Room_HiDamp"),
    Knob("KnobStomp", 429, 16, "Hint_Reverb_Room_PreDelay"),
    Knob("KnobStomp", 504, 16, "Hint_Reverb_Room_Mix"),
    Switch("EffectButtonStompSwitch"),
};

constexpr ParamAttr sm_amReverbStudioAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Reverb_Studio_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Reverb_Studio_LoDamp"),
    Knob("KnobStomp", 354, 16, "Hint_Reverb_Studio_HiDamp"),
    Knob("KnobStomp", 429, 16, "Hint_Reverb_Studio_PreDelay"),
    Knob("KnobStomp", 504, 16, "Hint_Reverb_Studio_Mix"),
    Switch("EffectButtonStompSwitch"),
};

constexpr ParamAttr sm_amReverbHallAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Reverb_Hall_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Reverb_Hall_LoDamp"),
    Knob("KnobStomp", 354, 16, "Hint_Reverb_Hall_HiDamp"),
    Knob("KnobStomp", 429, 16, "Hint_Reverb_Hall_PreDelay"),
    Knob("KnobStomp", 504, 16, "Hint_Reverb_Hall_Mix"),
    Switch("EffectButtonStompSwitch"),
};

constexpr ParamAttr sm_amReverbArenaAttrs[] = {
    Knob("KnobStomp", 204, 16, "Hint_Reverb_Arena_Time"),
    Knob("KnobStomp", 279, 16, "Hint_Reverb_Arena_LoDamp"),
    Knob("KnobStomp", 354, 16, "Hint_Reverb_Arena_HiDamp"),
    Knob("KnobStomp", 429, 16, "Hint_Reverb_Arena_PreDelay"),
    Knob("KnobStomp", 504, 16, "Hint_Reverb_Arena_Mix"),
    Switch("EffectButtonStompSwitch"),
};

// The HD panels use faders in place of knobs, with Time in row 2 and PreDelay in row 1. They are
// still control rows, so GetNumVstParams gives 6 and switch 0 is row 6.
constexpr ParamAttr sm_amReverbHDRoomAttrs[] = {
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 206, 16, "Hint_Reverb_HDRoom_PreLPF"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 281, 16, "Hint_Reverb_HDRoom_PreDelay"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 356, 16, "Hint_Reverb_HDRoom_Time"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 431, 16, "Hint_Reverb_HDRoom_HiDamp"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 506, 16, "Hint_Reverb_HDRoom_LoGain"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 581, 16, "Hint_Reverb_HDRoom_Mix"),
    Switch("EffectButtonRackSquare", kMulti),
};

constexpr ParamAttr sm_amReverbHDChamberAttrs[] = {
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 206, 16, "Hint_Reverb_HDChamber_PreLPF"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 281, 16, "Hint_Reverb_HDChamber_PreDelay"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 356, 16, "Hint_Reverb_HDChamber_Time"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 431, 16, "Hint_Reverb_HDChamber_HiDamp"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 506, 16, "Hint_Reverb_HDChamber_LoGain"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 581, 16, "Hint_Reverb_HDChamber_Mix"),
    Switch("EffectButtonRackSquare", kMulti),
};

constexpr ParamAttr sm_amReverbHDHallAttrs[] = {
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 206, 16, "Hint_Reverb_HDHall_PreLPF"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 281, 16, "Hint_Reverb_HDHall_PreDelay"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 356, 16, "Hint_Reverb_HDHall_Time"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 431, 16, "Hint_Reverb_HDHall_HiDamp"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 506, 16, "Hint_Reverb_HDHall_LoGain"),
    Fader("SliderHDChamberBack", "SliderHDChamberTop", 581, 16, "Hint_Reverb_HDHall_Mix"),
    Switch("EffectButtonRackSquare", kMulti),
};

using Tumbra::detail::tableOf;
using Table = Tumbra::detail::AttributeTable<ParamAttr>;

// Tables by model number, one array per kind of slot.
constexpr Table kPedalTables[] = {
    tableOf(sm_amPedalCompAttrs),       tableOf(sm_amPedalAcousticAttrs),    tableOf(sm_amPedalVolumeAttrs),
    tableOf(sm_amPedalNorbWahAttrs),    tableOf(sm_amPedalAutoWahAttrs),     tableOf(sm_amPedalUVibeAttrs),
    tableOf(sm_amPedalBlkOrgPhaseAttrs), tableOf(sm_amPedalOctaveAttrs),     tableOf(sm_amPedalRingModAttrs),
    tableOf(sm_amPedalTrebleBoostAttrs), tableOf(sm_amPedalTubeODAttrs),     tableOf(sm_amPedalSuperODAttrs),
    tableOf(sm_amPedalBoutiqueAttrs),   tableOf(sm_amPedalFatDistAttrs),     tableOf(sm_amPedalOrgangeDistAttrs),
    tableOf(sm_amPedalMetalDistAttrs),  tableOf(sm_amPedalFuzzAttrs),        tableOf(sm_amPedalOctaFuzzAttrs),
};

// The array lengths are deduced, so an entry left out or put in the wrong place still compiles.
// Entry i must be the panel of row i in the matching model name table; an added model goes into
// both.
constexpr Table kAmpTables[] = {
    tableOf(sm_amAmpKT12Attrs),        tableOf(sm_amAmpKT12TBAttrs),      tableOf(sm_amAmpKT24Attrs),
    tableOf(sm_amAmpKT24TBAttrs),      tableOf(sm_amAmpUKBluesAttrs),     tableOf(sm_amAmpUK68PAttrs),
    tableOf(sm_amAmpUK80SAttrs),       tableOf(sm_amAmpUK90SAttrs),       tableOf(sm_amAmpUKModernAttrs),
    tableOf(sm_amAmpUSModernAttrs),    tableOf(sm_amAmpUSHiGainAttrs),    tableOf(sm_amAmpBoutiqueODAttrs),
    tableOf(sm_amAmpBoutiqueCLAttrs),  tableOf(sm_amAmpBlack2x12Attrs),   tableOf(sm_amAmpTweed1x12Attrs),
    tableOf(sm_amAmpTweed4x10Attrs),   tableOf(sm_amAmpUKModern2Attrs),   tableOf(sm_amAmpBoutiqueMetalAttrs),
    tableOf(sm_amAmpModdedODAttrs),
};

constexpr Table kCabinetTables[] = {
    tableOf(sm_amCabTweed1x8Attrs),   tableOf(sm_amCabTweed1x12Attrs),  tableOf(sm_amCabTweed4x10Attrs),
    tableOf(sm_amCabBlack2x10Attrs),  tableOf(sm_amCabBlack2x12Attrs),  tableOf(sm_amCabNorbKT12Attrs),
    tableOf(sm_amCabNorbKT24Attrs),   tableOf(sm_amCabNorbKX100HAttrs), tableOf(sm_amCabNorbKC410Attrs),
    tableOf(sm_amCabUKH304x12Attrs),  tableOf(sm_amCabUKT754x12Attrs),  tableOf(sm_amCabUSV304x12Attrs),
};

// Entry 7 is Rotary; the number has to agree with kRotaryModel as well as with the name table.
constexpr Table kModTables[] = {
    tableOf(sm_amModClassicChorusAttrs), tableOf(sm_amModMultiTapChorusAttrs), tableOf(sm_amModStereoChorusAttrs),
    tableOf(sm_amModClassicFlangerAttrs), tableOf(sm_amModBiChorusAttrs),      tableOf(sm_amModDuoPhaseAttrs),
    tableOf(sm_amModTextremAttrs),       tableOf(sm_amModRotaryAttrs),         tableOf(sm_amModPitchShifterAttrs),
    tableOf(sm_amModModDelayAttrs),      tableOf(sm_amModFiltronAttrs),        tableOf(sm_amModTalkModAttrs),
};

constexpr Table kDelayTables[] = {
    tableOf(sm_amDelayEchoPlusAttrs),    tableOf(sm_amDelayMultiHeadAttrs),   tableOf(sm_amDelayAnalogDelayAttrs),
    tableOf(sm_amDelayModDelayAttrs),    tableOf(sm_amDelaySweepDelayAttrs),  tableOf(sm_amDelayStereoDelayAttrs),
    tableOf(sm_amDelayCrossDelayAttrs),  tableOf(sm_amDelay2TapDelayAttrs),   tableOf(sm_amDelayRhythmDelayAttrs),
    tableOf(sm_amDelayHoldDelayAttrs),   tableOf(sm_amDelayReverseDelayAttrs),
};

constexpr Table kReverbTables[] = {
    tableOf(sm_amReverbSlapAttrs),    tableOf(sm_amReverbGateAttrs),      tableOf(sm_amReverbSpringAttrs),
    tableOf(sm_amReverbBounceAttrs),  tableOf(sm_amReverbPlateAttrs),     tableOf(sm_amReverbGarageAttrs),
    tableOf(sm_amReverbChamberAttrs), tableOf(sm_amReverbCanyonAttrs),    tableOf(sm_amReverbRoomAttrs),
    tableOf(sm_amReverbStudioAttrs),  tableOf(sm_amReverbHallAttrs),      tableOf(sm_amReverbArenaAttrs),
    tableOf(sm_amReverbHDRoomAttrs),  tableOf(sm_amReverbHDChamberAttrs), tableOf(sm_amReverbHDHallAttrs),
};

// Taking the array by reference lets the compiler deduce N; a decayed pointer would lose the
// length the range check needs.
template <std::size_t N>
Table byModel(const Table (&tables)[N], int model)
{
    // Cabinet model 12 or an unresolved -1 gives the empty table, from which counts come out as 0
    // and row look-ups as kNoRow.
    return model >= 0 && model < static_cast<int>(N) ? tables[model] : Table {};
}

// The panel table of a slot's model. Unlike the model names, a model number
// out of range is not clamped: it has no table.
Table selectTable(int slot, int model)
{
    switch (slot)
    {
    // The model is not looked at for this slot, so the panel is found even when the model could
    // not be resolved.
    case kTUSlotGain: return tableOf(sm_amGainAttrs);
    case kTUSlotPedal1:
    case kTUSlotPedal2: return byModel(kPedalTables, model);
    case kTUSlotAmp: return byModel(kAmpTables, model);
    case kTUSlotCabinet: return byModel(kCabinetTables, model);
    case kTUSlotNoiseReduction: return tableOf(sm_amNoiseReductionAttrs);
    case kTUSlotModulation: return byModel(kModTables, model);
    case kTUSlotDelay: return byModel(kDelayTables, model);
    case kTUSlotReverb: return byModel(kReverbTables, model);
    default: return {};
    }
}

int countRows(const Table& table, int kind)
{
    int count = 0;
    // Range-for works through begin and end of the table; an empty one has both null and is
    // skipped.
    for (const auto& row : table)
        count += row.m_iKind == kind ? 1 : 0;
    return count;
}

// A row record that answers every field with nothing, for rows outside the
// table.
constexpr ParamAttr kNoRow { ParamAttr::kControl, ParamAttr::kKnob, "", "", false, { 0, 0 }, "", { 0, 0 } };
} // namespace

int CTUEffectAttributes::GetNumParamAttrs(int model, int slot) const
{
    // Here the parameters come as model, slot, the reverse of the other panel look-ups; swapping
    // two ints goes unnoticed by the compiler.
    const auto resolved = Resolve(slot, model);
    return selectTable(resolved.slot, resolved.model).count;
}

const ParamAttr* CTUEffectAttributes::GetParamAttrs(int row, int slot, int model) const
{
    const auto resolved = Resolve(slot, model);
    const auto table = selectTable(resolved.slot, resolved.model);
    // The pointer leads into constant static data, so it stays valid for the life of the program
    // and is not to be freed.
    return row >= 0 && row < table.count ? &table.rows[row] : nullptr;
}

int CTUEffectAttributes::GetNumVstParams(int slot, int model) const
{
    const auto resolved = Resolve(slot, model);
    // Flanger rows 0 to 6 are controls, so slot 6, model 3 gives 7.
    return countRows(selectTable(resolved.slot, resolved.model), ParamAttr::kControl);
}

int CTUEffectAttributes::GetNumBypassParams(int slot, int model) const
{
    const auto resolved = Resolve(slot, model);
    // Duo Phase (slot 6, model 5) gives 2, while the other models give 1.
    return countRows(selectTable(resolved.slot, resolved.model), ParamAttr::kSwitch);
}

const ParamAttr& CTUEffectAttributes::RowOrNone(int row, int slot, int model) const
{
    const auto* attr = GetParamAttrs(row, slot, model);
    // kNoRow has static storage, so the reference stays good after the return, and callers can
    // read fields without a null test.
    return attr != nullptr ? *attr : kNoRow;
}

const ParamAttr& CTUEffectAttributes::SwitchRowOrNone(int n, int slot, int model) const
{
    // Control rows come first, so switch n is row (controls + n).
    const auto resolved = Resolve(slot, model);
    // A negative n must stop here: added to the number of controls it would land on a control row,
    // such as row 4 for n = -1 in Duo Phase.
    if (n < 0 || n >= GetNumBypassParams(resolved.slot, resolved.model))
        return kNoRow;
    // The resolved numbers are passed on, so counting and reading use one slot and model even if
    // the selection changes in between. Duo Phase with n = 1 reads row 5 + 1 = 6.
    return RowOrNone(GetNumVstParams(resolved.slot, resolved.model) + n, resolved.slot, resolved.model);
}

int CTUEffectAttributes::GetParamControlType(int row, int slot, int model) const
{
    // Outside the table the answer is 0, which is also kKnob. A caller that has to tell them apart
    // needs GetParamAttrs, which gives null.
    return RowOrNone(row, slot, model).m_iControlType;
}

juce::StringArray CTUEffectAttributes::GetParamControlImageName(int row, int slot, int model) const
{
    const auto& attr = RowOrNone(row, slot, model);
    // The list has two entries in each case, also for controls with a single image, so callers may
    // index 1 without checking the size.
    return { juce::String(attr.m_sImage), juce::String(attr.m_sImage2) };
}

juce::Point<int> CTUEffectAttributes::GetParamControlPosition(int row, int slot, int model) const
{
    // (0, 0) does not prove a missing row: the NORB Wah type button stands there too.
    return RowOrNone(row, slot, model).m_ptPosition;
}

bool CTUEffectAttributes::HasParamMultipleStates(int row, int slot, int model) const
{
    return RowOrNone(row, slot, model).m_bMultipleStates;
}

juce::String CTUEffectAttributes::GetParamTooltip(int row, int slot, int model) const
{
    const juce::String key(RowOrNone(row, slot, model).m_sTooltipKey);
    const auto* resources = CGRVResource::sm_pInstance;
    // A row without a key or a missing resource object gives empty text, and the look-up is not
    // attempted. The instance pointer was copied first, so the test and the call use the same one.
    return key.isEmpty() || resources == nullptr ? juce::String() : resources->GetLocalizedString(key);
}

juce::Point<int> CTUEffectAttributes::GetParamTooltipOffset(int row, int slot, int model) const
{
    return RowOrNone(row, slot, model).m_ptTooltipOffset;
}

juce::String CTUEffectAttributes::GetParamBypassImageName(int n, int slot, int model) const
{
    // n counts switches only, so 0 is the first switch and not the first row.
    return SwitchRowOrNone(n, slot, model).m_sImage;
}

juce::Point<int> CTUEffectAttributes::GetParamBypassPosition(int n, int slot, int model) const
{
    // For slot 6, model 8 and n = 0 this reads row 5 and gives (100, -100).
    return SwitchRowOrNone(n, slot, model).m_ptPosition;
}

bool CTUEffectAttributes::HasParamBypassMultipleStates(int n, int slot, int model) const
{
    // False may mean a one-state switch or a switch number outside the table.
    return SwitchRowOrNone(n, slot, model).m_bMultipleStates;
}
