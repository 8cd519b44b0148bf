#include "bench/EngineBenchSupport.h"
#include "gui/isolation/QXRFacade.h"
#include "gui/isolation/QXRInstrumentSelector.h"
#include "gui/isolation/QXRPictures.h"
#include "gui/isolation/QXRView.h"

#include <benchmark/benchmark.h>

#include <memory>

// Building the QXR editor and pointing into it, on the message thread: the
// figures' eighteen pictures decoded and their nine hit masks derived (what
// the first figure of the page pays), the whole edit view with the mediator
// bringing every widget up to date, and one hit test of a figure (a single
// pixel lookup).
namespace
{
// Each build starts from nothing: no shared or decoded pictures.
void forgetPictures()
{
    QXRPictures::releaseUnused();
}

struct Session
{
    Session() { tumbra::bench::engineEffectManager(); }
    juce::ScopedJuceInitialiser_GUI gui;
};

Session& session()
{
    static Session* made = new Session();
    return *made;
}

void BM_QXRFigurePicturesAndHitMasks(benchmark::State& state)
{
    session();
    for (auto _ : state)
    {
        state.PauseTiming();
        forgetPictures();
        state.ResumeTiming();
        auto figure = std::make_unique<QXRInstrumentSelector>();
        benchmark::DoNotOptimize(figure.get());
        state.PauseTiming();
        figure.reset(); // the last figure frees the shared pictures
        state.ResumeTiming();
    }
    state.counters["decodes"] = 18;
    state.counters["hit masks"] = 9;
}
BENCHMARK(BM_QXRFigurePicturesAndHitMasks)->Unit(benchmark::kMillisecond);

void BM_QXREditViewBuild(benchmark::State& state)
{
    session();
    for (auto _ : state)
    {
        state.PauseTiming();
        forgetPictures();
        state.ResumeTiming();
        auto view = std::make_unique<Tumbra::QXREditView>();
        view->initialize();
        benchmark::DoNotOptimize(view.get());
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QXREditViewBuild)->Unit(benchmark::kMillisecond);

void BM_QXRFigureHitTest(benchmark::State& state)
{
    session();
    QXRInstrumentSelector figure;
    int x = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(figure.hitTest(40 + (x & 127), 150));
        ++x;
    }
}
BENCHMARK(BM_QXRFigureHitTest)->Unit(benchmark::kNanosecond);
} // namespace
