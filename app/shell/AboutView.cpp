/*
 * Shows a background picture with three text labels over it and asks the GUI manager to close the
 * panel on a click or one of three keys. The constructor loads the picture first, because the
 * picture gives the panel its size and resized places the labels relative to it. The menu bar is
 * disabled at the end of construction and enabled again in the destructor, so the two must stay
 * paired. Focus is requested from paint and resized, since keys reach keyPressed only while the
 * panel has it.
 */
#include "app/shell/AboutView.h"

#include "app/core/TUUtilities.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"

namespace Tumbra
{
namespace
{
// The shared text colour (Tumbra::TextColour); its header cannot be included
// beside the application utilities' one, whose names it repeats.
const juce::Colour kTextColour { 0xffcccccc };
// The plate drawn when the bundle has no background, so that the panel can
// still be seen and clicked away.
constexpr int kFallbackWidth = 460;
constexpr int kFallbackHeight = 420;
} // namespace

juce::String AboutView::titleText()
{
    return "Tumbra - " + CTUGetVersion::getVersionWithVersionString(false);
}

juce::String AboutView::creditsText()
{
    return juce::String("Guitar isolation: QXR stereo-field separation by NORB.\n")
         + "Time stretching and pitch shifting: the Rubber Band Library.\n"
         + "Copyright (c) 2009-2026 NORB Software. All rights reserved.\n";
}

juce::String AboutView::encoderText()
{
    return "This software uses the LAME MP3 encoder (https://lame.sourceforge.io).";
}

AboutView::AboutView()
{
    setName("AboutView");
    if (auto* resources = CGRVResource::sm_pInstance)
        m_backgroundImage = resources->LoadImage("BackgroundAbout", "png");
    setWantsKeyboardFocus(true);

    struct LabelRow
    {
        juce::Label& label;
        juce::String text;
        juce::Justification justification;
        float fontHeight;
    };
    // The rows hold references, so the loop below sets up the member labels themselves and not
    // copies.
    const LabelRow labels[] = {
        { m_titleLabel, titleText(), juce::Justification::centredLeft, 17.0f },
        { m_creditsLabel, creditsText(), juce::Justification::bottomLeft, 13.5f },
        { m_encoderLabel, encoderText(), juce::Justification::bottomLeft, 13.5f },
    };
    for (const auto& row : labels)
    {
        addAndMakeVisible(row.label);
        row.label.setJustificationType(row.justification);
        row.label.setEditable(false, false, false);
        row.label.setColour(juce::Label::textColourId, kTextColour);
        row.label.setFont(FontManager::preferredFont1(row.fontHeight));
        row.label.setText(row.text, juce::dontSendNotification);
        // A click on a text goes to its label and not to the panel behind it; listening to the
        // label brings that click to mouseDown too.
        row.label.addMouseListener(this, false);
    }

    // A change of size calls resized at once, which reads m_backgroundImage, so the picture has to
    // be loaded before this point.
    if (m_backgroundImage.isValid())
        setSize(m_backgroundImage.getWidth(), m_backgroundImage.getHeight());
    else
        setSize(kFallbackWidth, kFallbackHeight);

    if (auto* commands = CommandManager::sm_pInstance)
        commands->enableMenuBar(false);
}

AboutView::~AboutView()
{
    for (auto* label : { &m_titleLabel, &m_creditsLabel, &m_encoderLabel })
        label->removeMouseListener(this);
    if (auto* commands = CommandManager::sm_pInstance)
        commands->enableMenuBar(true);
}

void AboutView::takeFocus()
{
    // Asking again while focused would only churn focus callbacks.
    if (isShowing() && !hasKeyboardFocus(false))
        grabKeyboardFocus();
}

void AboutView::paint(juce::Graphics& g)
{
    if (m_backgroundImage.isValid())
        g.drawImageAt(m_backgroundImage, (getWidth() - m_backgroundImage.getWidth()) / 2,
                      (getHeight() - m_backgroundImage.getHeight()) / 2);
    else
        g.fillAll(juce::Colour(0xff343434));
    takeFocus();
}

void AboutView::resized()
{
    const int imageWidth = m_backgroundImage.isValid() ? m_backgroundImage.getWidth() : kFallbackWidth;
    const int imageHeight = m_backgroundImage.isValid() ? m_backgroundImage.getHeight() : kFallbackHeight;
    // Positions count from the picture's corner and not the panel's: the 460 by 420 plate in a
    // panel of 560 by 420 gives x0 = 50 + 50 = 100 and y0 = 0.
    const int x0 = (getWidth() - imageWidth) / 2 + 50;
    const int y0 = (getHeight() - imageHeight) / 2;
    m_titleLabel.setBounds(x0, y0 + 270, 400, 100);
    m_creditsLabel.setBounds(x0, y0 + 340, 400, 55);
    // This box overlaps the credits box. Both texts are aligned to the bottom, and this box ends
    // 12 pixels lower, at y0 + 407 against y0 + 395.
    m_encoderLabel.setBounds(x0, y0 + 352, 400, 55);
    takeFocus();
}

void AboutView::mouseDown(const juce::MouseEvent&)
{
    // No member is used after this call, so the handler does not depend on the panel outliving it.
    if (auto* gui = GuiManager::sm_pInstance)
        gui->setAboutShown(false, true);
}

bool AboutView::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // A key that is not handled here is reported as unused, which lets JUCE offer it to the parent
    // components.
    if (code != juce::KeyPress::returnKey && code != juce::KeyPress::escapeKey && code != juce::KeyPress::spaceKey)
        return false;
    if (auto* gui = GuiManager::sm_pInstance)
        gui->setAboutShown(false, true);
    // The key counts as used even when there is no GUI manager to close the panel.
    return true;
}
} // namespace Tumbra
