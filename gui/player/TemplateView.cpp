/*
 * Runs the views' common life cycle and leaves the differing steps to virtual methods, which a
 * base constructor could not dispatch to the subclass; hence the separate initialize(). An
 * asynchronous refresh travels as a command message and ends in handleCommandMessage(), with the
 * same repaint, layout and update as the direct path.
 */
#include "gui/player/TemplateView.h"

#include "foundation/GRVResource.h"

namespace Tumbra
{
TemplateView::TemplateView() : juce::Component(juce::String()) {}

void TemplateView::initialize()
{
    const auto name = getBackgroundName();
    if (name.isNotEmpty())
        if (auto* resources = CGRVResource::sm_pInstance)
            m_backgroundImage = resources->LoadImage(name, "png");
    setOpaque(false);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    customize();
    update();
    const int width = getDefaultWidth();
    const int height = getDefaultHeight();
    // Sizing can call resized(), which may use the children, so customize() must come first.
    // staticPlacement() follows because it may read the final size.
    setSize(width, height);
    staticPlacement();
}

void TemplateView::refresh(bool asynchronous)
{
    if (asynchronous)
    {
        postCommandMessage(RefreshMessageId);
        return;
    }
    repaint();
    resized();
    update();
}

void TemplateView::invokeUpdateByMessage()
{
    postCommandMessage(UpdateMessageId);
}

int TemplateView::getDefaultWidth()
{
    // Valid only after initialize() has loaded the picture; without one the width is 0.
    return getBackgroundName().isNotEmpty() ? m_backgroundImage.getWidth() : 1;
}

int TemplateView::getDefaultHeight()
{
    return getBackgroundName().isNotEmpty() ? m_backgroundImage.getHeight() : 1;
}

void TemplateView::paint(juce::Graphics& g)
{
    if (getBackgroundName().isNotEmpty() && m_backgroundImage.isValid())
        g.drawImage(m_backgroundImage, 0, 0, getWidth(), getHeight(), 0, 0, m_backgroundImage.getWidth(),
                    m_backgroundImage.getHeight(), false);
    paintChildren(g);
}

void TemplateView::handleCommandMessage(int commandId)
{
    switch (commandId)
    {
    case UpdateMessageId:
        update();
        break;
    case RefreshMessageId:
        repaint();
        resized();
        update();
        break;
    default:
        commandMessageReceived(commandId);
        break;
    }
}
} // namespace Tumbra
