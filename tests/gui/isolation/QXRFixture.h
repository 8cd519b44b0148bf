#pragma once

#include "tests/gui/isolation/QXRStage.h"

#include "effects/items/TUQXRData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The real effect manager over the build tree's bundle, and the facade on it.
class QXRTest : public testing::Test
{
protected:
    explicit QXRTest(const juce::File& bundle = juce::File(TUMBRA_APP_BUNDLE_DIR)) : session(bundle) {}

    void SetUp() override { ASSERT_TRUE(session.initialised); }

    // The canceler's value as the working QXR program holds it (what a saved
    // program would keep).
    double programValue(int parameter) const { return manager.GetWorkingQXRItem()->getValue(parameter); }

    qxrtest::Session session;
    CTUEffectManager& manager = *session.manager;
    Tumbra::QXRFacade& facade = *Tumbra::QXRFacade::getInstance();
};

// Every effect-manager notification the editor listens to, in order, while it lives.
class ManagerLog : public CTUEffectListener
{
public:
    explicit ManagerLog(CTUEffectManager& manager) : m_manager(manager) { m_manager.AddListener(this); }
    ~ManagerLog() override { m_manager.RemoveListener(this); }
    ManagerLog(const ManagerLog&) = delete;
    ManagerLog& operator=(const ManagerLog&) = delete;

    void OnTUEffectSetParameterSend(CTUEffectManager*, int group, int parameter, int, double, double) override
    {
        events.push_back("set " + std::to_string(group) + "/" + std::to_string(parameter));
    }
    void OnTUEffectQXRProgramChanged(CTUEffectManager*) override { events.push_back("program"); }
    void OnTUEffectGRemPassed(CTUEffectManager*) override { events.push_back("on"); }
    void OnTUEffectGRemBypassed(CTUEffectManager*) override { events.push_back("off"); }
    void qxrInstrumentChanged(CTUEffectManager*) override { events.push_back("instrument"); }
    void qxrPositionChanged(CTUEffectManager*) override { events.push_back("position"); }

    std::vector<std::string> events;

private:
    CTUEffectManager& m_manager;
};

// A facade delegate that keeps what it is told.
class RecordingDelegate : public Tumbra::QXRFacade::Delegate
{
public:
    void programChanged() override {}
    void valueChanged(int id, double value) override { reports.emplace_back(id, value); }
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const auto& r : reports)
            out.push_back(r.first);
        return out;
    }
    std::vector<std::pair<int, double>> reports;
};
