/*
 * Draws one of nine instrument figures, muted or spotlit, and turns clicks and list choices into
 * reports to a mediator. User input does not change the figure's own parameters: mouseDown and
 * comboBoxChanged call setParameterFrom, and the new look arrives when setParameter is called. The
 * figures share one counted manager, acquired in the constructor and released in the destructor,
 * whose image slots hold the pictures first and the hit masks after them. Pictures are decoded
 * through picture() on the first paint or hitTest that needs them, and later calls reuse them.
 */
#include "gui/isolation/QXRInstrumentSelector.h"

#include "gui/isolation/QXRMediator.h"
#include "gui/isolation/QXRPictures.h"
#include "gui/toolkit/FontManager.h"

#include <cmath>

using Manager = QXRInstrumentSelectorImageManager;

// ------------------------------------------------------------ image manager

Manager* Manager::instance_ = nullptr;

Manager* Manager::acquireInstance()
{
    // A new manager starts with m_iReferences at 1, so only a later acquire has to add one;
    // counting the first one as well would keep the count from reaching 0.
    if (instance_ != nullptr)
        ++instance_->m_iReferences;
    else
        instance_ = new Manager();
    return instance_;
}

void Manager::releaseInstance()
{
    if (instance_ == nullptr)
        return;
    // Pairs with one acquireInstance call. Two figures give a count of 2: the first release leaves
    // 1 and the pictures stay, the second reaches 0 and frees them. Clearing the pointer lets a
    // later figure start with a fresh, unprepared manager.
    if (--instance_->m_iReferences == 0)
    {
        delete instance_;
        instance_ = nullptr;
    }
}

const juce::Image& Manager::getImage(int slot) const
{
    static const juce::Image none;
    return slot >= 0 && slot < kNumSlots ? m_images[(size_t) slot] : none;
}

void Manager::prepare(const RegisterInfo* infos, int count)
{
    if (m_bPrepared)
        return;
    for (int i = 0; i < count; ++i)
    {
        const auto& info = infos[i];
        // Pictures of one type sit side by side: type 3 muted goes to slot 6 and spotlit to slot
        // 7. Anything that would reach slot 18 or above is skipped, since the masks start there.
        const int slot = 2 * info.type + info.state;
        if (slot < 0 || slot >= kMaskSlot)
            continue;
        m_images[(size_t) slot] = QXRPictures::decode(static_cast<const char*>(info.data), info.size);
        ++sm_iDecodes;
    }
    for (int type = 0; type < kNumTypes; ++type)
    {
        juce::Image mask = m_images[(size_t) (2 * type)];
        if (!mask.isValid())
            continue;
        // The shifts add up: 4 pixels and then 8 give a reach of 12 on each side. Each filter puts
        // a new image into mask, so the muted picture it started from keeps its sharp outline for
        // painting.
        filterCombX(mask, mask, 4, 0.0f);
        filterCombY(mask, mask, 4, 0.0f);
        filterCombX(mask, mask, 8, 0.0f);
        filterCombY(mask, mask, 8, 0.0f);
        m_images[(size_t) (kMaskSlot + type)] = mask;
    }
    // Set even when a picture failed to decode, so a failure is not tried again; the slot stays
    // invalid, and both drawing and hit testing skip it.
    m_bPrepared = true;
}

namespace
{
// Lays the working copy's silhouette, in a faint white, over itself moved
// by n along one axis, one way and then the other.
void comb(juce::Image& dst, juce::Image& src, int n, bool alongX)
{
    // The decoded picture is shared with every figure: work on a copy of its
    // pixels so the muted picture itself stays as decoded.
    juce::Image work = src.createCopy();
    const int w = work.getWidth();
    const int h = work.getHeight();
    if (w > 0 && h > 0 && n > 0 && n < (alongX ? w : h))
    {
        juce::Graphics g(work);
        // The last argument of drawImage makes it fill the source's alpha with this colour instead
        // of copying its pixels. At an alpha of 0x3F, about a quarter, the traces are weak, but
        // hitTest needs only an alpha above 0.
        g.setColour(juce::Colour(0x3FFFFFFFu));
        if (alongX)
        {
            g.drawImage(work, n, 0, w - n, h, 0, 0, w - n, h, true);
            g.drawImage(work, 0, 0, w - n, h, n, 0, w - n, h, true);
        }
        else
        {
            g.drawImage(work, 0, n, w, h - n, 0, 0, w, h - n, true);
            g.drawImage(work, 0, 0, w, h - n, 0, n, w, h - n, true);
        }
    }
    dst = work;
}
} // namespace

void Manager::filterCombX(juce::Image& dst, juce::Image& src, int shift, float)
{
    comb(dst, src, shift, true);
}

void Manager::filterCombY(juce::Image& dst, juce::Image& src, int shift, float)
{
    comb(dst, src, shift, false);
}

// ------------------------------------------------------------ selector

namespace
{
constexpr IParameter::ParameterDescription kDescriptions[QXRInstrumentSelector::kNumIndices] = {
    { "Type", 0, 8, 0 }, { "State", 0, 1, 0 }, { "MaxValue", 0, 1, 0 }, { "Visible", 0, 1, 1 }, { "ListType", 0, 1, 1 },
};

const juce::Rectangle<int> kListBounds { 50, 291, 100, 14 };

// The eighteen pictures, built on the first figure's construction.
const Manager::RegisterInfo* imageInfos()
{
// Gives two entries for each type, state 0 and then state 1, and pastes Size onto each picture's
// name to find its byte count. The nine uses make the 18 entries that kNumImageInfos promises to
// prepare().
#define TUMBRA_QXR_FIGURE(type, muted, lit)                                                                          \
    { QXRPictures::muted, QXRPictures::muted##Size, type, 0 },                                                       \
    {                                                                                                                \
        QXRPictures::lit, QXRPictures::lit##Size, type, 1                                                            \
    }
    static const Manager::RegisterInfo infos[] = {
        TUMBRA_QXR_FIGURE(0, qxrguitarSoloClassic_png, qxrguitarSoloClassic_selected_png),
        TUMBRA_QXR_FIGURE(1, qxrguitarSoloModern_png, qxrguitarSoloModern_selected_png),
        TUMBRA_QXR_FIGURE(2, qxrguitarSoloMetal_png, qxrguitarSoloMetal_selected_png),
        TUMBRA_QXR_FIGURE(3, qxrguitarBackingClassic_png, qxrguitarBackingClassic_selected_png),
        TUMBRA_QXR_FIGURE(4, qxrguitarBackingModern_png, qxrguitarBackingModern_selected_png),
        TUMBRA_QXR_FIGURE(5, qxrguitarBackingHard_png, qxrguitarBackingHard_selected_png),
        TUMBRA_QXR_FIGURE(6, qxracousticGuitar_png, qxracousticGuitar_selected_png),
        TUMBRA_QXR_FIGURE(7, qxrbass_png, qxrbass_selected_png),
        TUMBRA_QXR_FIGURE(8, qxrvocal_png, qxrvocal_selected_png),
    };
#undef TUMBRA_QXR_FIGURE
    return infos;
}
constexpr int kNumImageInfos = 2 * Manager::kNumTypes;

bool within(double value, double limit)
{
    // Half-open, so with a limit of 9 a value of 8.9 passes and is read as type 8, while 9 is
    // refused. A NaN fails both comparisons and is refused as well.
    return value >= 0.0 && value < limit;
}
} // namespace

const char* const QXRInstrumentSelector::kTypeNames[Manager::kNumTypes] = {
    "Solo CLASSIC",   "Solo MODERN",    "Solo METAL",      "Backing CLASSIC", "Backing MODERN",
    "Backing METAL",  "Acoustic Guitar", "Bass",           "Vocal",
};

QXRInstrumentSelector::QXRInstrumentSelector()
{
    addAndMakeVisible(m_label);
    m_label.setJustificationType(juce::Justification::centred);
    m_label.setEditable(false, false, false);
    m_label.setColour(juce::Label::backgroundColourId, juce::Colour(0x00000000));
    m_label.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    m_label.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));

    addAndMakeVisible(m_typeList);
    m_typeList.setEditableText(false);
    m_typeList.setTextWhenNothingSelected({});
    m_typeList.setTextWhenNoChoicesAvailable("(no choices)");
    m_typeList.addListener(this);
    m_selectMarker = TUMBRA_QXR_IMAGE(qxr_008_buttonSelect_png);
    // Item ids start at 1 because a ComboBox uses 0 for no selection; setParameter adds the same
    // 1.
    for (int type = 0; type < Manager::kNumTypes; ++type)
        m_typeList.addItem(kTypeNames[type], type + 1);
    m_typeList.setColour(juce::ComboBox::textColourId, juce::Colours::white);
    // The built-in arrow is made invisible; paint() draws m_selectMarker near the right end of the
    // list instead.
    m_typeList.setColour(juce::ComboBox::arrowColourId, juce::Colours::white.withAlpha(0.0f));
    m_typeList.setJustificationType(juce::Justification::centred);
    m_typeList.setVisible(false);
    // The caption is part of the picture; the label only carries the name.
    m_label.setColour(juce::Label::textColourId, juce::Colours::white.withAlpha(0.0f));
    m_label.setFont(FontManager::listCell());
    m_label.setVisible(false);

    // The pictures are decoded when a figure is first drawn or hit.
    m_pImages = Manager::acquireInstance();
    m_parameters.addParameterDescriptions(kDescriptions, kNumIndices);
    m_pCursor = std::make_unique<MouseCursorState>(this);
    setSize(kWidth, kHeight);
}

QXRInstrumentSelector::~QXRInstrumentSelector()
{
    m_pCursor.reset();
    m_typeList.removeListener(this);
    Manager::releaseInstance();
}

void QXRInstrumentSelector::resized()
{
    m_label.setBounds(55, 292, 90, 12);
    m_typeList.setBounds(kListBounds);
}

void QXRInstrumentSelector::setParameter(int index, double& value)
{
    switch (index)
    {
        case kType:
            if (!within(value, Manager::kNumTypes))
                return;
            // Without notification, or a value written by the mediator would come back through
            // comboBoxChanged as if the user had chosen it.
            m_typeList.setSelectedId(static_cast<int>(value) + 1, juce::dontSendNotification);
            m_label.setText(m_typeList.getText(), juce::dontSendNotification);
            break;
        case kState:
            if (!within(value, 2.0))
                return;
            break;
        case kVisible:
        case kListType:
            if (!within(value, 2.0))
                return;
            break;
        default: return; // "MaxValue" is never written
    }
    m_parameters.setParameter(index, value);
    repaint();
}

void QXRInstrumentSelector::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &m_typeList)
        return;
    // The item index counts from 0 and so equals the type; with nothing selected it is -1.
    if (m_pMediator != nullptr)
        m_pMediator->setParameterFrom(this, 0, static_cast<double>(m_typeList.getSelectedItemIndex()));
    repaint();
}

void QXRInstrumentSelector::mouseEnter(const juce::MouseEvent&)
{
    m_pCursor->setMouseState(MouseCursorState::DragAvailable);
}

void QXRInstrumentSelector::mouseExit(const juce::MouseEvent&)
{
    m_pCursor->setMouseState(MouseCursorState::Normal);
}

void QXRInstrumentSelector::mouseDown(const juce::MouseEvent&)
{
    if (m_pMediator != nullptr)
        m_pMediator->setParameterFrom(this, 1, 1.0);
    m_pCursor->setMouseState(MouseCursorState::Dragging);
}

void QXRInstrumentSelector::mouseUp(const juce::MouseEvent&)
{
    m_pCursor->setMouseState(MouseCursorState::DragAvailable);
}

const juce::Image& QXRInstrumentSelector::picture(int slot)
{
    m_pImages->prepare(imageInfos(), kNumImageInfos);
    return m_pImages->getImage(slot);
}

bool QXRInstrumentSelector::hitTest(int x, int y)
{
    if (whole(kVisible) != 1)
        return false;
    if (kListBounds.contains(x, y))
        return true;
    const auto& mask = picture(Manager::kMaskSlot + whole(kType));
    if (!mask.isValid() || x < 0 || y < 0 || x >= mask.getWidth() || y >= mask.getHeight())
        return false;
    // Alpha is the top byte of the ARGB value, so this is true from alpha 1 upwards: 0x01000000
    // passes, 0x00FFFFFF does not.
    return mask.getPixelAt(x, y).getARGB() > 0x00FFFFFFu;
}

void QXRInstrumentSelector::paint(juce::Graphics& g)
{
    if (whole(kVisible) != 1)
        return;
    const auto& figure = picture(2 * whole(kType) + whole(kState));
    if (figure.isValid())
        g.drawImage(figure, 0, 0, kWidth, kHeight, 0, 0, figure.getWidth(), figure.getHeight());
    const bool withList = whole(kListType) == 1;
    m_typeList.setVisible(withList);
    m_label.setVisible(withList);
    if (withList && m_selectMarker.isValid())
        g.drawImage(m_selectMarker, 140, 295, 8, 8, 0, 0, m_selectMarker.getWidth(), m_selectMarker.getHeight());
}

void QXRInstrumentSelector::paintCaption(juce::Graphics& g)
{
    if (whole(kVisible) != 1 || !isVisible())
        return;
    // Reads the slot without calling prepare(), so nothing is drawn until a paint or hit test has
    // decoded the pictures.
    const auto& picture = m_pImages->getImage(2 * whole(kType) + whole(kState));
    if (!picture.isValid())
        return;
    const juce::Graphics::ScopedSaveState state(g);
    // Draws the whole picture with the same scaling as paint() and lets the clip cut out the
    // strip, so the two line up.
    g.reduceClipRegion(captionArea());
    g.drawImage(picture, 0, 0, kWidth, kHeight, 0, 0, picture.getWidth(), picture.getHeight());
}

bool QXRInstrumentSelector::keyPressed(const juce::KeyPress& key)
{
    if (!isEnabled())
        return false;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
        return m_typeList.keyPressed(key);
    // Left and right are reported as handled although nothing happens, which keeps them from being
    // passed on to the parent; other keys are left to it.
    return code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey;
}
