#include "library/TUGuidManager.h"

#include <array>
#include <random>

namespace
{
juce::Uuid randomIdentifier()
{
    static std::random_device device;
    std::array<juce::uint8, 16> bytes {};
    for (std::size_t i = 0; i < bytes.size(); i += 4)
    {
        const auto word = static_cast<std::uint32_t>(device());
        for (std::size_t b = 0; b < 4; ++b)
            bytes[i + b] = static_cast<juce::uint8>(word >> (8 * b));
    }
    // Version 4 (random), RFC 4122 variant.
    bytes[6] = static_cast<juce::uint8>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<juce::uint8>((bytes[8] & 0x3f) | 0x80);
    return juce::Uuid(bytes.data());
}
} // namespace

namespace Tumbra
{
juce::String IdentifierToText(const juce::Uuid& id)
{
    return id.toString();
}

// Read straight from the text's bytes: a library load reads two of these per
// song. A character outside ASCII takes more than one byte and no byte of it
// is a digit, so 32 bytes of hexadecimal digits are exactly 32 such digits.
juce::Uuid IdentifierFromText(const juce::String& text)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    const char* const digits = text.toRawUTF8();
    std::array<juce::uint8, 16> bytes {};
    for (std::size_t i = 0; i < 32; ++i)
    {
        // The terminating zero is no digit: a shorter text stops here.
        const int value = digit(digits[i]);
        if (value < 0)
            return juce::Uuid::null();
        bytes[i / 2] = static_cast<juce::uint8>(bytes[i / 2] | (i % 2 == 0 ? value << 4 : value));
    }
    if (digits[32] != '\0')
        return juce::Uuid::null();
    return juce::Uuid(bytes.data());
}
} // namespace Tumbra

CTUGuidManager::CTUGuidManager()
    : m_lastID(randomIdentifier())
{
}

juce::Uuid CTUGuidManager::GenerateNewID()
{
    const juce::ScopedLock lock(sm_mCritical);
    auto id = randomIdentifier();
    while (id == m_lastID)
    {
        juce::Thread::sleep(1);
        id = randomIdentifier();
    }
    m_lastID = id;
    return id;
}

juce::Uuid CTUGuidManager::NewID()
{
    // The count keeps the application's manager alive, or makes and drops a
    // temporary one.
    auto* manager = CreateInstance();
    const auto id = manager->GenerateNewID();
    DestroyInstance();
    return id;
}
