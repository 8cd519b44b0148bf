#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// What the search manager hears from the online exchange, on the client's
// job thread.
class CTUOnLineClientListener
{
public:
    virtual ~CTUOnLineClientListener() = default;
    // The receiver owns the result element.
    virtual void OnTUOnLineSearchReturned(const juce::Uuid& searchId, juce::XmlElement* result) = 0;
    virtual void OnTUOnLinePostReturned(int status) = 0;
};

// The online exchange as the library sees it: the online client, which lies
// above the library, implements this and is handed to the search manager at
// start-up. Every operation queues its request and returns at once.
class CTUOnLineClient
{
public:
    virtual ~CTUOnLineClient() = default;
    // Answers go to this listener (one; null stops them).
    virtual void SetListener(CTUOnLineClientListener* listener) = 0;
    // scope is "all", "artist", "song", "guitarist", "album" or "genre";
    // target and order are the online search's target and order values.
    virtual void Search(const juce::String& words, const juce::Uuid& searchId, const juce::String& scope, int count,
                        int target, int order) = 0;
    virtual void Post(const std::vector<juce::XmlElement*>& items) = 0;
    virtual void UpDownloadCount(const juce::String& itemId) = 0;
    virtual bool IsSearching() const = 0;
};
