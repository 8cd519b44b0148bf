// One paint of the controls every screen is built from, in microseconds: an
// image-strip knob (101 frames), an image-strip text button with a caption,
// and a table list box of 30 rows with its header, each drawn whole into an
// image under the application's look.
#include "bench/PaintBenchSupport.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "gui/toolkit/TUTableListBox.h"
#include "gui/toolkit/TUTextButton.h"
#include "platform/Bundle.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// The look over the built bundle's images, as the application has it.
struct Look
{
    Look()
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_BENCH_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        look = std::make_unique<CTULookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel(look.get());
    }
    ~Look()
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        look.reset();
        FontManager::release();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }
    juce::Image png(const char* name) const { return CGRVResource::sm_pInstance->LoadImage(name, "png"); }

    const juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<CTULookAndFeel> look;
};

using tumbra::bench::paintRepeatedly;

void PaintKnob(benchmark::State& state)
{
    const Look look;
    CTUKnob knob("k", look.png("Knob"), 101);
    knob.setRange(0.0, 100.0, 1.0);
    knob.setValue(37.0, false, false);
    paintRepeatedly(state, knob);
}
BENCHMARK(PaintKnob)->Unit(benchmark::kMicrosecond);

void PaintTextButton(benchmark::State& state)
{
    const Look look;
    CTUTextButton button("b", "Record");
    button.SetImage(look.png("EditorButtonEffect"), 2);
    button.SetState(1);
    paintRepeatedly(state, button);
}
BENCHMARK(PaintTextButton)->Unit(benchmark::kMicrosecond);

struct Rows : CTUTableListBoxModel
{
    int getNumRows() override { return 30; }
    void paintCell(juce::Graphics& g, int row, int column, int w, int h, bool) override
    {
        g.setColour(juce::Colours::lightgrey);
        g.setFont(FontManager::listCell());
        g.drawText(column == 1 ? "Song " + juce::String(row + 1) : juce::String("4:0") + juce::String(row % 10), 6,
                   0, w - 8, h, juce::Justification::centredLeft);
    }
};

void PaintTableListBox30Rows(benchmark::State& state)
{
    const Look look;
    Rows rows;
    CTUTableListBox table("t", &rows);
    table.getHeader().addColumn("Name", 1, 300);
    table.getHeader().addColumn("Time", 2, 80);
    table.getHeader().setSortColumnId(1, true);
    table.setRowHeight(20);
    table.setBounds(0, 0, 400, 20 + 30 * 20); // every row visible
    table.updateContent();
    paintRepeatedly(state, table);
}
BENCHMARK(PaintTableListBox30Rows)->Unit(benchmark::kMicrosecond);
} // namespace
