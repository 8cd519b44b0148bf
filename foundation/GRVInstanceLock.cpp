/*
 * Keeps one descriptor open from constructor to destructor, because closing it is what gives up
 * the lock.
 */
#include "foundation/GRVInstanceLock.h"

#include "foundation/GRVPath.h"

#include <fcntl.h>
#include <unistd.h>

CGRVInstanceLock::CGRVInstanceLock(const juce::String& company, const juce::String& product)
{
    const juce::File folder(CGRVPath::GetApplicationDataPath(true, true, company, product));
    const auto path = folder.getChildFile(".instance").getFullPathName();
    m_iHandle = ::open(path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_iHandle < 0)
        return;
    struct flock whole {};
    // Start and length stay zero, which covers the whole file; F_SETLK fails at once instead of
    // waiting.
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    m_bHeld = ::fcntl(m_iHandle, F_SETLK, &whole) == 0;
}

CGRVInstanceLock::~CGRVInstanceLock()
{
    if (m_iHandle >= 0)
        ::close(m_iHandle);
}
