/*
 * Builds the tabs with their pages and switches between them. A call to setTab and a click both
 * store the index in m_iTab and run refresh, which marks one tab, shows one page and fits the
 * view's height to it. A changed height calls resized, which places the tabs and runs refresh
 * again; the nesting stops once the size stays the same. The pages' own heights therefore decide
 * the height of the view.
 */
#include "gui/dialogs/preferences/PreferencesView.h"

#include "foundation/GRVResource.h"
#include "gui/dialogs/preferences/PreferencesHardware.h"
#include "gui/dialogs/preferences/PreferencesText.h"
#include "gui/toolkit/Palette.h"

namespace
{
juce::Image loadImage(const char* name)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->LoadImage(name, "png") : juce::Image();
}

} // namespace

const PreferencesView::TabAttributes PreferencesView::m_tabAttributes[kNumTabs] = {
    { "Preferences_Tab_General", "PrefsTabButtonGeneral", 120 },
    { "Preferences_Tab_Hardware", "PrefsTabButtonHardware", 120 },
    { "Preferences_Tab_Recording", "PrefsTabButtonRec", 120 },
    { "Preferences_Tab_TumbraNET", "PrefsTabButtonNetwork", 120 },
};

PreferencesView::PreferencesView(int tab, PageFactory pages) : m_iTab(clampTab(tab))
{
    initialize(pages);
}

PreferencesView::~PreferencesView()
{
    // The pages may ask the view for a refresh while they go.
    for (auto& page : m_pages)
        page.reset();
}

void PreferencesView::initialize(const PageFactory& pages)
{
    m_header = loadImage("BackgroundPreferencesHeader");
    for (int i = 0; i < kNumTabs; ++i)
    {
        // An empty function or a null result gives a blank page, as refresh uses each slot without
        // a null test.
        m_pages[(size_t) i] = pages ? pages(i) : nullptr;
        if (m_pages[(size_t) i] == nullptr)
            m_pages[(size_t) i] = std::make_unique<juce::Component>();

        auto button = std::make_unique<CTUTabButtonComponent>();
        button->Initialize();
        button->setExplicitFocusOrder(1);
        button->setImage(loadImage(m_tabAttributes[i].imageName));
        button->setCaption(Tumbra::preferencesText(m_tabAttributes[i].captionKey));
        button->setListener(this);
        addAndMakeVisible(*button);
        m_tabButtons[(size_t) i] = std::move(button);

        // Added hidden; refresh shows the selected one.
        addChildComponent(*m_pages[(size_t) i]);
    }
    // The platform-device page grows with its device selector and asks the
    // view to follow.
    if (auto* hardware = dynamic_cast<PreferencesHardware*>(m_pages[kHardwareTab].get()))
        hardware->setParent(this);
    // Comes last because it leads through resized to refresh, which needs all tabs and pages. The
    // height is provisional: a page 180 high makes the view 69 + 180 = 249.
    setSize(kWidth, kInitialHeight);
}

void PreferencesView::setTab(int tab)
{
    m_iTab = clampTab(tab);
    refresh();
}

int PreferencesView::getContentHeight() const
{
    return getHeight() - m_tabButtons[(size_t) m_iTab]->getHeight();
}

void PreferencesView::refresh()
{
    const int tabsHeight = m_tabButtons[0]->getHeight();
    for (int i = 0; i < kNumTabs; ++i)
    {
        auto& button = *m_tabButtons[(size_t) i];
        button.setSelected(i == m_iTab);
        button.repaint();
        button.resized();
        auto& page = *m_pages[(size_t) i];
        // Only the place and the width are imposed; the page keeps its own height, which the last
        // line here reads.
        page.setBounds(0, tabsHeight, getWidth(), page.getHeight());
        page.setVisible(i == m_iTab);
    }
    setSize(getWidth(), tabsHeight + m_pages[(size_t) m_iTab]->getHeight());
}

void PreferencesView::OnTUTabButtonComponentClicked(CTUTabButtonComponent* button)
{
    for (int i = 0; i < kNumTabs; ++i)
        if (m_tabButtons[(size_t) i].get() == button)
        {
            m_iTab = i;
            refresh();
            return;
        }
}

void PreferencesView::paint(juce::Graphics& g)
{
    g.fillAll(Tumbra::BackgroundColour);
    if (m_header.isValid())
        g.drawImage(m_header, 0, 0, getWidth(), m_tabButtons[0]->getHeight(), 0, 0, m_header.getWidth(),
                    m_header.getHeight());
}

void PreferencesView::resized()
{
    constexpr int kTabsHeight = 69;
    int x = 0;
    for (int i = 0; i < kNumTabs; ++i)
    {
        m_tabButtons[(size_t) i]->setBounds(x, 0, m_tabAttributes[i].width, kTabsHeight);
        // Neighbours overlap by one pixel, so that their edge lines fall on the same column: with
        // widths of 120 the tabs start at 0, 119, 238 and 357.
        x += m_tabAttributes[i].width - 1;
    }
    refresh();
}
