/*
 * Builds the page in layers: QXRView stacks a toolbar on a QXREditView, which lays an edit field
 * under the on/off mask, and that field holds the figures and both speakers. The two views stay
 * empty until initialize creates their children and sets the size last, so that resized finds
 * them; the edit field does the same in its constructor. The field's widgets share one mediator,
 * while QXRView refreshes itself when a message marked as its own arrives.
 */
#include "gui/isolation/QXRView.h"

#include "app/core/GRVMessage.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/effects/ToolbarView.h"
#include "gui/isolation/QXRFacade.h"
#include "gui/isolation/QXRFieldContainer.h"
#include "gui/isolation/QXRMediator.h"
#include "gui/isolation/QXROnOffMask.h"
#include "gui/isolation/SpeakerView.h"

// ------------------------------------------------------------ edit field

QXREditField::QXREditField()
{
    // The container is added first, so both speakers lie in front of it where they overlap.
    m_pContainer = std::make_unique<TestComponent>();
    addAndMakeVisible(*m_pContainer);
    m_pLeft = std::make_unique<SpeakerViewL>();
    addAndMakeVisible(*m_pLeft);
    m_pRight = std::make_unique<SpeakerViewR>();
    addAndMakeVisible(*m_pRight);
    m_pOwnedMediator = std::make_unique<Tumbra::QXRMediator>();
    setMediator(m_pOwnedMediator.get());
    m_pOwnedMediator->initialize();
    setSize(kWidth, kHeight);
}

QXREditField::~QXREditField()
{
    // The widgets take their text fields off the mediator as they go, so
    // the mediator outlives them; the facade stops reporting to it first.
    if (auto* facade = Tumbra::QXRFacade::getInstanceWithoutCreating())
        if (facade->getDelegate() == m_pOwnedMediator.get())
            facade->setDelegate(nullptr);
    // Implicit destruction runs in reverse order of declaration and would take the mediator first;
    // each speaker's destructor would then call a deleted object.
    m_pContainer.reset();
    m_pLeft.reset();
    m_pRight.reset();
    m_pOwnedMediator.reset();
}

void QXREditField::setMediator(Tumbra::QXRMediator* mediator)
{
    m_pContainer->setMediator(mediator);
    m_pLeft->asContainer().setMediator(mediator);
    m_pRight->asContainer().setMediator(mediator);
    m_pMediator = mediator;
}

void QXREditField::paintOverChildren(juce::Graphics& g)
{
    for (int number = 1; number <= TestComponent::kNumFigures; ++number)
    {
        auto& figure = m_pContainer->figure(number);
        // The caption area is in the figure's coordinates; adding the figure's origin makes it
        // comparable with the speakers' bounds.
        const auto origin = getLocalPoint(&figure, juce::Point<int>());
        const auto caption = QXRInstrumentSelector::captionArea() + origin;
        if (!caption.intersects(m_pLeft->getBounds()) && !caption.intersects(m_pRight->getBounds()))
            continue;
        // setOrigin adds to the current origin, so without the restore on each turn the next
        // caption would be drawn displaced.
        const juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(origin);
        figure.paintCaption(g);
    }
}

void QXREditField::resized()
{
    // The container spans x 36 to 806 and the speakers 0 to 193 and 649 to 842, so each speaker
    // covers 157 pixels of it.
    m_pContainer->setBounds(36, 0, 770, 510);
    m_pLeft->setBounds(0, 53, 193, 279);
    m_pRight->setBounds(649, 53, 193, 279);
}

namespace Tumbra
{
// ------------------------------------------------------------ edit view

QXREditView::QXREditView()
{
    setName({});
}

QXREditView::~QXREditView()
{
    m_pEditField.reset();
    m_pMask.reset();
}

void QXREditView::initialize()
{
    setOpaque(true);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    if (auto* resource = CGRVResource::sm_pInstance)
        m_background = resource->LoadImage("qxr_000_BackgroundImage", "png");
    m_pEditField = std::make_unique<QXREditField>();
    addAndMakeVisible(*m_pEditField);
    m_pMask = std::make_unique<QXROnOffMask>();
    addAndMakeVisible(*m_pMask);
    setSize(kWidth, kHeight);
}

void QXREditView::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
    const int w = getWidth();
    const int i = m_background.getWidth();
    if (i <= 0)
        return;
    // A view wider than the picture centres it between two strips; otherwise the picture is cut
    // equally on both sides. A picture 1000 wide in a view of 770 is drawn from column 500 - 385 =
    // 115.
    if (w > i)
    {
        const int a = w / 2 - i / 2;
        g.fillRect(0, 0, a, kHeight);
        g.drawImage(m_background, a, 0, i, kHeight, 0, 0, i, kHeight);
        g.fillRect(i + a, 0, a, kHeight);
    }
    else
        g.drawImage(m_background, 0, 0, w, kHeight, i / 2 - w / 2, 0, w, kHeight);
}

void QXREditView::resized()
{
    // At the default widths this is (770 - 842) / 2 = -36, which cancels the container's offset of
    // 36 and puts it at the view's left edge. The null checks cover a resize before initialize.
    if (m_pEditField != nullptr)
        m_pEditField->setTopLeftPosition((getWidth() - m_pEditField->getWidth()) / 2, 0);
    if (m_pMask != nullptr)
        m_pMask->setBounds(getLocalBounds());
}

// ------------------------------------------------------------ page

QXRView::QXRView() : m_pEffectManager(CGRVSingleton<CTUEffectManager>::sm_pInstance)
{
    setName({});
}

QXRView::~QXRView()
{
    if (m_pEffectManager != nullptr)
        m_pEffectManager->RemoveListener(this);
    m_apChildren.clear();
}

void QXRView::initialize()
{
    // A second pass would add another toolbar and edit view and register the listener again.
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    auto toolbar = std::make_unique<QXRToolbarView>();
    auto editView = std::make_unique<QXREditView>();
    toolbar->initialize();
    editView->initialize();
    // getToolbar and getEditView go by position, so the toolbar stays at index 0 and the edit view
    // at 1.
    m_apChildren.push_back(std::move(toolbar));
    m_apChildren.push_back(std::move(editView));
    for (auto& child : m_apChildren)
        addAndMakeVisible(*child);
    setOpaque(true);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    if (m_pEffectManager != nullptr)
        m_pEffectManager->AddListener(this);
    setSize(kWidth, kHeight);
}

void QXRView::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::blue);
}

void QXRView::resized()
{
    int y = 0;
    for (auto& child : m_apChildren)
    {
        // Children keep the height they set in initialize; only their width follows the page.
        child->setBounds(0, y, getWidth(), child->getHeight());
        y += child->getHeight();
    }
}

void QXRView::handleMessage(const juce::Message& message)
{
    const auto* posted = dynamic_cast<const CGRVMessage*>(&message);
    if (posted == nullptr || posted->m_pOwner != this)
        return;
    repaint();
    resized();
    update();
}

juce::Component* QXRView::getToolbar() const
{
    return m_apChildren.empty() ? nullptr : m_apChildren[0].get();
}

QXREditView* QXRView::getEditView() const
{
    return m_apChildren.size() < 2 ? nullptr : static_cast<QXREditView*>(m_apChildren[1].get());
}
} // namespace Tumbra
