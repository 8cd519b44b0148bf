#pragma once

// The QXR editor's core as the page puts it together, over the real effect
// manager and canceler: the mediator, the movable field with its seven
// figures, the position area and the bar, and recording stand-ins in every
// other slot the page fills. Shared by the tests and the benchmark, so it
// uses no test framework.

#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/isolation/GenericParameter.h"
#include "gui/isolation/LandRBar.h"
#include "gui/isolation/MovableField.h"
#include "gui/isolation/PositionArea.h"
#include "gui/isolation/QXRFacade.h"
#include "gui/isolation/QXRMediator.h"
#include "gui/isolation/QXRTextEditMediator.h"
#include "gui/isolation/TUQXREasyEditPresetManager.h"
#include "platform/Bundle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace qxrtest
{
// The effect manager over a bundle, and every QXR singleton gone with it.
class Session
{
public:
    explicit Session(const juce::File& bundle)
    {
        platform::Bundle::setMainBundleFolder(bundle);
        CGRVResource::CreateInstance();
        manager = CGRVSingleton<CTUEffectManager>::CreateInstance();
        initialised = manager->initialize();
    }

    ~Session()
    {
        CTUQXREasyEditPresetManager::deleteInstance();
        Tumbra::QXR::QXRTextEditMediator::deleteInstance();
        Tumbra::QXRFacade::deleteInstance();
        CGRVSingleton<CTUEffectManager>::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    juce::ScopedJuceInitialiser_GUI gui;
    CTUEffectManager* manager = nullptr;
    bool initialised = false;
};

// A colleague that keeps every write it receives and reports on request.
class RecordingColleague : public Tumbra::QXRColleague
{
public:
    RecordingColleague()
    {
        static constexpr IParameter::ParameterDescription kDescriptions[] = {
            { "Value", 0, 1000, 0 }, { "MinValue", 0, 1000, 0 }, { "MaxValue", 0, 1000, 1000 },
            { "Step", 0, 1000, 0 },  { "State", 0, 2, 0 },       { "TypeReverse", 0, 1, 0 },
        };
        m_parameters.addParameterDescriptions(kDescriptions, std::size(kDescriptions));
    }

    void setMediator(Tumbra::QXRMediator* m) override
    {
        mediator = m;
        ++mediatorCalls;
    }
    void setParameter(int index, double& value) override
    {
        writes.emplace_back(index, value);
        m_parameters.setParameter(index, value);
    }
    int getNumParameter() override { return m_parameters.getNumParameter(); }
    double getParameter(int index) override { return m_parameters.getParameter(index); }
    std::string getValueExpression(int index, const double& value) override
    {
        return m_parameters.getValueExpression(index, value);
    }
    ParameterDescription* getParameterDescription(int index) override
    {
        return m_parameters.getParameterDescription(index);
    }

    void report(int index, double value)
    {
        if (mediator != nullptr)
            mediator->setParameterFrom(this, index, value);
    }

    Tumbra::QXRMediator* mediator = nullptr;
    int mediatorCalls = 0;
    std::vector<std::pair<int, double>> writes;

private:
    GenericParameter m_parameters;
};

// Sits between the facade and the mediator: counts the reports and notices
// when one arrives while another is still being handled.
class DelegateProbe : public Tumbra::QXRFacade::Delegate
{
public:
    explicit DelegateProbe(Tumbra::QXRFacade::Delegate& target) : m_target(target) {}

    void programChanged() override { m_target.programChanged(); }
    void valueChanged(int id, double value) override
    {
        reports.emplace_back(id, value);
        if (++m_depth > 1)
            reentered = true;
        m_target.valueChanged(id, value);
        --m_depth;
    }

    std::vector<std::pair<int, double>> reports;
    bool reentered = false;

private:
    Tumbra::QXRFacade::Delegate& m_target;
    int m_depth = 0;
};

// The field's figures in their registration order, and the mediator slot of each.
enum Figure
{
    kFigureL,
    kFigureC,
    kFigureR,
    kFigureLandR,
    kFigureSingle,
    kFigureLandRLeft,
    kFigureLandRRight,
    kNumFigures
};
constexpr int kFigureSlots[kNumFigures] = { 2, 3, 4, 8, 5, 6, 7 };
constexpr int kFigureWidth = 200;
constexpr int kFigureHeight = 100;
constexpr int kFieldWidth = 770;
constexpr int kFieldHeight = 330;
constexpr int kFigureY = 100; // the figures move sideways only

// The slots the page fills with widgets this stage has no real one for.
constexpr int kRecordedSlots[] = { 0, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22,
                                   23, 24, 25, 26, 27, 28, 30, 32 };

class Stage
{
public:
    explicit Stage(bool probed = true)
    {
        owner.setSize(kFieldWidth, kFieldHeight);
        owner.addAndMakeVisible(field);
        field.setBounds(0, 0, kFieldWidth, kFieldHeight);
        for (auto& figure : figures)
        {
            figure = std::make_unique<juce::Component>();
            figure->setSize(kFigureWidth, kFigureHeight);
            owner.addAndMakeVisible(*figure);
            MovableField::RegisterInfo info { figure.get(), 0, kFieldWidth, kFigureY, kFigureY };
            field.registerInfo(info);
        }
        field.updated();
        owner.addAndMakeVisible(area);
        area.setBounds(0, 0, kFieldWidth, kFieldHeight);
        owner.addAndMakeVisible(bar);
        bar.setBounds(0, 311, kFieldWidth, 8);

        std::vector<Tumbra::QXRMediator::RegistInfo> table;
        for (int f = 0; f < kNumFigures; ++f)
            table.push_back({ kFigureSlots[f], field.getColleague(f) });
        table.push_back({ 31, &bar });
        table.push_back({ 33, &area });
        for (int slot : kRecordedSlots)
        {
            recorded[static_cast<std::size_t>(slot)] = std::make_unique<RecordingColleague>();
            table.push_back({ slot, recorded[static_cast<std::size_t>(slot)].get() });
        }
        Tumbra::QXRFacade::getInstance()->setDelegate(probed ? static_cast<Tumbra::QXRFacade::Delegate*>(&probe)
                                                             : &mediator);
        mediator.registerColleagues(table.data(), static_cast<int>(table.size()));
    }

    ~Stage()
    {
        if (Tumbra::QXRFacade* facade = Tumbra::QXRFacade::getInstanceWithoutCreating())
            facade->setDelegate(nullptr);
    }

    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    RecordingColleague& at(int slot) { return *recorded[static_cast<std::size_t>(slot)]; }
    Tumbra::QXRColleague& object(Figure f) { return *field.getColleague(f); }
    juce::Component& figure(Figure f) { return *figures[static_cast<std::size_t>(f)]; }
    void clearRecords()
    {
        for (auto& r : recorded)
            if (r != nullptr)
                r->writes.clear();
        probe.reports.clear();
    }

    Tumbra::QXRMediator mediator;
    DelegateProbe probe { mediator };
    juce::Component owner;
    MovableField field;
    std::array<std::unique_ptr<juce::Component>, kNumFigures> figures;
    PositionArea area;
    LandRBar bar;
    std::array<std::unique_ptr<RecordingColleague>, Tumbra::QXRMediator::kNumSlots> recorded;
};
} // namespace qxrtest
