#pragma once

#include <juce_core/juce_core.h>

// A reference-counted, process-wide singleton. Every manager is created once
// through CreateInstance at start-up and released once through DestroyInstance
// at shut-down; in between, code reads sm_pInstance directly without counting
// a reference.
//
//   class CVersion : public CGRVSingleton<CVersion> { ... };
//
// Each instantiation has its own recursive lock, which the class may also use
// as its own lock (ObtainCriticalSection returns it unless a class says
// otherwise).
template <class T>
class CGRVSingleton
{
public:
    static T* CreateInstance()
    {
        const juce::ScopedLock lock(sm_mCritical);
        if (sm_iRefCount == 0 && sm_pInstance == nullptr)
            sm_pInstance = new T(); // an exception leaves count and pointer as they were
        ++sm_iRefCount;
        return sm_pInstance;
    }

    static void DestroyInstance()
    {
        const juce::ScopedLock lock(sm_mCritical);
        if (sm_iRefCount <= 0)
            return;
        --sm_iRefCount;
        if (sm_iRefCount == 0 && sm_pInstance != nullptr)
        {
            delete sm_pInstance;
            sm_pInstance = nullptr;
        }
    }

    virtual ~CGRVSingleton() = default;

    // The lock a class notifies its listeners under; by default the type's
    // static lock.
    virtual juce::CriticalSection* ObtainCriticalSection() { return &sm_mCritical; }

    // Identifies the instance; all zeros for the one instance of the
    // application.
    const juce::Uuid& GetInstanceID() const noexcept { return m_id; }

    inline static juce::CriticalSection sm_mCritical;
    inline static int sm_iRefCount = 0;
    inline static T* sm_pInstance = nullptr;

protected:
    CGRVSingleton() = default;

private:
    juce::Uuid m_id { juce::Uuid::null() };

    CGRVSingleton(const CGRVSingleton&) = delete;
    CGRVSingleton& operator=(const CGRVSingleton&) = delete;
};
