#pragma once

#include "library/TULibData.h"

#include <juce_core/juce_core.h>

#include <vector>

// A QXR-program library item (Type "QXR", "QXR_200" or "QXR_300"), the same
// element in the library file, in set files and as the root of a ".qxr"
// file. The program lives in attributes of the item itself: the nine
// guitar-canceler values ("Param1" to "Param9"), the instrument and position
// chosen in the QXR editor, and the Lo/Hi boost value. The node reads them
// once, keeps them for the working QXR program, writes them back, and tells
// whether the canceler values differ from those it read.
class CTUQXRData : public CTUItemData
{
public:
    static constexpr int kNumValues = 9;

    explicit CTUQXRData(const juce::XmlElement& element);
    ~CTUQXRData() override;

    // True when this call read the element; false when the node has no
    // element or was already extracted. Values that are absent or not finite
    // read as 0.0.
    bool Extract();
    // Writes the members into the element, once Extract has run. Existing
    // attributes are replaced in place, new ones appended.
    void SyncData();

    // True when any canceler value differs from the value Extract read
    // (exact equality; a NaN differs from everything); false before Extract.
    // Keeps the previous answer for wasProgramEdited.
    bool isProgramEdited();
    bool wasProgramEdited() const noexcept { return m_bPreviousEdited; }
    bool isExtracted() const noexcept { return m_bExtracted; }

    // Canceler value i (0..8); 0.0 for an index the list does not hold.
    double getValue(int index) const;
    // Stores the value at an index the list holds; false otherwise.
    bool setValue(int index, double value);
    const std::vector<double>& getValues() const noexcept { return m_adValues; }
    const std::vector<double>& getStoredValues() const noexcept { return m_adStoredValues; }

    int getInstrument() const noexcept { return m_iInstrument; }
    void setInstrument(int instrument) noexcept { m_iInstrument = instrument; }
    int getPosition() const noexcept { return m_iPosition; }
    void setPosition(int position) noexcept { m_iPosition = position; }
    double getLoHiBoost() const noexcept { return m_dLoHiBoost; }
    void setLoHiBoost(double value) noexcept { m_dLoHiBoost = value; }

    // 2 for "QXR_300", 1 for "QXR_200", 0 for anything else.
    int getItemType() const;
    // "Type": 0 "QXR", 1 "QXR_200", 2 "QXR_300", empty otherwise.
    void setItemType(int kind);

    // The node the library makes for a QXR-program element.
    static CTUItemData* Create(const juce::XmlElement& element);

private:
    std::vector<double> m_adValues;
    std::vector<double> m_adStoredValues;
    bool m_bExtracted = false;
    bool m_bEdited = false;
    bool m_bPreviousEdited = false;
    int m_iInstrument = 0;
    int m_iPosition = 0;
    double m_dLoHiBoost = 0.0;
};
