// The chain strip holds every module, its picture and its whole model label
// for every combination of models, switched on or off, at the default width
// and wider: the width sharing over every width a slot can ask for, and the
// real strip with the widest asks.
#include "tests/gui/effects/ChainFixture.h"

#include "effects/TUEffectAttributes.h"
#include "gui/effects/ChainLayout.h"

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

using chaintest::ChainTest;
using chaintest::StripWindow;
using Tumbra::ChainLayout::Module;

namespace
{
constexpr int kAmp = 3;
constexpr int kCabinet = 4;
const int kPlaced[] = { 0, 1, 2, 3, 5, 6, 7, 8 };
// The main window's default width leaves the strip 770 pixels; wider
// windows widen it.
const int kStripWidths[] = { 770, 771, 800, 1000, 1370 };

struct ByWidths
{
    bool operator()(const Module& a, const Module& b) const
    {
        return std::tie(a.button, a.cap, a.least) < std::tie(b.button, b.cap, b.least);
    }
};

// Every model of a slot (for the amplifier every pair with a cabinet), as
// (model, cabinet model).
std::vector<std::pair<int, int>> modelsOf(int slot)
{
    std::vector<std::pair<int, int>> models;
    for (int m = 0; m < CTUEffectAttributes::GetNumModels(slot); ++m)
        if (slot == kAmp)
            for (int c = 0; c < CTUEffectAttributes::GetNumModels(kCabinet); ++c)
                models.emplace_back(m, c);
        else
            models.emplace_back(m, 0);
    return models;
}
} // namespace

// The set of distinct asks of each slot, over its models switched on and
// off, laid out in every combination that can be the tightest: every slot
// at its widest, each ask of each slot beside the others' widest, each slot
// at its narrowest or widest, and many drawn at random.
TEST_F(ChainTest, EveryCombinationOfWidthsTheSlotsCanAskForFitsTheStrip)
{
    RoutingView view;
    view.initialize();
    const CTUEffectAttributes table(*manager);
    std::array<std::vector<Module>, 9> asks;
    for (const int slot : kPlaced)
    {
        std::set<Module, ByWidths> distinct;
        for (const auto& [model, cabinet] : modelsOf(slot))
        {
            CTUFXModule button(true);
            const auto picture = view.modulePicture(slot, model, cabinet);
            ASSERT_TRUE(picture.isValid()) << slot << " " << model;
            button.SetImage(picture, {}, true);
            button.SetTiltedLimits(RoutingView::tiltedRoom(RoutingView::kHeight),
                                   RoutingView::tiltedWidth(picture.getWidth()));
            const auto label = RoutingView::labelTextOf(table, slot, model, cabinet);
            for (const bool on : { true, false })
            {
                if (on)
                    button.Connect();
                else
                    button.Disconnect();
                distinct.insert(RoutingView::layoutOf(slot, button, label));
            }
        }
        asks[(size_t) slot].assign(distinct.begin(), distinct.end());
    }
    const auto widest = [&](int slot) {
        return *std::max_element(asks[(size_t) slot].begin(), asks[(size_t) slot].end(),
                                 [](const Module& a, const Module& b) { return a.least < b.least; });
    };
    const auto narrowest = [&](int slot) {
        return *std::min_element(asks[(size_t) slot].begin(), asks[(size_t) slot].end(),
                                 [](const Module& a, const Module& b) { return a.least < b.least; });
    };

    std::vector<std::array<Module, 9>> combinations;
    std::array<Module, 9> widestAll {};
    int widestSum = 0;
    for (const int slot : kPlaced)
    {
        widestAll[(size_t) slot] = widest(slot);
        widestSum += widest(slot).least;
    }
    EXPECT_LE(widestSum, 770) << "the widest asks together fit the default strip";
    combinations.push_back(widestAll);
    for (const int slot : kPlaced)
        for (const auto& ask : asks[(size_t) slot])
        {
            auto combination = widestAll;
            combination[(size_t) slot] = ask;
            combinations.push_back(combination);
        }
    for (int mask = 0; mask < 256; ++mask)
    {
        std::array<Module, 9> combination {};
        for (int k = 0; k < 8; ++k)
            combination[(size_t) kPlaced[k]] = (mask >> k & 1) != 0 ? widest(kPlaced[k]) : narrowest(kPlaced[k]);
        combinations.push_back(combination);
    }
    std::mt19937 random(71);
    for (int n = 0; n < 20000; ++n)
    {
        std::array<Module, 9> combination {};
        for (const int slot : kPlaced)
        {
            const auto& set = asks[(size_t) slot];
            combination[(size_t) slot] = set[random() % set.size()];
        }
        combinations.push_back(combination);
    }

    int failures = 0;
    for (const int width : kStripWidths)
        for (const auto& combination : combinations)
        {
            const auto areas = Tumbra::ChainLayout::areaWidths(combination, width);
            int sum = 0;
            bool fits = true;
            for (const int slot : kPlaced)
            {
                sum += areas[(size_t) slot];
                fits = fits && areas[(size_t) slot] >= combination[(size_t) slot].least;
            }
            fits = fits && sum <= width && areas[kCabinet] == 0;
            if (!fits && ++failures <= 5)
            {
                auto message = testing::Message() << "width " << width << ", areas sum " << sum << ":";
                for (const int slot : kPlaced)
                    message << " " << areas[(size_t) slot] << "/" << combination[(size_t) slot].least;
                ADD_FAILURE() << message;
            }
        }
    EXPECT_EQ(failures, 0);
}

// The real strip with the widest label in every slot, every module on and
// then every module off: each picture and whole label lies in its module's
// area, inside the strip.
TEST_F(ChainTest, TheWidestLabelsFitWithEveryModuleOnAndOffAtTheDefaultWidthAndWider)
{
    const CTUEffectAttributes table(*manager);
    const auto font = FontManager::routingModelName();
    for (const int slot : kPlaced)
    {
        std::pair<int, int> longest { 0, 0 };
        float width = -1.0f;
        for (const auto& [model, cabinet] : modelsOf(slot))
            if (const float w = font.getStringWidthFloat(RoutingView::labelTextOf(table, slot, model, cabinet)); w > width)
            {
                width = w;
                longest = { model, cabinet };
            }
        if (slot == 0 || slot == 5)
            continue;
        manager->SetSelectedModel(longest.first, slot, true, false, false, true, false);
        if (slot == kAmp)
            manager->SetSelectedModel(longest.second, kCabinet, true, false, false, true, false);
    }

    StripWindow strip;
    auto& view = strip.view;
    for (const int width : { 770, 1170 })
        for (const bool on : { true, false })
        {
            SCOPED_TRACE(testing::Message() << "width " << width << (on ? ", on" : ", off"));
            strip.window.setSize(width, RoutingView::kHeight);
            view.setSize(width, RoutingView::kHeight);
            for (int slot = 0; slot < 9; ++slot)
                if (on)
                    manager->ConnectModule(slot, false);
                else
                    manager->DisconnectModule(slot, false);
            strip.settle();
            const auto bounds = view.getLocalBounds().toFloat();
            for (const int slot : kPlaced)
            {
                SCOPED_TRACE(testing::Message() << "module " << slot);
                const auto area = view.getRoutingArea(slot).toFloat();
                const auto* button = view.getModule(slot);
                EXPECT_EQ(button->IsConnected(), on);
                const auto picture = button->GetPictureBounds() + button->getPosition().toFloat();
                EXPECT_TRUE(bounds.contains(picture)) << picture.toString();
                EXPECT_TRUE(area.contains(picture.withY(0.0f).withHeight(1.0f)))
                    << picture.toString() << " in " << area.toString();
                const auto* label = view.getModelLabel(slot);
                EXPECT_TRUE(area.contains(label->getBounds().toFloat()))
                    << label->getBounds().toString() << " in " << area.toString();
                EXPECT_EQ(label->getText(), RoutingView::labelTextOf(table, slot, model(slot), model(kCabinet)))
                    << "the whole label";
            }
            EXPECT_LE(view.getRoutingArea(order()[8]).getRight(), width);
        }
}
