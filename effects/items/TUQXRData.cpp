/*
 * Holds a QXR program read from attributes of its own XML element. Extract fills the members once
 * and keeps a second copy of the canceler values, which isProgramEdited compares with the current
 * ones; SyncData writes the members back.
 */
#include "effects/items/TUQXRData.h"

#include "effects/items/TUItemXml.h"

using namespace Tumbra::ItemXml;

namespace
{
// The "Type" written for item kinds 0 to 2.
const char* const kItemTypes[] = { "QXR", "QXR_200", "QXR_300" };

juce::String paramName(int k)
{
    return "Param" + juce::String(k);
}
} // namespace

CTUQXRData::CTUQXRData(const juce::XmlElement& element)
    : CTUItemData(element)
{
}

CTUQXRData::~CTUQXRData() = default;

CTUItemData* CTUQXRData::Create(const juce::XmlElement& element)
{
    return new CTUQXRData(element);
}

bool CTUQXRData::Extract()
{
    const auto* item = GetXml();
    if (item == nullptr || m_bExtracted)
        return false;
    m_bExtracted = true;

    m_adValues.assign(kNumValues, 0.0);
    for (int k = 1; k <= kNumValues; ++k)
        m_adValues[static_cast<std::size_t>(k - 1)] = readReal(*item, paramName(k)).value_or(0.0);
    m_iInstrument = readInteger(*item, "Instrument").value_or(0);
    m_iPosition = readInteger(*item, "Position").value_or(0);
    m_dLoHiBoost = readReal(*item, "LoHiBoost").value_or(0.0);

    // SyncData does not refresh this copy, so a changed value still counts as edited after it was
    // written.
    m_adStoredValues = m_adValues;
    return true;
}

void CTUQXRData::SyncData()
{
    auto* item = GetXml();
    if (item == nullptr || !m_bExtracted)
        return;
    for (int k = 1; k <= kNumValues; ++k)
        writeReal(*item, paramName(k), getValue(k - 1));
    writeInteger(*item, "Instrument", m_iInstrument);
    writeInteger(*item, "Position", m_iPosition);
    writeReal(*item, "LoHiBoost", m_dLoHiBoost);
}

bool CTUQXRData::isProgramEdited()
{
    // Each call moves the last answer into m_bPreviousEdited. After a first edit one call gives
    // previous false and current true; a second call makes both true, so asking twice loses the
    // transition.
    m_bPreviousEdited = m_bEdited;
    bool edited = false;
    for (std::size_t i = 0; i < m_adValues.size() && i < m_adStoredValues.size(); ++i)
    {
        if (!(m_adValues[i] == m_adStoredValues[i])) // a NaN differs from everything
        {
            edited = true;
            break;
        }
    }
    m_bEdited = edited;
    return edited;
}

double CTUQXRData::getValue(int index) const
{
    const auto i = static_cast<std::size_t>(index);
    return index >= 0 && i < m_adValues.size() ? m_adValues[i] : 0.0;
}

bool CTUQXRData::setValue(int index, double value)
{
    const auto i = static_cast<std::size_t>(index);
    // Before Extract the list is empty, so each index is refused.
    if (index < 0 || i >= m_adValues.size())
        return false;
    m_adValues[i] = value;
    return true;
}

int CTUQXRData::getItemType() const
{
    const auto type = GetType();
    // Types are matched as exact text, so an empty or unknown one falls through to 0.
    if (type == "QXR_300")
        return 2;
    if (type == "QXR_200")
        return 1;
    return 0;
}

void CTUQXRData::setItemType(int kind)
{
    writeItemType(GetXml(), kind, kItemTypes);
}
