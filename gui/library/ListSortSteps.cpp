/*
 * Sorts positions, not items: the constructor picks the kind of key and copies the child pointers,
 * then repeated step calls read the keys, sort runs of kRun positions and merge neighbouring runs,
 * doubling the width until one run covers the list. Each call does a bounded piece and resumes
 * from the member counters. takeOrder turns positions back into children, so call it only after
 * step has returned true.
 */
#include "gui/library/ListSortSteps.h"

#include "library/TULibData.h"

#include <algorithm>

ListSortSteps::ListSortSteps(const CTUListData& list, const juce::String& attribute, const juce::String& valueType,
                             bool forwards)
    : m_bForwards(forwards), m_sAttribute(attribute)
{
    // The same choice as ListTables::sortList.
    if (attribute == "Status")
        m_kind = Kind::order;
    else if (valueType == "Int" || valueType == "Float" || valueType == "Time")
        m_kind = Kind::number;
    else if (attribute.isNotEmpty())
    {
        // An Identifier needs a non-empty name, so it is built only here; without an attribute the
        // kind stays none and the children keep their order.
        m_kind = Kind::text;
        m_attribute = juce::Identifier(attribute);
    }
    const auto count = static_cast<std::size_t>(list.GetNumChildren());
    m_children.reserve(count);
    for (int i = 0; i < list.GetNumChildren(); ++i)
        m_children.push_back(list.GetChild(i));
    m_orders.resize(count);
    if (m_kind == Kind::number)
        m_numbers.resize(count);
    if (m_kind == Kind::text)
        m_texts.resize(count);
    m_index.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_index[i] = static_cast<std::uint32_t>(i);
}

// The list's sorts are stable: by order number, or first by order number
// largest first and then by the key. So equal keys stay largest order
// first, and equal order numbers in the order they stood: one strict order,
// which runs sorted apart and merged give exactly.
bool ListSortSteps::less(std::uint32_t a, std::uint32_t b) const
{
    switch (m_kind)
    {
    case Kind::order:
        if (m_orders[a] != m_orders[b])
            return m_bForwards ? m_orders[a] < m_orders[b] : m_orders[b] < m_orders[a];
        return a < b;
    case Kind::number:
        if (m_numbers[a] != m_numbers[b])
            return m_bForwards ? m_numbers[a] < m_numbers[b] : m_numbers[b] < m_numbers[a];
        break;
    case Kind::text:
        if (const int c = m_texts[a].compare(m_texts[b]); c != 0)
            return m_bForwards ? c < 0 : c > 0;
        break;
    case Kind::none: return false;
    }
    // m_bForwards plays no part here: two songs with equal keys and orders 3 and 7 come out as 7,
    // 3 in either direction.
    if (m_orders[a] != m_orders[b])
        return m_orders[b] < m_orders[a];
    return a < b;
}

bool ListSortSteps::step()
{
    const std::size_t count = m_children.size();
    if (m_kind == Kind::none)
        return true;
    // The call that reads the last keys still returns false; sorting starts with the next one.
    // 5000 children take three calls: 2048, 2048 and 904 keys.
    if (m_keysRead < count)
    {
        const std::size_t end = std::min(count, m_keysRead + kKeysPerStep);
        for (; m_keysRead < end; ++m_keysRead)
        {
            const auto& child = *m_children[m_keysRead];
            m_orders[m_keysRead] = child.GetOrder();
            if (m_kind == Kind::number)
                m_numbers[m_keysRead] = CTUListData::NumberSortKey(child, m_sAttribute);
            else if (m_kind == Kind::text)
                m_texts[m_keysRead] = CTUListData::TextSortKey(child, m_attribute);
        }
        return false;
    }
    const auto byKey = [this](std::uint32_t a, std::uint32_t b) { return less(a, b); };
    // Rounded up, so 2500 children make three runs, the last 452 long.
    const std::size_t runs = (count + kRun - 1) / kRun;
    if (m_runsSorted < runs)
    {
        for (std::size_t n = 0; n < kRunsPerStep && m_runsSorted < runs; ++n, ++m_runsSorted)
        {
            const auto from = m_index.begin() + static_cast<std::ptrdiff_t>(m_runsSorted * kRun);
            const auto to = m_index.begin() + static_cast<std::ptrdiff_t>(std::min(count, (m_runsSorted + 1) * kRun));
            std::sort(from, to, byKey);
        }
        return false;
    }
    // A list of up to kRun children, an empty one included, needs no merge.
    if (m_width >= count)
        return true;
    m_merged.resize(count);
    for (std::size_t budget = kMergedPerStep; budget > 0;)
    {
        if (!m_bPairOpen)
        {
            m_left = m_out = m_pair;
            // A last run without a neighbour starts with m_right at its end and is copied
            // unchanged: with 2500 children and width 1024, that is 2048 to 2499.
            m_right = std::min(count, m_pair + m_width);
            m_bPairOpen = true;
        }
        const std::size_t leftEnd = std::min(count, m_pair + m_width);
        const std::size_t rightEnd = std::min(count, m_pair + 2 * m_width);
        for (; budget > 0 && m_out < rightEnd; --budget)
        {
            // The end of the right run is tested first, so less never gets a position from beyond
            // the pair.
            if (m_right >= rightEnd || (m_left < leftEnd && !less(m_index[m_right], m_index[m_left])))
                m_merged[m_out++] = m_index[m_left++];
            else
                m_merged[m_out++] = m_index[m_right++];
        }
        // The budget ran out inside the pair: m_bPairOpen stays set, so the next call continues
        // from m_left, m_right and m_out.
        if (m_out < rightEnd)
            return false;
        m_bPairOpen = false;
        m_pair = rightEnd;
        if (m_pair >= count)
        {
            // A pass over the whole list is done: the merged copy becomes
            // the runs of the next, twice as wide.
            m_index.swap(m_merged);
            m_pair = 0;
            m_width *= 2;
            if (m_width >= count)
                return true;
        }
    }
    return false;
}

std::vector<CTULibData*> ListSortSteps::takeOrder()
{
    std::vector<CTULibData*> order;
    if (m_kind == Kind::none)
        return m_children;
    order.reserve(m_index.size());
    for (const auto i : m_index)
        order.push_back(m_children[i]);
    return order;
}
