/*
 * Draws the effect chain as a strip of module pictures with model labels, signal cable, arrows and
 * a box round the selected module. Program state is read afresh from the effect manager on each
 * update, turned into one area per module, and the positions of buttons, labels, arrows and box
 * are derived from those areas. So pictures are set first, then areas are calculated, then labels
 * are fitted and everything is placed. resized() places at once, while Refresh() glides to the
 * same positions. Effect notifications reach Refresh() through a posted command.
 */
#include "gui/effects/RoutingView.h"

#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/effects/ChainLayout.h"
#include "gui/effects/ListenerRegistration.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TUImageManager.h"

#include <array>
#include <cmath>

namespace
{
constexpr int kAmp = kTUSlotAmp;
constexpr int kCabinet = kTUSlotCabinet;
constexpr int kAmpAreaCap = 180;
constexpr int kAreaCap = 140;
// The image group of the one-piece pictures for an amplifier and cabinet that form a combination.
// The other pictures come from their own module's group.
constexpr int kCombinationGroup = 16;
// The buttons' shared bottom line lies this far above the strip's bottom.
constexpr int kBottomLine = 13;
// The narrowest a model label's face is drawn, against its natural width.
constexpr float kLeastLabelScale = 0.6f;
// The room an area keeps on each side of its module's picture, and above a
// tilted one at the strip's top.
constexpr int kPictureGap = 2;
constexpr int kTopGap = 2;
constexpr float kTiltedWidthFactor = 1.2f;

// The modules without a model choice: no catalog, menu or hover colour.
bool isSingleModel(int module)
{
    return module == kTUSlotGain || module == kTUSlotNoiseReduction;
}

// The text, or its longest start that fits the width in the font with an
// ellipsis after it.
juce::String cutToWidth(const juce::String& text, const juce::Font& font, float width)
{
    // A face narrowed to the width exactly may measure a hair wider.
    width += 0.01f;
    // Text that already fits is returned untouched, without an ellipsis.
    if (font.getStringWidthFloat(text) <= width)
        return text;
    // The ellipsis is one character outside ASCII, so its UTF-8 bytes have to go through
    // CharPointer_UTF8; a plain char string is taken as ASCII by juce::String.
    const juce::String ellipsis(juce::CharPointer_UTF8("\xe2\x80\xa6"));
    // Starts one character short of the whole text and shortens until the cut and the ellipsis fit
    // together. Trailing blanks are trimmed first, so the ellipsis follows a visible character.
    for (int length = text.length() - 1; length > 0; --length)
        if (const auto cut = text.substring(0, length).trimEnd() + ellipsis; font.getStringWidthFloat(cut) <= width)
            return cut;
    // Reached when not even one character fits. The ellipsis is returned without being measured,
    // so it may be wider than asked.
    return ellipsis;
}

} // namespace

// Only looks up the shared managers, which may be null and are checked where they are used. The
// children do not exist until initialize() runs. The attribute table needs the effect manager, so
// without one m_pAttributes stays null and the layout methods return early or fall back.
RoutingView::RoutingView() : juce::Component("TUFXRoutingPane")
{
    m_pResource = CGRVResource::sm_pInstance;
    m_pGuiManager = GuiManager::sm_pInstance;
    m_pEffectManager = CTUEffectManager::sm_pInstance;
    m_pImageManager = CTUImageManager::sm_pInstance;
    if (m_pEffectManager != nullptr)
        m_pAttributes = std::make_unique<CTUEffectAttributes>(*m_pEffectManager);
}

// Listeners are removed first, so that no notification can reach a module button that is already
// deleted. Animations are cancelled next, without moving components to their targets, while those
// components still exist.
RoutingView::~RoutingView()
{
    Tumbra::removeListenerLocked<CTUEffectListener>(m_pEffectManager, this);
    Tumbra::removeListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    m_animator.cancelAllAnimations(false);
    for (auto& button : m_apPowerButtons)
        button.reset();
    for (auto& button : m_apCatalogButtons)
        button.reset();
    uninitialize();
}

// Builds the children for every module slot once; a second call returns at once. Modules, labels
// and the selection box are raw pointers that uninitialize() deletes, because addAndMakeVisible()
// does not take ownership. Power and catalog buttons are held by unique_ptr.
void RoutingView::initialize()
{
    if (m_bInitialized)
        return;
    // Set before the end of the method because the closing setSize() calls resized(), which does
    // nothing while this flag is false.
    m_bInitialized = true;
    setOpaque(false);
    auto load = [this](const char* name) {
        return m_pResource != nullptr ? m_pResource->LoadImage(name, "png") : juce::Image();
    };
    m_powerStrip = load("ButtonRoutingPower");
    m_catalogStrip = load("ButtonRoutingCatalog");
    m_cursorAvailable = load("MouseCursorDragAvailable");
    m_cursorDragging = load("MouseCursorDragging");
    m_background = load("BackgroundRouting");

    m_pSelectionBox = new CTUGroup("SelectedModule", {});
    addAndMakeVisible(m_pSelectionBox);
    m_pSelectionBox->setTextLabelPosition(juce::Justification::centred);
    m_pSelectionBox->setColour(juce::GroupComponent::outlineColourId, juce::Colour(0xAFBFBFBFu));
    m_pSelectionBox->setColour(juce::GroupComponent::textColourId, juce::Colour(0xFFBFBFBFu));
    m_pSelectionBox->setWantsKeyboardFocus(false);

    for (int i = 0; i < kNumModules; ++i)
    {
        // A module for which this is true is hidden here, and isPlaced() keeps it out of the
        // chain, so it takes no width in the strip.
        const bool dependent = m_pAttributes != nullptr && m_pAttributes->HasModuleDependentModule(i);
        auto* module = new CTUFXModule(true);
        m_apModules[(size_t) i] = module;
        module->setTopLeftPosition(0, 0);
        addChildComponent(module);
        module->setVisible(!dependent);
        // The amplifier and cabinet cannot be dragged and keep the normal mouse cursor.
        if (i != kAmp && i != kCabinet)
        {
            module->SetMouseCursorImage(0, m_cursorAvailable);
            module->SetMouseCursorImage(1, m_cursorDragging);
            if (m_cursorAvailable.isValid())
                module->setMouseCursor(juce::MouseCursor(m_cursorAvailable, 0, 0));
            module->SetDraggable(true);
        }
        else
        {
            module->SetDraggable(false);
        }
        module->addListener(this);
        // Mouse events on the child also go to this view. The false leaves out events from the
        // child's own children.
        module->addMouseListener(this, false);

        auto* label = new CTUFXModelLabel("LabelModel", "Nothing...");
        m_apLabels[(size_t) i] = label;
        const auto home = m_pAttributes != nullptr ? m_pAttributes->GetModuleDefaultPosition(i) : juce::Point<int>();
        label->setTopLeftPosition(home);
        addAndMakeVisible(label);
        label->setFont(FontManager::routingModelName());
        label->setJustificationType(juce::Justification::centred);
        label->setColour(juce::Label::textColourId, juce::Colours::white);
        label->setEditable(false);
        label->setMouseClickGrabsKeyboardFocus(false);
        label->addMouseListener(this, false);
        const bool choice = !isSingleModel(i);
        label->setHoverColourShown(choice);
        label->setArrowShown(choice);
        // The cabinet's name is the second half of the amplifier's label, so its own label stays
        // hidden.
        if (i == kCabinet)
            label->setVisible(false);

        auto power = std::make_unique<CTUTextButton>(juce::String(), juce::String());
        power->SetImage(m_powerStrip, 2);
        addChildComponent(*power);
        power->addListener(this);
        power->addMouseListener(this, false);
        m_apPowerButtons[(size_t) i] = std::move(power);

        auto catalog = std::make_unique<CTUTextButton>(juce::String(), juce::String());
        catalog->SetImage(m_catalogStrip, 2);
        addChildComponent(*catalog);
        catalog->addListener(this);
        catalog->addMouseListener(this, false);
        m_apCatalogButtons[(size_t) i] = std::move(catalog);
    }

    // Registration waits until every slot has its children, since the notification handlers and
    // the refresh they lead to use these arrays.
    setWantsKeyboardFocus(false);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->AddListener(this);
    if (m_pEffectManager != nullptr)
        m_pEffectManager->AddListener(this);
    // Must stay last: it triggers the first layout through resized(), and UpdateModules() uses the
    // module buttons without a null check.
    setSize(kWidth, kHeight);
}

// Deletes the raw-pointer children and sets them to null, so a repeated call does no harm. A
// component removes itself from its parent when destroyed. The power and catalog buttons are not
// touched here.
void RoutingView::uninitialize()
{
    for (int i = kNumModules - 1; i >= 0; --i)
    {
        delete m_apModules[(size_t) i];
        m_apModules[(size_t) i] = nullptr;
    }
    for (int i = kNumModules - 1; i >= 0; --i)
    {
        delete m_apLabels[(size_t) i];
        m_apLabels[(size_t) i] = nullptr;
    }
    delete m_pSelectionBox;
    m_pSelectionBox = nullptr;
}

// --- program reads ----------------------------------------------------------

int RoutingView::selectedModule() const
{
    // The program is fetched anew on each read and never kept, so a program change needs no extra
    // step here. Without a program the answer is -1, which callers must not use as an index.
    const auto* program = m_pEffectManager != nullptr ? m_pEffectManager->GetCurrentGuitarProgram() : nullptr;
    return program != nullptr ? program->m_iSelectedSlot : -1;
}

// Maps a place in the chain to the module standing there. Without a program, or past the end of
// its order, the position itself is returned, which gives slot order. That value can lie outside
// the module range, so CalcRoutingArea() checks it before indexing.
int RoutingView::moduleAt(int position) const
{
    const auto* program = m_pEffectManager != nullptr ? m_pEffectManager->GetCurrentGuitarProgram() : nullptr;
    if (program != nullptr && position >= 0 && position < (int) program->m_aiOrder.size())
        return program->m_aiOrder[(size_t) position];
    return position;
}

int RoutingView::modelOf(int module) const
{
    const auto* program = m_pEffectManager != nullptr ? m_pEffectManager->GetCurrentGuitarProgram() : nullptr;
    if (program != nullptr && module >= 0 && module < (int) program->m_aModules.size())
        return program->m_aModules[(size_t) module].m_iModel;
    // Without a program the slot's default model is used, so the strip can still be drawn. An
    // index outside the slots gives model 0.
    return module >= 0 && module < kNumModules ? CTUGuitarProgram::kDefaultModels[(size_t) module] : 0;
}

bool RoutingView::isOn(int module) const
{
    const auto* program = m_pEffectManager != nullptr ? m_pEffectManager->GetCurrentGuitarProgram() : nullptr;
    if (program != nullptr && module >= 0 && module < (int) program->m_aModules.size())
        return program->m_aModules[(size_t) module].m_bOn;
    // An unknown state counts as on, which leaves the module upright and not raised.
    return true;
}

// The amplifier's place in the strip stands for the cabinet too, so it keeps its unraised height
// as long as either of the two is on.
bool RoutingView::isShownOn(int module) const
{
    return module == kAmp ? isOn(kAmp) || isOn(kCabinet) : isOn(module);
}

// Tells whether a module gets an area in the chain. The others have an empty area, add no width
// and are not moved by AnimateModules().
bool RoutingView::isPlaced(int module) const
{
    return m_pAttributes != nullptr && m_pAttributes->CanModuleOrder(module)
           && !m_pAttributes->HasModuleDependentModule(module);
}

// Vertical shift of a module and its label; negative values move up. It depends on the area's
// height, so CalcRoutingArea() must have run. In a strip 150 high, a module that is off moves by 6
// - 50 = -44, one that is on by 0.
int RoutingView::raise(int module) const
{
    return isShownOn(module) ? 0 : raiseOff(m_aRoutingAreas[(size_t) module].getHeight());
}

int RoutingView::raiseOff(int height)
{
    return 6 - height / 3;
}

int RoutingView::tiltedWidth(int pictureWidth)
{
    // A tilted picture takes not much more width than the upright one, so
    // that the strip holds every module switched off.
    return (int) (pictureWidth * kTiltedWidthFactor);
}

// For a strip 150 high this gives 150 - 13 - 44 - 2 = 91 pixels. Halving and doubling turns an odd
// height into the even one below, matching the truncated halves in unraisedTop().
int RoutingView::tiltedRoom(int height)
{
    // Switched off, the module is raised in every slot, and its tilted
    // picture is drawn small enough to stay below the strip's top from the
    // raised bottom line (the buttons' line lies two half heights, whole
    // pixels, up from the strip's bottom).
    return height / 2 * 2 - kBottomLine + raiseOff(height) - kTopGap;
}

// The name also serves as the key by which UpdateModules() sees that a picture has changed. For an
// amplifier and cabinet that are no combination it is both names joined, which changes when either
// does; no single image is loaded under that joined name.
juce::String RoutingView::pictureNameOf(int module, int model, int cabinetModel) const
{
    if (m_pAttributes == nullptr)
        return {};
    if (module != kAmp)
        return m_pAttributes->GetModelImageStompName(module, model);
    if (CTUEffectAttributes::IsAmpCabCombination(model, cabinetModel))
        return CTUEffectAttributes::GetAmpCabCombiModuleImageName(
            CTUEffectAttributes::GetAmpCabCombination(model, cabinetModel));
    return m_pAttributes->GetModelImageStompName(kAmp, model) + m_pAttributes->GetModelImageStompName(kCabinet, cabinetModel);
}

// Gives the picture for a slot. The amplifier's is either one ready-made combination image or the
// two separate images composed in a temporary component and captured as a snapshot. The result is
// an empty image if nothing could be loaded.
juce::Image RoutingView::modulePicture(int module, int model, int cabinetModel) const
{
    if (module != kAmp)
        return stompImage(module, model);
    if (CTUEffectAttributes::IsAmpCabCombination(model, cabinetModel))
        return m_pImageManager != nullptr
                   ? m_pImageManager->GetImage(kCombinationGroup, pictureNameOf(module, model, cabinetModel))
                   : juce::Image();
    CTUCombiImageComponent pair(stompImage(kAmp, model), stompImage(kCabinet, cabinetModel));
    // A pair no wider than one pixel has nothing to show, so no snapshot is taken.
    if (pair.getWidth() <= 1)
        return {};
    return pair.createComponentSnapshot(pair.getLocalBounds(), true, 1.0f);
}

juce::Image RoutingView::stompImage(int module, int model) const
{
    if (m_pImageManager == nullptr || m_pAttributes == nullptr)
        return {};
    return m_pImageManager->GetImage(CTUImageManager::GetGroupModule(module),
                                     m_pAttributes->GetModelImageStompName(module, model));
}

// --- layout -----------------------------------------------------------------

void RoutingView::CalcRoutingArea()
{
    std::array<Tumbra::ChainLayout::Module, kNumModules> modules {};
    for (int i = 0; i < kNumModules; ++i)
        if (isPlaced(i) && m_apModules[(size_t) i] != nullptr)
            modules[(size_t) i] = layoutOf(i, *m_apModules[(size_t) i], labelText(i));
    const auto widths = Tumbra::ChainLayout::areaWidths(modules, getWidth());
    for (int i = 0; i < kNumModules; ++i)
        m_aRoutingAreas[(size_t) i] = modules[(size_t) i].placed ? juce::Rectangle<int>(widths[(size_t) i], getHeight())
                                                                 : juce::Rectangle<int>();

    int x = 0;
    for (int position = 0; position < kNumModules; ++position)
    {
        const int module = moduleAt(position);
        if (module < 0 || module >= kNumModules)
            continue;
        auto& area = m_aRoutingAreas[(size_t) module];
        if (isPlaced(module))
            area.setPosition(x, 0);
        // An unplaced module has width 0, so it can stand anywhere in the order without leaving a
        // gap.
        x += area.getWidth();
    }
}

// States what a module asks of the layout. The least width is the larger of the narrowed label and
// the picture with its gaps. A picture 96.3 wide needs 97 + 4 = 101, but a label needing 155
// raises that to 155.
Tumbra::ChainLayout::Module RoutingView::layoutOf(int module, const CTUFXModule& button, const juce::String& label)
{
    Tumbra::ChainLayout::Module layout;
    layout.placed = true;
    layout.button = button.getWidth();
    layout.cap = module == kAmp ? kAmpAreaCap : kAreaCap;
    const int picture = (int) std::ceil(button.GetPictureBounds().getWidth());
    layout.least = juce::jmax(leastLabelWidth(module, label), picture + 2 * kPictureGap);
    return layout;
}

// UpdateLabelModels() splits this text at the length of the upper-cased short name, so the text
// has to begin with exactly that name.
juce::String RoutingView::labelTextOf(const CTUEffectAttributes& table, int module, int model, int cabinetModel)
{
    auto text = table.GetModelAbbrName(module, model).toUpperCase();
    if (module == kAmp)
        text << " / " << table.GetModelFullName(kCabinet, cabinetModel).toUpperCase();
    return text;
}

juce::String RoutingView::labelText(int module) const
{
    return m_pAttributes != nullptr ? labelTextOf(*m_pAttributes, module, modelOf(module), modelOf(kCabinet))
                                    : juce::String();
}

// Width a label needs beyond its text: 10 for a module without a model choice, 30 for the others
// and 35 for the amplifier.
int RoutingView::labelMargin(int module)
{
    return (isSingleModel(module) ? 10 : 30) + (module == kAmp ? 5 : 0);
}

// An amplifier text 200 wide at its natural width needs 200 * 0.6 + 35 = 155. UpdateLabelModels()
// uses the same scale limit and margin, so a label whose area has this width fits without being
// cut.
int RoutingView::leastLabelWidth(int module, const juce::String& text)
{
    const auto font = FontManager::routingModelName();
    return (int) std::ceil(font.getStringWidthFloat(text) * kLeastLabelScale) + labelMargin(module);
}

// Top of a module that is not raised, chosen so that buttons of different heights share one bottom
// line. With h = 150 and the tallest button above 75, the terms reduce to 150 - 13 - button
// height, a bottom line at 137. If the tallest is 61, below is 7 and the line lies at 61 + 75 + 7
// - 13 = 130.
int RoutingView::unraisedTop(int module) const
{
    const auto* button = m_apModules[(size_t) module];
    if (button == nullptr)
        return 0;
    int tallest = 0;
    for (const auto* b : m_apModules)
        if (b != nullptr)
            tallest = juce::jmax(tallest, b->getHeight());
    const int h = m_aRoutingAreas[(size_t) module].getHeight();
    const int half = (int) (h * 0.5);
    const int below = tallest > h * 0.5 ? half - tallest : (int) ((h * 0.5 - tallest) * 0.5);
    return tallest - button->getHeight() + half + below - kBottomLine;
}

// Centres the button in its area and applies the raise. Needs current areas and a button that
// exists.
juce::Point<int> RoutingView::GetModulePosition(int module) const
{
    const auto area = m_aRoutingAreas[(size_t) module];
    const auto* button = m_apModules[(size_t) module];
    const int x = area.getX() + (int) ((area.getWidth() - button->getWidth()) * 0.5);
    return { x, unraisedTop(module) + raise(module) };
}

// Label position from the label's present size, so the text must be set first. In the chain the
// label is centred in its area and shares the module's raise, so both move up together. A module
// that cannot be ordered has its label placed relative to its default position instead.
juce::Point<int> RoutingView::GetLabelModelPosition(int module) const
{
    const auto* label = m_apLabels[(size_t) module];
    if (m_pAttributes == nullptr || !m_pAttributes->CanModuleOrder(module))
    {
        const auto home = m_pAttributes != nullptr ? m_pAttributes->GetModuleDefaultPosition(module)
                                                   : juce::Point<int>();
        const auto* button = m_apModules[(size_t) module];
        return { home.x + (int) ((button->getWidth() - label->getWidth()) * 0.5),
                 home.y + label->getHeight() + button->getHeight() - 13 };
    }
    const auto area = m_aRoutingAreas[(size_t) module];
    return { area.getX() + (int) ((area.getWidth() - label->getWidth()) * 0.5),
             area.getHeight() - label->getHeight() + raise(module) - 13 };
}

// Bounds of the selection box. For a module in the chain the top comes from m_iSelectedModuleY, so
// the result is meant for the selected module and needs UpdateModules() to have run since the last
// change. An index outside the slots gives an empty rectangle.
juce::Rectangle<int> RoutingView::GetGroupRectangle(int module) const
{
    if (module < 0 || module >= kNumModules)
        return {};
    const auto* label = m_apLabels[(size_t) module];
    const auto* button = m_apModules[(size_t) module];
    if (m_pAttributes == nullptr || !m_pAttributes->CanModuleOrder(module))
        return { button->getX(), button->getY() - label->getHeight(), button->GetDrawnWidth(),
                 button->GetDrawnHeight() + 27 };
    const auto area = m_aRoutingAreas[(size_t) module];
    const int width = juce::jmax(label->getWidth(), area.getWidth()) + (module == kAmp ? 5 : 0);
    return { area.getX(), m_iSelectedModuleY - label->getHeight() + 22, width, button->getHeight() - 2 };
}

// Brings the buttons' pictures and on state in line with the program, then recalculates areas and
// arrows. With immediate false the buttons stay where they are, and AnimateModules() moves them
// later.
void RoutingView::UpdateModules(bool immediate)
{
    if (m_pAttributes == nullptr)
        return;
    for (int i = 0; i < kNumModules; ++i)
    {
        auto* button = m_apModules[(size_t) i];
        const int model = modelOf(i);
        const auto name = pictureNameOf(i, model, modelOf(kCabinet));
        // The stacked pair is set only when its names change; a combination
        // picture is set on every update.
        if (name != button->GetImageName() || (i == kAmp && CTUEffectAttributes::IsAmpCabCombination(model, modelOf(kCabinet))))
            button->SetImage(modulePicture(i, model, modelOf(kCabinet)), name, true);
        // Comes after SetImage() because the width limit is taken from the picture now in the
        // button.
        button->SetTiltedLimits(tiltedRoom(getHeight()), tiltedWidth(button->GetImage().getWidth()));
        if (isOn(i))
            button->Connect();
        else
            button->Disconnect();

        if (i != kAmp)
        {
            button->SetTooltipOffset(-button->GetDrawnWidth(), 5);
            button->setTooltip(m_pAttributes->GetModuleFullName(i) + " : "
                               + m_pAttributes->GetModelFullName(i, model).toUpperCase());
        }
    }
    // The areas are measured from the buttons, so every button must have its picture and state by
    // now.
    CalcRoutingArea();
    const int selected = selectedModule();
    for (int i = 0; i < kNumModules; ++i)
    {
        auto* button = m_apModules[(size_t) i];
        const auto position = m_pAttributes->CanModuleOrder(i) ? GetModulePosition(i)
                                                               : m_pAttributes->GetModuleDefaultPosition(i);
        // Records where the selected button is going, not where it is now, so the selection box
        // aims at the same place while the button is still gliding.
        if (i == selected)
            m_iSelectedModuleY = position.y;
        if (immediate)
            button->setTopLeftPosition(position);
    }
    RebuildArrows();
}

// Sets each label's text, face, size and tooltip to fit the area calculated before. With immediate
// false only the position is left for AnimateLabelModels().
void RoutingView::UpdateLabelModels(bool immediate)
{
    if (m_pAttributes == nullptr)
        return;
    // Indexed by module slot, so the order must match the slots. A null entry turns the label's
    // tooltip off.
    static const char* const kHintKeys[kNumModules] = {
        nullptr,
        "Hint_Routing_ModelName_PedalFx1",
        "Hint_Routing_ModelName_PedalFx2",
        "Hint_Routing_ModelName_AmpCabinet",
        "Hint_Routing_ModelName_AmpCabinet",
        nullptr,
        "Hint_Routing_ModelName_Modulation",
        "Hint_Routing_ModelName_Delay",
        "Hint_Routing_ModelName_Reverb",
    };
    for (int i = 0; i < kNumModules; ++i)
    {
        auto* label = m_apLabels[(size_t) i];
        const int model = modelOf(i);
        const auto shortName = m_pAttributes->GetModelAbbrName(i, model).toUpperCase();
        // For the amplifier this is the slash and the cabinet's name; for the other modules it is
        // empty.
        const auto cabinetPart = labelText(i).substring(shortName.length());
        // A label wider than its module's area runs into its neighbours'
        // (the amplifier's two names above all): its face is narrowed until
        // the label fits the area, down to a width that still reads (the
        // areas make room for that), and past that the text is cut short;
        // the tooltip keeps the names whole.
        auto labelFont = FontManager::routingModelName();
        const int margin = labelMargin(i);
        const float textWidth = labelFont.getStringWidthFloat(shortName) + labelFont.getStringWidthFloat(cabinetPart);
        const int room = m_aRoutingAreas[(size_t) i].getWidth() - margin;
        auto text = shortName + cabinetPart;
        // An unplaced module has an empty area and so a negative room; it keeps its full text and
        // natural face.
        if (room > 0 && textWidth > (float) room)
        {
            // With a text 150 wide, room for 105 gives a scale of 0.7 and the text stays whole.
            // Room for 75 would need 0.5, so the scale stops at 0.6, the text is still 90 wide,
            // and cutToWidth() shortens it.
            labelFont.setHorizontalScale(juce::jmax(kLeastLabelScale, (float) room / textWidth));
            text = cutToWidth(text, labelFont, (float) room);
        }
        label->setFont(labelFont);
        label->setText(text, true);

        int width = (int) labelFont.getStringWidthFloat(shortName) + (int) labelFont.getStringWidthFloat(cabinetPart);
        // A shortened text no longer consists of the two parts measured above, so it is measured
        // as a whole.
        if (text != shortName + cabinetPart)
            width = (int) labelFont.getStringWidthFloat(text);
        width += margin;
        label->setSize(width, (int) labelFont.getHeight() + 4);
        if (i == kCabinet)
            label->setVisible(false);

        if (kHintKeys[i] != nullptr)
            label->SetHint(m_pResource != nullptr ? m_pResource->GetLocalizedString(kHintKeys[i]) : juce::String());
        else
            label->SetTooltipVisible(false);

        auto tooltip = m_pAttributes->GetModuleFullName(i) + " : " + m_pAttributes->GetModelFullName(i, model).toUpperCase();
        if (i == kAmp)
            tooltip << "\n" << m_pAttributes->GetModuleFullName(kCabinet) << " : "
                    << m_pAttributes->GetModelFullName(kCabinet, modelOf(kCabinet)).toUpperCase();
        label->setTooltip(tooltip);

        if (immediate)
            label->setTopLeftPosition(GetLabelModelPosition(i));
    }
}

// Places the power and catalog buttons directly, without a glide, from the current areas. Each is
// visible only while it is the hovered one.
void RoutingView::updateButtons()
{
    for (int i = 0; i < kNumModules; ++i)
    {
        const auto area = m_aRoutingAreas[(size_t) i];
        auto& power = *m_apPowerButtons[(size_t) i];
        // With a catalog button beside it, the power button sits 12 left of the centre and the
        // catalog button 14 right. Without one, the power button stands practically centred.
        const int d = isSingleModel(i) ? 1 : -12;
        power.setTopLeftPosition(area.getX() + (area.getWidth() - power.getWidth()) / 2 + d, 7);
        power.SetState(isOn(i) ? 1 : 0);
        power.setVisible(&power == m_pHoveredPower);

        auto& catalog = *m_apCatalogButtons[(size_t) i];
        catalog.setTopLeftPosition(area.getX() + (area.getWidth() - catalog.getWidth()) / 2 + 14, 7);
        catalog.SetState(m_pGuiManager != nullptr && m_pGuiManager->isCatalogShown(i) ? 1 : 0);
        catalog.setVisible(&catalog == m_pHoveredCatalog && !isSingleModel(i));
    }
}

// Lays everything out at once. The order matters: UpdateModules() supplies the areas the labels
// are fitted to and, with the label sizes, the values GetGroupRectangle() reads.
void RoutingView::resized()
{
    if (!m_bInitialized)
        return;
    UpdateModules(true);
    UpdateLabelModels(true);
    const int selected = selectedModule();
    if (m_pAttributes != nullptr && m_pAttributes->IsModuleSelectable(selected))
        m_pSelectionBox->setBounds(GetGroupRectangle(selected));
    updateButtons();
}

// Moves a component to its target, either at once or by a glide. During a glide an image proxy is
// shown and the component itself is hidden.
void RoutingView::animate(juce::Component& component, juce::Rectangle<int> target, int milliseconds)
{
    // A component already in place needs no glide; its proxy would only cost
    // a snapshot with the drop shadow.
    if (component.getBounds() == target && !m_animator.isAnimating(&component))
        return;
    if (milliseconds <= 0)
    {
        // A glide still running would later carry the component to its old target, so it is
        // cancelled before the new bounds are set.
        m_animator.cancelAnimation(&component, false);
        component.setBounds(target);
        return;
    }
    m_animator.animateComponent(&component, target, 1.0f, milliseconds, true, m_fStartSpeed, m_fEndSpeed);
}

// Sends the placed modules to their positions in the current areas. The others get a position only
// in the immediate pass of UpdateModules().
void RoutingView::AnimateModules()
{
    for (int i = 0; i < kNumModules; ++i)
        if (isPlaced(i))
        {
            auto* button = m_apModules[(size_t) i];
            animate(*button, button->getBounds().withPosition(GetModulePosition(i)), animationMs());
        }
}

void RoutingView::AnimateLabelModels()
{
    for (int i = 0; i < kNumModules; ++i)
    {
        auto* label = m_apLabels[(size_t) i];
        const auto target = label->getBounds().withPosition(GetLabelModelPosition(i));
        if (m_pAttributes != nullptr && m_pAttributes->CanModuleOrder(i))
            animate(*label, target, animationMs());
        else
            label->setBounds(target);
    }
}

// Repeats the layout of resized() but glides from the present positions. Sizes, texts and pictures
// change at once; only positions are animated, and the box's size with them. Does nothing before
// initialize().
void RoutingView::Refresh()
{
    if (!m_bInitialized)
        return;
    repaint();
    UpdateModules(false);
    UpdateLabelModels(false);
    updateButtons();
    CalcRoutingArea();
    AnimateModules();
    AnimateLabelModels();
    const int selected = selectedModule();
    // With no selection the box stays where it was.
    if (selected >= 0 && selected < kNumModules)
        animate(*m_pSelectionBox, GetGroupRectangle(selected), m_bFast ? 0 : m_iAnimationMs);
    RebuildArrows();
}

// Builds one arrow per module, pointing right across the left edge of its area. In a strip 150
// high, an area starting at 140 has its tip at (154, 105) and its base at x 134, between y 97 and
// 114.
void RoutingView::RebuildArrows()
{
    const int a = (int) (getHeight() * 0.5);
    const int q = (int) (a * 0.5);
    for (int i = 0; i < kNumModules; ++i)
    {
        int x0 = m_aRoutingAreas[(size_t) i].getX() + 2;
        // Areas starting left of 8 put the whole arrow outside the strip, with its tip at -8. This
        // also hides the arrows of unplaced modules, whose empty areas start at 0.
        if (x0 < 10)
            x0 = -20; // no arrow at the strip's left edge
        auto& path = m_aArrows[(size_t) i];
        path.clear();
        path.addTriangle((float) (x0 + 12), (float) (a + q - 7), (float) (x0 - 8), (float) (a + q + 2),
                         (float) (x0 - 8), (float) (a + q - 15));
    }
}

// The cable's bounds, derived from the height like the arrows so that the two line up. At a height
// of 150 the band runs from y 103 to 108, with the arrow tips at 105.
juce::Rectangle<int> RoutingView::cableBand(int width, int height)
{
    const int a = (int) (height * 0.5);
    const int q = (int) (a * 0.5);
    return { 0, a + q - 9, width, 5 };
}

// --- painting ---------------------------------------------------------------

void RoutingView::paint(juce::Graphics& g)
{
    const int W = getWidth();
    const int H = getHeight();
    if (m_background.isValid() && m_background.getWidth() > 0)
    {
        // One tile more than fits whole, to cover the remainder. With a strip 1000 wide and a tile
        // of 300, n is 3 and four tiles are drawn; the surplus falls outside the strip.
        const int n = W / m_background.getWidth();
        for (int k = 0; k <= n; ++k)
            g.drawImageAt(m_background, k * m_background.getWidth(), 0);
    }
    // The highlight covers one half of a module's area and is painted before the cables and
    // arrows, so they stay visible on top. An index outside the slots means no highlight.
    if (m_iHighlightModule >= 0 && m_iHighlightModule < kNumModules)
    {
        const auto area = m_aRoutingAreas[(size_t) m_iHighlightModule].toFloat();
        g.setColour(juce::Colours::white.withAlpha(m_fHighlightAlpha));
        if (m_bHighlightUpperHalf)
            g.fillRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight() * 0.5f, 3.0f);
        else
            g.fillRoundedRectangle(area.getX(), area.getY() + area.getHeight() * 0.5f, area.getWidth(),
                                   (float) H - area.getHeight() * 0.5f, 3.0f);
    }
    PaintSignalCables(g);
    PaintSignalArrows(g);
}

void RoutingView::PaintSignalCables(juce::Graphics& g)
{
    const auto band = cableBand(getWidth(), getHeight());
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.fillRect(band);
    g.setColour(juce::Colours::white.withAlpha(0.2f));
    juce::Path outline;
    outline.addRectangle(0.0f, (float) band.getY(), (float) (getWidth() - 2), 5.0f);
    g.strokePath(outline, juce::PathStrokeType(0.0f));
}

void RoutingView::PaintSignalArrows(juce::Graphics& g)
{
    for (const auto& arrow : m_aArrows)
    {
        g.setColour(juce::Colours::black.withAlpha(0.77f));
        g.fillPath(arrow);
        g.setColour(juce::Colours::white.withAlpha(0.3f));
        g.strokePath(arrow, juce::PathStrokeType(0.0f));
    }
}

// --- messages and notifications ---------------------------------------------

void RoutingView::handleCommandMessage(int command)
{
    if (command == kCommandRefresh)
        Refresh();
    else if (command == kCommandRepaint)
        repaint();
}

// Refreshes within the call itself instead of posting a command, so it has to come on the message
// thread.
void RoutingView::catalogChanged(int, bool)
{
    Refresh();
}

void RoutingView::OnTUEffectSelectedModuleChanged(CTUEffectManager*, int, int)
{
    // A change of selection moves the box without a glide.
    refreshLater(true);
}

// The flag is shared by all pending refreshes and read only when the command runs, so the last
// notification decides. If a model change follows a selection change before then, the box glides.
void RoutingView::refreshLater(bool fast)
{
    m_bFast = fast;
    postCommand(kCommandRefresh);
}

void RoutingView::OnTUEffectModuleOrderChanged(CTUEffectManager*, int) { refreshLater(false); }
void RoutingView::OnTUEffectSelectedModelChanged(CTUEffectManager*, int, int) { refreshLater(false); }
void RoutingView::OnTUEffectGuitarProgramChanged(CTUEffectManager*) { refreshLater(false); }
void RoutingView::OnTUEffectGuitarProgramChangedByComparison(CTUEffectManager*) { refreshLater(false); }
void RoutingView::OnTUEffectCompareStarted(CTUEffectManager*) { refreshLater(false); }
void RoutingView::OnTUEffectCompareStopped(CTUEffectManager*) { refreshLater(false); }
void RoutingView::OnTUEffectParamEditStarted(CTUEffectManager*) { refreshLater(false); }
void RoutingView::OnTUEffectParamEditStopped(CTUEffectManager*) { refreshLater(false); }

void RoutingView::OnTUEffectModuleConnected(CTUEffectManager*, int slot)
{
    // An unknown slot touches no button but still leads to a refresh. The button is switched here
    // directly; the refresh then sets it again from the program and moves it.
    if (auto* module = slot >= 0 && slot < kNumModules ? m_apModules[(size_t) slot] : nullptr)
        module->Connect();
    refreshLater(false);
}

void RoutingView::OnTUEffectModuleDisconnected(CTUEffectManager*, int slot)
{
    if (auto* module = slot >= 0 && slot < kNumModules ? m_apModules[(size_t) slot] : nullptr)
        module->Disconnect();
    refreshLater(false);
}

void RoutingView::OnTUEffectModulePassed(CTUEffectManager*, int slot)
{
    // UpdateModules() does not set the bypass state, so the button learns of it through this
    // handler and its counterpart below, not through the refresh.
    if (auto* module = slot >= 0 && slot < kNumModules ? m_apModules[(size_t) slot] : nullptr)
        module->EnableBypass(false);
    refreshLater(false);
}

void RoutingView::OnTUEffectModuleBypassed(CTUEffectManager*, int slot)
{
    if (auto* module = slot >= 0 && slot < kNumModules ? m_apModules[(size_t) slot] : nullptr)
        module->EnableBypass(true);
    refreshLater(false);
}
