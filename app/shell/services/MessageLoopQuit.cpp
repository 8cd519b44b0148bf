#include "app/shell/services/MessageLoopQuit.h"

#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Tumbra
{
MessageLoopQuit::MessageLoopQuit() : m_iWakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // Never read: once written it stays readable, so that no dispatch after
    // the quit, nested or not, can take the wake-up away from the outer one.
    if (m_iWakeFd >= 0)
        juce::LinuxEventLoop::registerFdCallback(m_iWakeFd, [](int) {}, POLLIN);
}

MessageLoopQuit::~MessageLoopQuit()
{
    if (m_iWakeFd < 0)
        return;
    juce::LinuxEventLoop::unregisterFdCallback(m_iWakeFd);
    ::close(m_iWakeFd);
}

void MessageLoopQuit::quit()
{
    juce::MessageManager::getInstance()->stopDispatchLoop();
    if (m_iWakeFd < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_iWakeFd, &one, sizeof one);
}
} // namespace Tumbra
