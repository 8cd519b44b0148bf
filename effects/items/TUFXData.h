#pragma once

#include "effects/TUGuitarProgram.h"
#include "library/TULibData.h"

#include <juce_core/juce_core.h>

#include <memory>

// A guitar-program library item (Type "Effect", "EffectEx" or "Effect_300"),
// the same element in the library file, in set files and as the root of a
// ".tug" file. The program lives in child elements of the item; this node
// reads it once into its current program, writes it back, and keeps what
// compare mode needs: the program as read with the item information as it
// was when the node was made, and a saved program with saved information.
//
// A read always leaves a program the chain can run: whatever the element
// holds, the processing order is a permutation of the slots, models,
// selected slot, pedal target and foot switches are in range, every slot
// has at most ten parameters and every value is finite.
class CTUFXData : public CTUItemData
{
public:
    // The seventeen information attributes, in the order they are copied
    // and compared.
    static const char* const sm_asInfoAttributes[17];
    // The child element of each chain slot, slots 0 to 8.
    static const char* const sm_asSlotTags[kTUNumChainSlots];

    explicit CTUFXData(const juce::XmlElement& element);
    ~CTUFXData() override;

    // Reads the program from the element once: true when this call read it,
    // false when the node was already extracted or has no element.
    bool extract();
    // Writes the current program into the element; nothing before extract.
    // Existing attributes are replaced in place, missing children and
    // attributes appended, nothing removed.
    void syncData();

    // Takes over a copy of the program, then the information (see setInfo).
    void setProgram(const CTUGuitarProgram& program, const juce::XmlElement* info);
    // Copies the information attributes onto the item; an attribute the
    // element lacks becomes empty text. Null changes nothing.
    void setInfo(const juce::XmlElement* info);
    // Sets aside the program and a copy of the whole element; a null element
    // keeps the saved information as it is.
    void setSavedProgram(const CTUGuitarProgram& program, const juce::XmlElement* info);

    // The current program against the baseline, without the gain slot, the
    // selected slot and the automation sets; true before extract.
    bool compareProgram() const;
    // The information attributes against the baseline information, as exact
    // texts (missing counts as empty).
    bool compareInfo() const;
    bool compareAll() const { return compareProgram() && compareInfo(); }

    // "Type": 0 "Effect", 1 "EffectEx", 2 "Effect_300", empty otherwise.
    void setItemType(int kind);

    CTUGuitarProgram& getProgram() noexcept { return m_program; }
    const CTUGuitarProgram& getProgram() const noexcept { return m_program; }
    const CTUGuitarProgram& getCompareProgram() const noexcept { return m_compareProgram; }
    // Replaces the baseline: the program as loaded once the effect manager
    // has completed the values the element did not store.
    void setCompareProgram(const CTUGuitarProgram& program) { m_compareProgram = program; }
    const CTUGuitarProgram& getSavedProgram() const noexcept { return m_savedProgram; }
    const juce::XmlElement& getBaselineInfo() const noexcept { return *m_pBaselineInfo; }
    const juce::XmlElement& getSavedInfo() const noexcept { return *m_pSavedInfo; }

    bool isCompareMode() const noexcept { return m_bCompare; }
    void setCompareMode(bool compare) noexcept { m_bCompare = compare; }
    bool isEdited() const noexcept { return m_bEdited; }
    void setEdited(bool edited) noexcept { m_bEdited = edited; }
    bool isExtracted() const noexcept { return m_bExtracted; }

    // Brings a program read from outside (this reader, program import,
    // upgrade) back within the invariants of the program model: an order
    // that is not a permutation of 0..8 becomes the default order, models
    // are clamped into their slot's catalogue, numbers of parameters into
    // 0..10, a selected slot, pedal target, foot-switch target or factor out
    // of range takes the default, and values that are not finite become 0.0.
    static void RestoreInvariants(CTUGuitarProgram& program);

    // The node the library makes for a guitar-program element.
    static CTUItemData* Create(const juce::XmlElement& element);

private:
    void ReadSlots(const juce::XmlElement& item);
    void ReadPedals(const juce::XmlElement& item);

    CTUGuitarProgram m_program;
    CTUGuitarProgram m_compareProgram;
    CTUGuitarProgram m_savedProgram;
    std::unique_ptr<juce::XmlElement> m_pBaselineInfo;
    std::unique_ptr<juce::XmlElement> m_pSavedInfo;
    bool m_bCompare = false;
    bool m_bEdited = false;
    bool m_bExtracted = false;
};
