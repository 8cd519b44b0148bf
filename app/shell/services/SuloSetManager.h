#pragma once

#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVSingleton.h"

class SuloSetManagerListener
{
public:
    virtual ~SuloSetManagerListener() = default;
};

// The set manager: a singleton that lives from start-up to shut-down and
// keeps a listener list nobody joins yet.
class SuloSetManager : public CGRVSingleton<SuloSetManager>, public CGRVListenerOwner<SuloSetManagerListener>
{
public:
    juce::CriticalSection* ObtainCriticalSection() override { return &sm_mCritical; }

private:
    friend class CGRVSingleton<SuloSetManager>;
    SuloSetManager() = default;
};
