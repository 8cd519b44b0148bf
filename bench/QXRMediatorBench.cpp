#include "tests/gui/isolation/QXRStage.h"

#include <benchmark/benchmark.h>

// One drag report of the QXR editor's single object, the whole road: the
// movable object's report, the mediator's conversion into a beam direction,
// the facade write, the effect manager's set and notification, and the echo
// that places every object, picture and area again. Within one area the
// report writes the beam only; across an area boundary it also loads the
// easy-edit preset of the new area. The editor runs on the message thread, so
// the figure is time per report, not a real-time factor.
namespace
{
// Counts the manager's parameter notifications, to show what one report costs in writes.
class SetCounter : public CTUEffectListener
{
public:
    void OnTUEffectSetParameterSend(CTUEffectManager*, int, int, int, double, double) override { ++sets; }
    long sets = 0;
};

struct Editor
{
    Editor()
    {
        const juce::File bench = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
        platform::Bundle::setMainBundleFolder(
            bench.getParentDirectory().getParentDirectory().getChildFile("Tumbra.app"));
        CGRVResource::CreateInstance();
        manager = CGRVSingleton<CTUEffectManager>::CreateInstance();
        manager->initialize(); // makes its instances once, whoever asks first
        stage = std::make_unique<qxrtest::Stage>(false);
        manager->setQXRPosition(Tumbra::QXRMediator::kDirectionC);
        manager->SetParameter(4, 4, 0.0, -1, true);
        stage->mediator.initialize();
        manager->AddListener(&counter);
    }

    // The single object's position at a fraction t of the span from L's start to R's end.
    double singleAt(double t)
    {
        Tumbra::QXRColleague& c = stage->object(qxrtest::kFigureC);
        const IParameter::ParameterDescription* field = c.getParameterDescription(1);
        const double f0 = 0.16666667f, f1 = 0.83333331f;
        return field->minimum + (field->maximum - field->minimum) * (f0 + t * (f1 - f0));
    }

    void report(double position)
    {
        auto& single = dynamic_cast<MovableObject&>(stage->object(qxrtest::kFigureSingle));
        single.valueChanged(0, position);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    CTUEffectManager* manager = nullptr;
    std::unique_ptr<qxrtest::Stage> stage;
    SetCounter counter;
};

Editor& editor()
{
    static Editor* made = new Editor(); // lives to the end of the run, like the editor
    return *made;
}

void reportBetween(benchmark::State& state, double t0, double t1)
{
    Editor& e = editor();
    const double positions[2] = { e.singleAt(t0), e.singleAt(t1) };
    e.report(positions[1]);
    const long setsBefore = e.counter.sets;
    int which = 0;
    for (auto _ : state)
    {
        e.report(positions[which]);
        which ^= 1;
    }
    state.counters["manager sets/report"] =
        static_cast<double>(e.counter.sets - setsBefore) / static_cast<double>(state.iterations());
}

void BM_QXRSingleObjectWithinOneArea(benchmark::State& state)
{
    reportBetween(state, 0.45, 0.55); // both in C
}
BENCHMARK(BM_QXRSingleObjectWithinOneArea)->Unit(benchmark::kMicrosecond);

void BM_QXRSingleObjectAcrossAnAreaBoundary(benchmark::State& state)
{
    reportBetween(state, 0.5, 0.8); // C and R: every report loads a preset
}
BENCHMARK(BM_QXRSingleObjectAcrossAnAreaBoundary)->Unit(benchmark::kMicrosecond);
} // namespace
