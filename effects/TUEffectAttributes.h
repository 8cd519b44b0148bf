#pragma once

#include "effects/TUGuitarProgram.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

class CTUCurrentProgram;

// What the chain editor may do with one slot, and how its module works.
struct ModuleAttr
{
    const char* m_sName;
    juce::Point<int> m_ptDefaultPosition;
    bool m_bCanOrder;
    bool m_bCanDisconnect;
    bool m_bSelectable;
    int m_iDependentSlot; // the slot this module belongs to, -1 for none
    bool m_bStereo;
};

struct ModelAttr
{
    const char* m_sName;
    const char* m_sShortName; // where room is short; the panel names its controls after it
};

// One row of a model's panel: a control (one parameter of the effect) or one
// of the module's on/off switches.
struct ParamAttr
{
    enum Kind : int { kControl = 0, kSwitch = 1 };
    enum ControlType : int { kKnob = 0, kButton = 1, kPedalSlider = 2, kFader = 3 };

    int m_iKind;
    int m_iControlType;
    const char* m_sImage;      // knob strip, button image or slider back
    const char* m_sImage2;     // slider top; empty otherwise
    bool m_bMultipleStates;    // a button that shows off and on; every knob and slider
    juce::Point<int> m_ptPosition;
    const char* m_sTooltipKey; // localization key; control rows only
    juce::Point<int> m_ptTooltipOffset;
};

// An amplifier and cabinet pair offered together, with its cell in the
// 4 x 5 combination grid.
struct AmpCabCombination
{
    int m_iAmpModel;
    int m_iCabModel;
    int m_iGridRow;
    int m_iGridColumn;
    const char* m_sModuleImage;
    const char* m_sName;
};

// The compiled-in tables that describe the chain: the slots (modules), their
// models and display orders, every model's panel rows, and the amp-cabinet
// combinations, with the look-ups the editor, the catalogs and the effect
// manager use.
//
// The tables are initialised data, never written, and read from any thread.
// Look-ups answer out-of-range input with fall-backs (0, -1, empty, null,
// clamping a too-large model number to the slot's last model), never errors.
// Where an operation accepts slot -1 it means the working program's selected
// slot, and model -1 the model the working program holds in that slot; with
// no working program they resolve to nothing (-1).
class CTUEffectAttributes
{
public:
    static constexpr int kNumPedalModels = 18;
    static constexpr int kNumAmpModels = 19;
    static constexpr int kNumCabinetModels = 12;
    static constexpr int kNumModModels = 12;
    static constexpr int kNumDelayModels = 11;
    static constexpr int kNumReverbModels = 15;
    static constexpr int kNumAmpCabCombinations = 20;

    explicit CTUEffectAttributes(const CTUCurrentProgram& currentProgram) noexcept;

    // Module and model tables.
    static const ModuleAttr sm_amModuleAttrs[kTUNumChainSlots];
    static const ModelAttr sm_amModelGainAttrs[1];
    static const ModelAttr sm_amModelNoiseRedAttrs[1];
    static const ModelAttr sm_amModelPedalAttrs[kNumPedalModels];
    static const ModelAttr sm_amModelAmpAttrs[kNumAmpModels];
    static const ModelAttr sm_amModelCabAttrs[kNumCabinetModels];
    static const ModelAttr sm_amModelModAttrs[kNumModModels];
    static const ModelAttr sm_amModelDelayAttrs[kNumDelayModels];
    static const ModelAttr sm_amModelReverbAttrs[kNumReverbModels];

    // Display orders: model numbers, display position 0 first.
    static const int sm_aiPedalModelOrder[kNumPedalModels];
    static const int sm_aiAmpModelOrder[kNumAmpModels];
    static const int sm_aiCabinetModelOrder[kNumCabinetModels];
    static const int sm_aiModModelOrder[kNumModModels];
    static const int sm_aiDelayModelOrder[kNumDelayModels];
    static const int sm_aiReverbModelOrder[kNumReverbModels];

    static const AmpCabCombination sm_amAmpCabCombinations[kNumAmpCabCombinations];

    // Number of models of slot 0..8; 0 for any other slot (-1 included).
    static int GetNumModels(int slot);
    // The slot's highest model number; -1 for a slot outside 0..8.
    static int GetHighestModel(int slot);

    // Module table (slot or -1). A slot outside 0..8 gives an empty name,
    // (0, 0) and false.
    juce::String GetModuleFullName(int slot) const;
    juce::Point<int> GetModuleDefaultPosition(int slot) const;
    bool CanModuleOrder(int slot) const;
    bool CanModuleDisconnect(int slot) const;
    bool IsModuleSelectable(int slot) const;
    bool HasModuleDependentModule(int slot) const;

    // Model records (model or -1, slot or -1: model first). Single-model slots
    // ignore the model; elsewhere a model above the last is the last. Null
    // for a slot outside 0..8.
    const ModelAttr* GetModelAttrs(int model, int slot) const;
    juce::String GetModelFullName(int slot, int model) const;
    juce::String GetModelAbbrName(int slot, int model) const;
    juce::String GetModelImageStompName(int slot, int model) const; // "Module…"
    juce::String GetModelImageBackName(int slot, int model) const;  // "Panel…"
    // prefix + the slot's image category + the model name without blanks,
    // "/", "-" and "'"; empty for a slot outside 0..8. No -1 forms.
    static juce::String createImageName(int slot, int model, const juce::String& prefix);

    // Display order (no -1 forms). Slots 0 and 5 have a single model and no
    // order: ConvertModelOrder gives 0 for them, the others -1.
    static int ConvertModelOrder(int slot, int position);
    static int GetOrderOfModelByActualModel(int slot, int model);
    static int GetNextOrderedModel(int slot, int model); // the last stays the last
    static int GetPrevOrderedModel(int slot, int model); // the first stays the first

    // Panel rows (slot or -1, model or -1). Model numbers are not clamped
    // here: a model outside the slot's range has no table, 0 rows and a null
    // record. Row and switch numbers outside the table give 0, empty, false
    // and (0, 0).
    int GetNumParamAttrs(int model, int slot) const;
    const ParamAttr* GetParamAttrs(int row, int slot, int model) const;
    int GetNumVstParams(int slot, int model) const;    // control rows
    int GetNumBypassParams(int slot, int model) const; // switch rows
    int GetParamControlType(int row, int slot, int model) const;
    juce::StringArray GetParamControlImageName(int row, int slot, int model) const; // image, second image
    juce::Point<int> GetParamControlPosition(int row, int slot, int model) const;
    bool HasParamMultipleStates(int row, int slot, int model) const;
    juce::String GetParamTooltip(int row, int slot, int model) const; // empty for a missing key
    juce::Point<int> GetParamTooltipOffset(int row, int slot, int model) const;
    juce::String GetParamBypassImageName(int n, int slot, int model) const;
    juce::Point<int> GetParamBypassPosition(int n, int slot, int model) const;
    bool HasParamBypassMultipleStates(int n, int slot, int model) const;

    // Amp and cabinet combinations (no -1 forms). A row outside 0..19 leaves
    // the outputs untouched and gives empty texts.
    static void GetAmpCabCombination(int row, int& ampModel, int& cabModel);
    static int GetAmpCabCombination(int ampModel, int cabModel); // the row, or -1
    static void GetAmpCabCombination(int gridRow, int gridColumn, int& ampModel, int& cabModel);
    static bool IsAmpCabCombination(int ampModel, int cabModel);
    static juce::String GetAmpCabCombiName(int row);
    static juce::String GetAmpCabCombiModuleImageName(int row);

private:
    struct Resolved
    {
        int slot;
        int model;
    };
    int ResolveSlot(int slot) const;
    Resolved Resolve(int slot, int model) const;
    static const ModuleAttr* FindModuleAttr(int slot);
    static const ModelAttr* FindModelAttr(int slot, int model);
    const ParamAttr& RowOrNone(int row, int slot, int model) const;
    const ParamAttr& SwitchRowOrNone(int n, int slot, int model) const;

    const CTUCurrentProgram& m_currentProgram;
};
