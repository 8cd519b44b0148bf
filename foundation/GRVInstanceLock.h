#pragma once

#include <juce_core/juce_core.h>

// One instance of a program per user: a lock on a file in the user's
// application-data folder, held until the object goes (the system drops it
// with the process, also after a crash). The framework's own single-instance
// lock lives in the system's shared temporary folder, where every user, and
// every test home, would meet.
class CGRVInstanceLock
{
public:
    // Locks "<data folder>/<company>/<product>/.instance" (made when missing).
    CGRVInstanceLock(const juce::String& company, const juce::String& product);
    ~CGRVInstanceLock();
    CGRVInstanceLock(const CGRVInstanceLock&) = delete;
    CGRVInstanceLock& operator=(const CGRVInstanceLock&) = delete;

    // False when another instance holds the lock. A folder that cannot be
    // written does not keep the program from running.
    bool isHeld() const noexcept { return m_bHeld || m_iHandle < 0; }

private:
    int m_iHandle = -1;
    bool m_bHeld = false;
};
