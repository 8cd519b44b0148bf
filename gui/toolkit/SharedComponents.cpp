/*
 * Provides a modal sheet over the main pane, a dark key-catching backdrop and a picture component.
 * The sheet switches the menu bar off when it opens and on again when it is deleted, so its
 * lifetime is what blocks the menus.
 */
#include "gui/toolkit/SharedComponents.h"

#include "app/shell/services/CommandManager.h"
#include "app/shell/services/ShellNeighbours.h"

namespace
{
void enableMenuBar(bool enabled)
{
    if (auto* commands = CommandManager::sm_pInstance)
        commands->enableMenuBar(enabled);
}
} // namespace

CTUModalBasePane* CTUModalBasePane::Create(juce::Component* content, juce::Component*)
{
    // Ownership is taken before any check, so the content is deleted also when there is no pane
    // and null is returned.
    std::unique_ptr<juce::Component> owned(content);
    auto* windows = Tumbra::ShellNeighbours::windows;
    auto* pane = windows != nullptr ? windows->getMainPane() : nullptr;
    if (pane == nullptr)
        return nullptr;
    // Only done once a pane is found, because it is the sheet's destructor that undoes it.
    enableMenuBar(false);

    auto* sheet = new CTUModalBasePane();
    // Added invisible; the fade-in at the end shows it.
    pane->addChildComponent(sheet);
    // Placed before the content arrives, so that the first layout keeps the
    // content's top at 20; later size changes centre it.
    sheet->setSize(pane->getWidth(), kHeight);
    if (owned != nullptr)
    {
        sheet->m_pContent = std::move(owned);
        auto* child = sheet->m_pContent.get();
        sheet->addAndMakeVisible(child);
        child->setTopLeftPosition(sheet->getWidth() / 2 - child->getWidth() / 2, 20);
    }
    juce::Desktop::getInstance().getAnimator().fadeIn(sheet, kFadeInMs);
    return sheet;
}

CTUModalBasePane::~CTUModalBasePane()
{
    // The content is also a child, so it goes first: deleteAllChildren would delete it while
    // m_pContent still held it, and it would be deleted twice.
    m_pContent.reset();
    deleteAllChildren();
    enableMenuBar(true);
}

void CTUModalBasePane::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xA0000000));
}

void CTUModalBasePane::resized()
{
    // For a sheet of 800 by 480 and content of 300 by 200 this gives 250, 140.
    if (auto* child = m_pContent.get())
        child->setTopLeftPosition(getWidth() / 2 - child->getWidth() / 2, getHeight() / 2 - child->getHeight() / 2);
}

void CTUModalBasePane::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setSize(parent->getWidth(), kHeight);
}

TransparentBlackSheet::TransparentBlackSheet() : juce::Component("TUListShadowPane")
{
    setSize(1, 1);
    setWantsKeyboardFocus(true);
}

void TransparentBlackSheet::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(0.3f));
}

CTUGeneralImageComponent::CTUGeneralImageComponent(const juce::Image& image)
    : juce::Component("TUGeneralImageComponent"), m_image(image)
{
    if (image.isValid())
        setSize(image.getWidth(), image.getHeight());
    else
        setSize(1, 1);
}

void CTUGeneralImageComponent::paint(juce::Graphics& g)
{
    g.setOpacity(m_fOpacity);
    if (!m_image.isValid())
        return;
    // Scaling comes before the offset, so the offset counts in unscaled pixels: at scale 0.5 and
    // offset 10, image x 100 lands at 60.
    if (m_fScaleX == 1.0f && m_fScaleY == 1.0f)
        g.drawImageAt(m_image, 0, 0);
    else
        g.drawImageTransformed(m_image, juce::AffineTransform::scale(m_fScaleX, m_fScaleY)
                                            .translated(m_fOffsetX, m_fOffsetY));
}
