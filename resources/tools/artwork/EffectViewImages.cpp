// The effect editing views' pictures. Panels, module pictures, combination
// pictures, catalogs and control strips follow the compiled-in effect tables,
// so a model added there gets its pictures without a second list.
#include "resources/tools/artwork/ArtworkSpec.h"

#include "effects/TUCurrentProgram.h"
#include "effects/TUEffectAttributes.h"
#include "effects/manager/TUEffectFactory.h"
#include "gui/toolkit/TUImageManager.h"

#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace artwork
{
namespace
{
constexpr int kPanelWidth = 770;
constexpr int kPanelHeight = 215;
constexpr int kKnobFrames = 101;
constexpr int kGroupKnobs = 17;
constexpr int kGroupSliders = 18;
constexpr int kGroupSwitches = 19;
constexpr int kGroupCombinations = 16;

// Panels and pictures of a family share its colour.
constexpr juce::uint32 kSlotColours[kTUNumChainSlots] = {
    0xFF5A5A5A, 0xFF3F6E8C, 0xFF3F6E8C, 0xFF7A4E2A, 0xFF5E4A3A, 0xFF4A5A4A, 0xFF4E3F7A, 0xFF2F6E5E, 0xFF6E3F5E,
};

// Chain-module pictures by slot: pedals stand upright, amplifier and
// cabinet lie flat so that they stack into one picture.
constexpr juce::Point<int> kModuleSizes[kTUNumChainSlots] = {
    { 60, 100 }, { 70, 110 }, { 70, 110 }, { 110, 80 }, { 110, 70 }, { 60, 100 }, { 70, 110 }, { 70, 110 }, { 70, 110 },
};
constexpr juce::Point<int> kCombinationSize { 110, 150 };

// The factory type that makes a slot's models.
constexpr int kFactoryTypeOfSlot[kTUNumChainSlots] = {
    CTUEffectFactory::kTypeProgramLevel, CTUEffectFactory::kTypePedal1,     CTUEffectFactory::kTypePedal2,
    CTUEffectFactory::kTypeAmp,          CTUEffectFactory::kTypeCabinet,    CTUEffectFactory::kTypeNoiseReduction,
    CTUEffectFactory::kTypeModulation,   CTUEffectFactory::kTypeDelay,      CTUEffectFactory::kTypeReverb,
};

// Knob strips by name; any other knob is of the default size.
const std::map<juce::String, int> kKnobSizes = {
    { "Knob", 33 },     { "KnobStomp", 40 },  { "KnobComp", 36 },     { "KnobKC", 44 },      { "KnobKT", 44 },
    { "KnobStage1", 52 }, { "KnobStage2", 40 }, { "KnobBiChorus", 38 }, { "KnobDuoPhase", 38 },
};
constexpr int kDefaultKnobSize = 36;

// Switch cells by name (every switch strip has 3 columns).
const std::map<juce::String, juce::Point<int>> kSwitchSizes = {
    { "EffectButtonStompSwitch", { 48, 48 } }, { "EffectButtonRackSquare", { 22, 22 } },
    { "EffectButtonRackRect", { 34, 18 } },    { "EffectButtonAmpToggle", { 20, 28 } },
};
constexpr juce::Point<int> kDefaultSwitchSize { 30, 30 };

// Slider images: tracks and thumbs by name.
const std::map<juce::String, juce::Point<int>> kSliderSizes = {
    { "SliderHDChamberBack", { 24, 150 } },  { "SliderHDChamberTop", { 24, 14 } },
    { "SliderVolumePedalBack", { 160, 28 } }, { "SliderNorbWahBack", { 160, 28 } },
    { "SliderVolumePedalTop", { 24, 28 } },
};
constexpr juce::Point<int> kDefaultSliderSize { 24, 120 };

struct Catalog
{
    const char* name;
    int slot; // -1: the amplifier-and-cabinet combinations
    int rows;
    int columns;
    int count;
    juce::Point<int> origin;
    juce::Point<int> cell;
};

// The catalogs' grids: model at display position c x rows + r sits in row r,
// column c.
constexpr Catalog kCatalogs[] = {
    { "CatalogPedal", kTUSlotPedal1, 4, 5, CTUEffectAttributes::kNumPedalModels, { 0, 1 }, { 154, 53 } },
    { "CatalogCombination", -1, 4, 5, CTUEffectAttributes::kNumAmpCabCombinations, { 0, 26 }, { 154, 47 } },
    { "CatalogAmp", kTUSlotAmp, 4, 5, CTUEffectAttributes::kNumAmpModels, { 0, 26 }, { 154, 47 } },
    { "CatalogCabinet", kTUSlotCabinet, 3, 4, CTUEffectAttributes::kNumCabinetModels, { 1, 26 }, { 192, 63 } },
    { "CatalogModulation", kTUSlotModulation, 3, 4, CTUEffectAttributes::kNumModModels, { 1, 1 }, { 192, 71 } },
    { "CatalogDelay", kTUSlotDelay, 3, 4, CTUEffectAttributes::kNumDelayModels, { 1, 1 }, { 192, 71 } },
    { "CatalogReverb", kTUSlotReverb, 3, 5, CTUEffectAttributes::kNumReverbModels, { 0, 1 }, { 154, 71 } },
};

class NoProgram : public CTUCurrentProgram
{
public:
    const CTUGuitarProgram* GetCurrentGuitarProgram() const override { return nullptr; }
};

const CTUEffectAttributes& attributes()
{
    static const NoProgram noProgram;
    static const CTUEffectAttributes table(noProgram);
    return table;
}

// A control strip as the panels use it: its kind, group and cell.
struct Control
{
    ImageSpec art;
    bool used = false;
};

class Controls
{
public:
    // The strip for a row's image, created at its first use; a strip used
    // with two different numbers of states cannot serve both.
    const ImageSpec& use(const ParamAttr& row, bool second = false)
    {
        const juce::String name = second ? row.m_sImage2 : row.m_sImage;
        auto& entry = m_controls[name];
        if (!entry.used)
        {
            entry.art = make(row, name, second);
            entry.used = true;
            m_order.push_back(name);
        }
        else if (entry.art.kind == Kind::Strip && entry.art.frames != statesOf(row))
            throw std::runtime_error(("switch strip used with two numbers of states: " + name).toStdString());
        return entry.art;
    }

    void appendTo(ImageList& images) const
    {
        for (const auto& name : m_order)
            images.push_back(m_controls.at(name).art);
    }

private:
    static int statesOf(const ParamAttr& row) { return row.m_bMultipleStates ? 2 : 1; }

    static ImageSpec make(const ParamAttr& row, const juce::String& name, bool second)
    {
        if (row.m_iControlType == ParamAttr::kKnob)
        {
            const auto found = kKnobSizes.find(name);
            const int size = found != kKnobSizes.end() ? found->second : kDefaultKnobSize;
            auto art = image(name, Kind::Knob, size, size, 0xFF2A2A2A, {}, kKnobFrames);
            art.group = kGroupKnobs;
            return art;
        }
        if (row.m_iControlType == ParamAttr::kButton)
        {
            const auto found = kSwitchSizes.find(name);
            const auto size = found != kSwitchSizes.end() ? found->second : kDefaultSwitchSize;
            auto art = strip(name, size.x, size.y, statesOf(row), {}, 0xFF3A3A3A);
            art.group = kGroupSwitches;
            return art;
        }
        const auto found = kSliderSizes.find(name);
        const auto size = found != kSliderSizes.end() ? found->second : kDefaultSliderSize;
        auto art = image(name, second ? Kind::SliderThumb : Kind::SliderTrack, size.x, size.y,
                          second ? 0xFFB4B4B4 : 0xFF606060);
        art.group = kGroupSliders;
        return art;
    }

    std::map<juce::String, Control> m_controls;
    std::vector<juce::String> m_order;
};

// The parameter panel's rule for names in the positions file: without
// space, apostrophe and slash, and "_" in front of a name that could not
// start an XML name ("1 OCTAVE").
juce::String withoutBlanks(const juce::String& name)
{
    const auto filtered = name.removeCharacters(" '/");
    const auto first = filtered[0];
    return filtered.isEmpty() || juce::CharacterFunctions::isLetter(first) || first == '_' ? filtered : "_" + filtered;
}

// The place of a control on its panel: the positions file's coordinates,
// which are the tables' own.
PanelMark markOf(const ParamAttr& row, const ImageSpec& strip, const juce::String& caption)
{
    PanelMark mark;
    mark.bounds = { row.m_ptPosition.x, row.m_ptPosition.y, strip.width, strip.height };
    mark.caption = caption;
    mark.round = strip.kind == Kind::Knob;
    return mark;
}

// Row n of a model's switch rows, or null.
const ParamAttr* switchRow(int n, int slot, int model)
{
    const auto& table = attributes();
    for (int row = 0; row < table.GetNumParamAttrs(model, slot); ++row)
    {
        const auto* attr = table.GetParamAttrs(row, slot, model);
        if (attr != nullptr && attr->m_iKind == ParamAttr::kSwitch && n-- == 0)
            return attr;
    }
    return nullptr;
}

// Where the cabinet's switch sits on an amplifier's panel: beside the
// amplifier's own, never on top of it.
juce::Point<int> cabinetSwitchBeside(juce::Point<int> ampSwitch, int switchWidth)
{
    return ampSwitch.translated(switchWidth + 8, 0);
}
} // namespace

juce::StringArray parameterNames(int slot, int model)
{
    juce::StringArray names;
    std::unique_ptr<AudioEffectX> module(
        CTUEffectFactory::Create(nullptr, kFactoryTypeOfSlot[slot], slot == kTUSlotGain || slot == kTUSlotNoiseReduction ? 0 : model));
    if (module == nullptr)
        return names;
    const auto& table = attributes();
    for (int c = 0; c < table.GetNumVstParams(slot, model); ++c)
    {
        char text[128] = {};
        module->getParameterName(c, text);
        names.add(juce::String::fromUTF8(text));
    }
    return names;
}

namespace
{
// Sets a position on a model's element. Models whose abbreviations are alike
// (an amplifier and the cabinet of the same name) share one element, so a
// place already written must agree.
void place(juce::XmlElement& element, const juce::String& name, juce::Point<int> at)
{
    for (const auto& [attribute, value] : { std::pair { name + "_X", at.x }, std::pair { name + "_Y", at.y } })
    {
        if (element.hasAttribute(attribute) && element.getIntAttribute(attribute) != value)
            throw std::runtime_error(("two models place " + attribute + " apart on " + element.getTagName()).toStdString());
        element.setAttribute(attribute, value);
    }
}
} // namespace

std::unique_ptr<juce::XmlElement> makeEffectControlPositions()
{
    const auto& table = attributes();
    auto root = std::make_unique<juce::XmlElement>("EffectControlPositions");
    Controls controls;
    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
        for (int model = 0; model < CTUEffectAttributes::GetNumModels(slot); ++model)
        {
            const auto tag = withoutBlanks(table.GetModelAbbrName(slot, model));
            auto* element = root->getChildByName(tag);
            if (element == nullptr)
                element = root->createNewChildElement(tag);
            const auto names = parameterNames(slot, model);
            for (int c = 0; c < table.GetNumVstParams(slot, model); ++c)
                place(*element, withoutBlanks(names[c]), table.GetParamControlPosition(c, slot, model));
            const int switches = table.GetNumBypassParams(slot, model);
            for (int n = 0; n < switches; ++n)
                place(*element, "Power" + juce::String(n), table.GetParamBypassPosition(n, slot, model));
            if (slot == kTUSlotAmp && switches > 0 && table.GetNumBypassParams(kTUSlotCabinet, 0) > 0)
            {
                const auto* ampSwitch = switchRow(switches - 1, slot, model);
                const int width = ampSwitch != nullptr ? controls.use(*ampSwitch).width : 0;
                place(*element, "Power" + juce::String(switches),
                      cabinetSwitchBeside(table.GetParamBypassPosition(switches - 1, slot, model), width));
            }
        }
    return root;
}

void addEffectViewImages(ImageList& images)
{
    const auto& table = attributes();

    images.push_back(image("BackgroundEffectEdit", Kind::Tile, kPanelWidth, kPanelHeight, 0xFF2E2E2E));
    images.push_back(image("BackgroundEffectSeparator", Kind::Tile, kPanelWidth, 5, 0xFF1A1A1A));
    images.push_back(image("BackgroundRouting", Kind::Plate, kPanelWidth, 195, 0xFF262626));
    images.push_back(strip("ButtonRoutingPower", 16, 16, 2, {}, 0xFF3A3A3A));
    images.push_back(strip("ButtonRoutingCatalog", 16, 16, 2, {}, 0xFF3A3A3A));
    images.push_back(image("MouseCursorDragAvailable", Kind::Cursor, 24, 24, 0, {}, 4));
    images.push_back(image("MouseCursorDragging", Kind::Cursor, 24, 24, 0, {}, 1));

    images.push_back(strip("CatalogButtonCombi", 80, 22, 2, "AMP & CAB"));
    images.push_back(strip("CatalogButtonAmp", 80, 22, 2, "AMP"));
    images.push_back(strip("CatalogButtonCabinet", 80, 22, 2, "CABINET"));
    images.push_back(strip("CatalogButtonCancel", 20, 20, 1, "x"));

    images.push_back(image("BackgroundPedalSettings", Kind::Plate, 396, 334, 0xFF343434, "PEDAL SETTINGS"));
    images.push_back(strip("FootSWButtonAssignment", 14, 14, 2, {}));
    images.push_back(strip("FootSWLedRed", 12, 12, 2, {}, 0xFF8C1E1E));
    images.push_back(strip("FootSWLedGreen", 12, 12, 2, {}, 0xFF1E8C3A));
    images.push_back(image("ExpressionPedal", Kind::Pedal, 98, 124, 0xFF505050, {}, 10));
    images.push_back(image("BackgroundCalibration", Kind::Plate, 396, 334, 0xFF343434, "CALIBRATION"));
    for (int step = 1; step <= 4; ++step)
        images.push_back(image("CalibrationStep" + juce::String(step), Kind::Plate, 200, 120, 0xFF404040,
                               "STEP " + juce::String(step)));
    images.push_back(image("ExpPedalMeterBack", Kind::Tile, 7, 94, 0xFF141414));

    images.push_back(image("BackgroundToolbar", Kind::Tile, 8, 25, 0xFF2C2C2C));
    images.push_back(image("SeparatorToolbar", Kind::Tile, 2, 25, 0xFF1A1A1A));
    // The riff button is the audition button's menu arrow: the toolbar lays
    // it 11 px over the audition button's right end.
    auto audition = strip("ToolbarButtonAudition", 72, 21, 2, "AUDITION");
    audition.captionInsetRight = 11;
    images.push_back(audition);
    images.push_back(strip("ToolbarButtonAuditionRiff", 22, 21, 1, juce::CharPointer_UTF8("\xe2\x96\xbc")));
    images.push_back(strip("ToolbarButtonSave", 62, 21, 2, "SAVE"));
    images.push_back(strip("ToolbarButtonSaveAs", 62, 21, 2, "SAVE AS"));
    images.push_back(strip("ToolbarButtonSetToSong", 62, 21, 2, "TO SONG"));
    images.push_back(strip("ToolbarButtonUpload", 62, 21, 2, "UPLOAD"));
    images.push_back(strip("ToolbarButtonPower", 21, 21, 2, "I"));
    images.push_back(strip("ToolbarButtonList", 21, 21, 2, "="));
    images.push_back(strip("ToolbarButtonCatalog", 21, 21, 2, "#"));
    images.push_back(image("BackgroundProgram", Kind::Tile, 260, 25, 0xFF1E1E1E));
    images.push_back(image("BackgroundEffectModel", Kind::Tile, 200, 25, 0xFF1E1E1E));
    images.push_back(strip("SearchIcon", 16, 16, 1, "?"));

    // Panels, module pictures and the control strips they carry. The knob
    // strip of the pedal settings is one of the knob group's strips.
    Controls controls;
    controls.use(ParamAttr { ParamAttr::kControl, ParamAttr::kKnob, "Knob", "", true, {}, "", {} });
    std::set<juce::String> named;
    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
        for (int model = 0; model < CTUEffectAttributes::GetNumModels(slot); ++model)
        {
            const auto panelName = table.GetModelImageBackName(slot, model);
            if (!named.insert(panelName).second)
                continue; // the second pedal slot shows the first one's pictures
            const auto names = parameterNames(slot, model);
            auto panel = image(panelName, Kind::Panel, kPanelWidth, kPanelHeight, kSlotColours[slot],
                               table.GetModelFullName(slot, model));
            panel.group = CTUImageManager::GetGroupFxBody(slot);
            const int params = table.GetNumVstParams(slot, model);
            int control = 0; // parameter number of the next control row
            for (int row = 0; row < table.GetNumParamAttrs(model, slot); ++row)
            {
                const auto& attr = *table.GetParamAttrs(row, slot, model);
                const auto& strip = controls.use(attr);
                if (attr.m_iControlType == ParamAttr::kPedalSlider || attr.m_iControlType == ParamAttr::kFader)
                    controls.use(attr, true);
                const bool isControl = attr.m_iKind == ParamAttr::kControl;
                panel.marks.push_back(markOf(attr, strip, isControl && control < params ? names[control] : juce::String("ON")));
                control += isControl ? 1 : 0;
            }
            if (slot == kTUSlotAmp)
            {
                const auto* ampSwitch = switchRow(table.GetNumBypassParams(slot, model) - 1, slot, model);
                if (ampSwitch != nullptr && table.GetNumBypassParams(kTUSlotCabinet, 0) > 0)
                {
                    auto cabinet = markOf(*ampSwitch, controls.use(*ampSwitch), "CAB");
                    cabinet.bounds.setPosition(cabinetSwitchBeside(ampSwitch->m_ptPosition, cabinet.bounds.getWidth()));
                    panel.marks.push_back(cabinet);
                }
            }
            images.push_back(panel);

            const auto size = kModuleSizes[slot];
            auto module = image(table.GetModelImageStompName(slot, model), Kind::Module, size.x, size.y,
                                kSlotColours[slot], table.GetModelAbbrName(slot, model));
            module.group = CTUImageManager::GetGroupModule(slot);
            images.push_back(module);
        }

    for (int row = 0; row < CTUEffectAttributes::kNumAmpCabCombinations; ++row)
    {
        auto combination = image(CTUEffectAttributes::GetAmpCabCombiModuleImageName(row), Kind::Module,
                                 kCombinationSize.x, kCombinationSize.y, kSlotColours[kTUSlotAmp],
                                 CTUEffectAttributes::GetAmpCabCombiName(row));
        combination.group = kGroupCombinations;
        images.push_back(combination);
    }

    for (const auto& catalog : kCatalogs)
    {
        auto art = image(catalog.name, Kind::Catalog, kPanelWidth, kPanelHeight,
                          kSlotColours[catalog.slot < 0 ? kTUSlotAmp : catalog.slot]);
        for (int r = 0; r < catalog.rows; ++r)
            for (int c = 0; c < catalog.columns; ++c)
            {
                const int position = c * catalog.rows + r;
                CatalogCell cell;
                cell.bounds = { catalog.origin.x + c * catalog.cell.x, catalog.origin.y + r * catalog.cell.y,
                                catalog.cell.x, catalog.cell.y };
                if (catalog.slot < 0)
                {
                    for (int i = 0; i < CTUEffectAttributes::kNumAmpCabCombinations; ++i)
                        if (CTUEffectAttributes::sm_amAmpCabCombinations[i].m_iGridRow == r
                            && CTUEffectAttributes::sm_amAmpCabCombinations[i].m_iGridColumn == c)
                            cell.caption = CTUEffectAttributes::GetAmpCabCombiName(i);
                }
                else if (position < catalog.count)
                    cell.caption = table.GetModelFullName(catalog.slot,
                                                          CTUEffectAttributes::ConvertModelOrder(catalog.slot, position));
                art.cells.push_back(cell);
            }
        images.push_back(art);
    }

    controls.appendTo(images);
}
} // namespace artwork
