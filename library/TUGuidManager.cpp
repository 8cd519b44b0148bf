#include "library/TUGuidManager.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>

#include <pthread.h>
#include <sys/random.h>

namespace
{
// Random bytes from the kernel's generator, drawn a block at a time: one
// system call serves many identifiers. (The standard random device asks the
// processor's seed instruction for every word, which on some machines retries
// for tens of microseconds.) Any thread.
class RandomBytes
{
public:
    // A forked process would hand out the same bytes as its parent: around a
    // fork the block is held still, and the child's is dropped.
    RandomBytes()
    {
        pthread_atfork([] { instance().m_mutex.lock(); }, [] { instance().m_mutex.unlock(); },
                       [] {
                           auto& self = instance();
                           self.m_block.fill(0);
                           self.m_used = self.m_block.size();
                           self.m_mutex.unlock();
                       });
    }

    static RandomBytes& instance()
    {
        static RandomBytes bytes;
        return bytes;
    }

    void take(juce::uint8* out, std::size_t count)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        while (count > 0)
        {
            if (m_used == m_block.size())
                refill();
            const std::size_t n = std::min(count, m_block.size() - m_used);
            std::memcpy(out, m_block.data() + m_used, n);
            // Bytes handed out are not kept: nothing read from memory later
            // tells an identifier already given.
            std::memset(m_block.data() + m_used, 0, n);
            m_used += n;
            out += n;
            count -= n;
        }
    }

private:
    void refill()
    {
        // At most 256 bytes: a request that small is never cut short by a
        // signal once the kernel's generator is seeded.
        std::size_t filled = 0;
        while (filled < m_block.size())
        {
            const auto got = getrandom(m_block.data() + filled, m_block.size() - filled, 0);
            if (got > 0)
                filled += static_cast<std::size_t>(got);
            else if (got < 0 && errno != EINTR)
                break;
        }
        // A kernel without the call: the standard device, word by word.
        if (filled < m_block.size())
        {
            std::random_device device;
            for (; filled < m_block.size(); ++filled)
                m_block[filled] = static_cast<juce::uint8>(device());
        }
        m_used = 0;
    }

    std::mutex m_mutex;
    std::array<juce::uint8, 256> m_block {};
    std::size_t m_used = m_block.size();
};

juce::Uuid randomIdentifier()
{
    std::array<juce::uint8, 16> bytes {};
    RandomBytes::instance().take(bytes.data(), bytes.size());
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
