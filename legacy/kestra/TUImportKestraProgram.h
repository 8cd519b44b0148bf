#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

// One program as the Kestra LE hardware stores it: 92 bytes, read as
// unsigned bytes; words are two bytes with the high byte first.
struct tagKSLEOrgProgParam
{
    static constexpr int kSize = 92;

    std::uint8_t bytes[kSize] {};

    int Byte(int offset) const;
    int WordBE(int offset) const;
    bool Bit(int offset, int bit) const;
};

// Turns the records of a ".kslp" file (one program, or a bank of 120) into
// guitar-program items of the current form.
class CTUImportKestraProgram
{
public:
    // A bank: the 32-byte header and 120 records.
    static constexpr int kHeaderSize = 32;
    static constexpr int kBankPrograms = 120;
    static constexpr int kBankFileSize = kHeaderSize + kBankPrograms * tagKSLEOrgProgParam::kSize;

    CTUImportKestraProgram() = default;

    // Adds every program of the file to the library: each into the
    // guitar-program master list, and as an alias into the selected list
    // when that is an editable user list; the library's listeners hear once,
    // at the end. A null pointer or a file that is no readable regular file
    // imports nothing. Returns 0.
    int ImportKestraProgram(juce::File* file);

    // The records of the file in file order: 120 when it is exactly a bank's
    // size, else one from its first 124 bytes (missing bytes read 0). A file
    // that is not a readable regular file gives none.
    static std::vector<tagKSLEOrgProgParam> ReadRecords(const juce::File& file);

    // The "Effect_300" item of one record, with a new identifier.
    std::unique_ptr<juce::XmlElement> BuildItem(const tagKSLEOrgProgParam& record);

    // The family conversions, in the order BuildItem calls them. Each writes
    // attributes into the elements it is given.
    void ConvertPedalLe(juce::XmlElement* pedal1, juce::XmlElement* routing, juce::XmlElement* expPedal,
                        const tagKSLEOrgProgParam* record);
    void ConvertModLe(juce::XmlElement* modulation, juce::XmlElement* expPedal, const tagKSLEOrgProgParam* record);
    void ConvertDelayLe(juce::XmlElement* delay, juce::XmlElement* expPedal, const tagKSLEOrgProgParam* record);
    void ConvertReverbLe(juce::XmlElement* reverb, juce::XmlElement* expPedal, const tagKSLEOrgProgParam* record);
    void ConvertAmpLe(juce::XmlElement* amp, juce::XmlElement* expPedal, const tagKSLEOrgProgParam* record);
    void ConvertCabinetLe(juce::XmlElement* cabinet, const tagKSLEOrgProgParam* record);
    void ConvertCtlPdlLe(juce::XmlElement* controlPedal1, const tagKSLEOrgProgParam* record);

    // The record's expression-pedal assignment, decoded from bytes 50 to 54;
    // the family conversions read it.
    struct ExpressionAssignment
    {
        std::uint8_t group = 0;
        std::uint8_t index = 0;
        std::uint16_t maximum = 0;
        std::uint16_t minimum = 0;
    };

    const ExpressionAssignment& GetExpressionAssignment() const { return m_expression; }

private:
    ExpressionAssignment m_expression;
};
