#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

class CTULibData;
class CTUListData;

// The order ListTables::sortList gives a list, worked out a bounded piece at
// a time, so that sorting a list of 100,000 songs never holds the message
// thread long: the keys are read a slice at a time, then runs of them are
// sorted and merged a slice at a time. For a view's own copy of a list,
// which nothing else changes meanwhile. Message thread (the keys read the
// items' elements).
class ListSortSteps
{
public:
    ListSortSteps(const CTUListData& list, const juce::String& attribute, const juce::String& valueType,
                  bool forwards);

    // One piece of the work, about a millisecond of it; true once the order
    // is ready.
    bool step();
    // The list's children in the sorted order, once step said it is ready.
    std::vector<CTULibData*> takeOrder();

    // Keys read, runs sorted or entries merged in one step.
    static constexpr std::size_t kKeysPerStep = 2048;
    static constexpr std::size_t kRun = 1024;
    static constexpr std::size_t kRunsPerStep = 2;
    static constexpr std::size_t kMergedPerStep = 8192;

private:
    enum class Kind
    {
        none,
        order,
        number,
        text
    };
    bool less(std::uint32_t a, std::uint32_t b) const;

    Kind m_kind = Kind::none;
    bool m_bForwards = true;
    juce::String m_sAttribute;
    juce::Identifier m_attribute;
    std::vector<CTULibData*> m_children;
    std::vector<int> m_orders;
    std::vector<double> m_numbers;
    std::vector<std::string> m_texts;
    std::vector<std::uint32_t> m_index;
    std::vector<std::uint32_t> m_merged;
    std::size_t m_keysRead = 0;
    std::size_t m_runsSorted = 0;
    // The merge of two neighbouring runs of the width: where the pair
    // starts, the next of each run and the next place in the merged copy.
    std::size_t m_width = kRun;
    std::size_t m_pair = 0;
    std::size_t m_left = 0;
    std::size_t m_right = 0;
    std::size_t m_out = 0;
    bool m_bPairOpen = false;
};
