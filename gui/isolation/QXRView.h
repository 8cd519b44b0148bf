#pragma once

#include "effects/manager/TUEffectListener.h"
#include "gui/isolation/QXRColleague.h"
#include "gui/toolkit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CTUEffectManager;
class QXROnOffMask;
class SpeakerViewL;
class SpeakerViewR;
class TestComponent;

// The component that owns the editor's one mediator: the field container
// between the two speaker views, all three handed the mediator before the
// mediator brings them up to date.
class QXREditField : public juce::Component, public Tumbra::QXRColleagueContainer
{
public:
    static constexpr int kWidth = 842;
    static constexpr int kHeight = 510;

    QXREditField();
    ~QXREditField() override;

    void paint(juce::Graphics&) override {}
    // The figures' names over the speakers, where a figure dragged to the
    // side would have them hidden.
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;
    void setMediator(Tumbra::QXRMediator* mediator) override;

    Tumbra::QXRMediator& getMediator() noexcept { return *m_pMediator; }
    TestComponent& getFieldContainer() noexcept { return *m_pContainer; }
    SpeakerViewL& getLeftSpeakers() noexcept { return *m_pLeft; }
    SpeakerViewR& getRightSpeakers() noexcept { return *m_pRight; }

private:
    std::unique_ptr<TestComponent> m_pContainer;
    std::unique_ptr<SpeakerViewL> m_pLeft;
    std::unique_ptr<SpeakerViewR> m_pRight;
    std::unique_ptr<Tumbra::QXRMediator> m_pOwnedMediator;
    Tumbra::QXRMediator* m_pMediator = nullptr;
};

namespace Tumbra
{
// The background picture with the edit field centred on it, and the on/off
// mask over both. The field is wider than the view; the view clips it.
class QXREditView : public juce::Component, public View
{
public:
    static constexpr int kWidth = 770;
    static constexpr int kHeight = 415;

    QXREditView();
    ~QXREditView() override;

    void initialize() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    QXREditField* getEditField() const noexcept { return m_pEditField.get(); }
    QXROnOffMask* getOnOffMask() const noexcept { return m_pMask.get(); }

private:
    std::unique_ptr<QXREditField> m_pEditField;
    juce::Image m_background;
    std::unique_ptr<QXROnOffMask> m_pMask;
};

// The QXR page: the QXR program toolbar over the edit view.
class QXRView : public juce::Component, public View, public juce::MessageListener, public CTUEffectListener
{
public:
    static constexpr int kWidth = 770;
    static constexpr int kHeight = 440;

    QXRView();
    ~QXRView() override;

    void initialize() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void handleMessage(const juce::Message& message) override;

    juce::Component* getToolbar() const;
    QXREditView* getEditView() const;

private:
    std::vector<std::unique_ptr<juce::Component>> m_apChildren;
    CTUEffectManager* m_pEffectManager;
    bool m_bInitialized = false;
};
} // namespace Tumbra
