// The effect editing views' pictures. Panels, module pictures, combination
// pictures, catalogs and control strips follow the compiled-in effect tables,
// so a model added there gets its pictures without a second list.
#include "resources/tools/artwork/ArtworkSpec.h"

#include "effects/TUCurrentProgram.h"
#include "effects/TUEffectAttributes.h"
#include "effects/manager/TUEffectFactory.h"
#include "gui/effects/PanelCaption.h"
#include "gui/toolkit/TUImageManager.h"

#include <algorithm>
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
    // Beside the rack switch it pairs with on its panel, at its size.
    { "EffectButtonDuoPhase", { 22, 22 } },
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

} // namespace

juce::StringArray parameterNames(int slot, int model);

namespace
{
// A control or power switch where its panel shows it.
struct Placed
{
    juce::Rectangle<int> bounds;
    bool round = false; // a knob
    bool isSwitch = false;
    bool placed = false;
    bool wished = false; // its table names a place for it
    bool fixed = false;  // its place is another panel's, in the same element
    juce::String key;   // its name in the positions file
};

// The space kept around a control given a place of its own, and the least
// distance of a switch from the panel's edges.
constexpr int kPlaceGap = 12;
constexpr int kEdgeGap = 6;
// The knobs' row starts this far below the panel's top.
constexpr int kSwitchTopGap = 16;

using Tumbra::PanelCaption::collide;
using Tumbra::PanelCaption::onPanel;

const juce::Rectangle<int> kPanel(0, 0, kPanelWidth, kPanelHeight);

// Whether a control at `bounds` lies on the panel clear of the title and of
// every placed item and its caption.
bool isFree(juce::Rectangle<int> bounds, const std::vector<Placed>& items, juce::Rectangle<int> title)
{
    if (!onPanel(bounds, kPanel) || collide(bounds, title))
        return false;
    for (const auto& item : items)
        if (item.placed && collide(item.bounds, bounds))
            return false;
    return true;
}

// Gives every item not yet placed a place in one row, centred under the
// placed ones, or left of them when no row fits below; every place must be
// free.
void placeInRow(std::vector<Placed>& items, juce::Rectangle<int> title, const juce::String& panelName)
{
    juce::Rectangle<int> used;
    bool anyPlaced = false;
    int rowWidth = 0;
    int rowHeight = 0;
    for (const auto& item : items)
    {
        if (item.placed)
        {
            used = anyPlaced ? used.getUnion(item.bounds) : item.bounds;
            anyPlaced = true;
            continue;
        }
        // Neighbours in the row keep their captions apart.
        rowWidth += (rowWidth > 0 ? 2 * kPlaceGap : 0) + item.bounds.getWidth();
        rowHeight = juce::jmax(rowHeight, item.bounds.getHeight());
    }
    if (rowWidth == 0)
        return;
    if (!anyPlaced)
        used = { kPanelWidth / 2, kPanelHeight / 2, 0, 0 };
    const int captionHeight = Tumbra::PanelCaption::kHeight;
    int x = used.getCentreX() - rowWidth / 2;
    int y = used.getBottom() + captionHeight + kPlaceGap;
    if (y + rowHeight + captionHeight > kPanelHeight - kEdgeGap)
    {
        x = (used.getX() - rowWidth) / 2;
        y = (kPanelHeight - captionHeight - rowHeight) / 2;
    }
    x = juce::jlimit(kPlaceGap, kPanelWidth - kPlaceGap - rowWidth, x);
    for (auto& item : items)
        if (!item.placed)
        {
            item.bounds.setPosition(x, y + (rowHeight - item.bounds.getHeight()) / 2);
            x += item.bounds.getWidth() + 2 * kPlaceGap;
            if (!isFree(item.bounds, items, title))
                throw std::runtime_error(("no free place for a control on " + panelName).toStdString());
            item.placed = true;
        }
}

// Where a model's panel shows its controls (in row order) and its power
// switches (on an amplifier, the cabinet's after its own). A table's place
// is kept where it lies on the panel clear of the title, and of every other
// control and its caption; a switch there is first moved off the panel's
// edges. The tables leave most power switches, and a few controls, at the
// panel's corner, where the switch would cover nothing of the model and
// read as part of the frame: those, and a control whose place is not free,
// get a free place; a switch first beside the switch before it, the rest in
// a row under the controls. A place the positions file's element already
// holds, from a model of the same name, is kept as it is. No two controls,
// and no control and another's caption, lie on each other on any panel.
std::vector<Placed> panelLayout(int slot, int model, Controls& controls, const juce::XmlElement* shared)
{
    const auto& table = attributes();
    std::vector<const ParamAttr*> rows;
    for (int row = 0; row < table.GetNumParamAttrs(model, slot); ++row)
        rows.push_back(table.GetParamAttrs(row, slot, model));
    if (slot == kTUSlotAmp && table.GetNumBypassParams(slot, model) > 0)
        for (int row = 0; row < table.GetNumParamAttrs(0, kTUSlotCabinet); ++row)
            if (const auto* attr = table.GetParamAttrs(row, kTUSlotCabinet, 0); attr->m_iKind == ParamAttr::kSwitch)
                rows.push_back(attr);
    const auto title = panelTitleArea(table.GetModelFullName(slot, model), kPanelWidth, kPanelHeight);

    const auto names = parameterNames(slot, model);
    int control = 0; // parameter number of the next control
    int power = 0;   // power slot of the next switch
    std::vector<Placed> items;
    for (const auto* row : rows)
    {
        const auto& strip = controls.use(*row);
        if (row->m_iControlType == ParamAttr::kPedalSlider || row->m_iControlType == ParamAttr::kFader)
            controls.use(*row, true);
        Placed item;
        item.bounds = { row->m_ptPosition.x, row->m_ptPosition.y, strip.width, strip.height };
        item.round = strip.kind == Kind::Knob;
        item.isSwitch = row->m_iKind == ParamAttr::kSwitch;
        item.wished = row->m_ptPosition != juce::Point<int>();
        item.key = item.isSwitch ? "Power" + juce::String(power++)
                                 : (control < names.size() ? withoutBlanks(names[control++]) : juce::String());
        if (shared != nullptr && item.key.isNotEmpty() && shared->hasAttribute(item.key + "_X"))
        {
            item.bounds.setPosition(shared->getIntAttribute(item.key + "_X"), shared->getIntAttribute(item.key + "_Y"));
            item.placed = item.fixed = true;
        }
        items.push_back(item);
    }
    // The controls' own places first, each clear of those before it; then
    // the switches', clear of every control kept.
    for (const bool switches : { false, true })
        for (size_t i = 0; i < items.size(); ++i)
        {
            auto& item = items[i];
            if (item.isSwitch != switches || !item.wished || item.fixed)
                continue;
            // A place over the panel's edge moves onto the panel, so that a
            // control keeps its row (a knob sent to the row under the
            // controls lay beside the switches there, its value box over
            // their captions); a switch keeps clear of the top edge as the
            // knobs' row does.
            const int top = switches ? kSwitchTopGap : kEdgeGap;
            const int bottom = kPanelHeight - kEdgeGap - item.bounds.getHeight() - Tumbra::PanelCaption::kHeight;
            item.bounds.setPosition(
                juce::jlimit(kEdgeGap, kPanelWidth - kEdgeGap - item.bounds.getWidth(), item.bounds.getX()),
                juce::jlimit(top, juce::jmax(top, bottom), item.bounds.getY()));
            item.placed = isFree(item.bounds, items, title);
        }
    // A switch without a place of its own goes beside the switch before it.
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].isSwitch && !items[i].placed && items[i - 1].isSwitch && items[i - 1].placed)
        {
            items[i].bounds.setPosition(items[i - 1].bounds.getTopRight().translated(8, 0));
            items[i].placed = isFree(items[i].bounds, items, title);
        }
    const auto panelName = table.GetModelImageBackName(slot, model);
    placeInRow(items, title, panelName);
    for (size_t i = 0; i < items.size(); ++i)
    {
        bool free = onPanel(items[i].bounds, kPanel) && !collide(items[i].bounds, title);
        for (size_t j = i + 1; j < items.size(); ++j)
            free = free && !collide(items[i].bounds, items[j].bounds);
        if (!free)
            throw std::runtime_error(("controls lie on each other on " + panelName).toStdString());
    }
    return items;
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
            for (const auto& item : panelLayout(slot, model, controls, element))
                if (item.key.isNotEmpty())
                    place(*element, item.key, item.bounds.getPosition());
        }
    return root;
}

void addEffectViewImages(ImageList& images)
{
    const auto& table = attributes();

    images.push_back(image("BackgroundEffectEdit", Kind::Tile, kPanelWidth, kPanelHeight, 0xFF2E2E2E));
    images.push_back(image("BackgroundEffectSeparator", Kind::Tile, kPanelWidth, 5, 0xFF1A1A1A));
    images.push_back(image("BackgroundRouting", Kind::Plate, kPanelWidth, 195, 0xFF262626));
    // The chain strip's hover buttons say what they do as the toolbar's
    // power and catalog buttons do.
    images.push_back(strip("ButtonRoutingPower", 16, 16, 2, "I", 0xFF3A3A3A));
    images.push_back(strip("ButtonRoutingCatalog", 16, 16, 2, "#", 0xFF3A3A3A));
    images.push_back(image("MouseCursorDragAvailable", Kind::Cursor, 24, 24, 0, {}, 4));
    images.push_back(image("MouseCursorDragging", Kind::Cursor, 24, 24, 0, {}, 1));

    images.push_back(strip("CatalogButtonCombi", 80, 22, 2, "AMP & CAB"));
    images.push_back(strip("CatalogButtonAmp", 80, 22, 2, "AMP"));
    images.push_back(strip("CatalogButtonCabinet", 80, 22, 2, "CABINET"));
    images.push_back(strip("CatalogButtonCancel", 20, 20, 1, "x"));

    // Both panes' titles run along the top, right of the close button at
    // (15, 7) and above their first controls (y 58 and the step picture).
    const juce::Rectangle<int> paneTitle { 44, 6, 308, 26 };
    auto pedalSettings = image("BackgroundPedalSettings", Kind::Plate, 396, 334, 0xFF343434, "PEDAL SETTINGS");
    pedalSettings.captionArea = paneTitle;
    images.push_back(pedalSettings);
    images.push_back(strip("FootSWButtonAssignment", 14, 14, 2, {}));
    images.push_back(strip("FootSWLedRed", 12, 12, 2, {}, 0xFF8C1E1E));
    images.push_back(strip("FootSWLedGreen", 12, 12, 2, {}, 0xFF1E8C3A));
    images.push_back(image("ExpressionPedal", Kind::Pedal, 98, 124, 0xFF505050, {}, 10));
    auto calibration = image("BackgroundCalibration", Kind::Plate, 396, 334, 0xFF343434, "CALIBRATION");
    calibration.captionArea = paneTitle;
    images.push_back(calibration);
    // Connect the pedal, press it toe down, raise it heel down, done.
    for (int step = 1; step <= 4; ++step)
    {
        auto picture = image("CalibrationStep" + juce::String(step), Kind::PedalStep, 200, 120, 0xFF404040);
        picture.variant = step;
        images.push_back(picture);
    }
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
    // Each panel shows its controls where the positions file puts them.
    const auto positions = makeEffectControlPositions();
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
            int control = 0; // parameter number of the next control
            int power = 0;   // power slot of the next switch
            const auto* element = positions->getChildByName(withoutBlanks(table.GetModelAbbrName(slot, model)));
            for (const auto& item : panelLayout(slot, model, controls, element))
            {
                PanelMark mark;
                mark.bounds = item.bounds;
                mark.round = item.round;
                if (!item.isSwitch)
                    mark.caption = control < names.size() ? names[control++] : juce::String();
                else
                    mark.caption = power++ < table.GetNumBypassParams(slot, model) ? "ON" : "CAB";
                panel.marks.push_back(mark);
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
