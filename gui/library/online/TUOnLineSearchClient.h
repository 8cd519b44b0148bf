#pragma once

#include "gui/library/online/TUOnLine.h"
#include "library/TUOnLineClient.h"

#include <memory>

// The online client as the library's search manager reaches it: owns one
// client and passes its search and upload answers on.
class CTUOnLineSearchClient : public CTUOnLineClient, private CTUOnLineListener
{
public:
    CTUOnLineSearchClient();
    ~CTUOnLineSearchClient() override;

    void SetListener(CTUOnLineClientListener* listener) override;
    void Search(const juce::String& words, const juce::Uuid& searchId, const juce::String& scope, int count,
                int target, int order) override;
    void Post(const std::vector<juce::XmlElement*>& items) override;
    void UpDownloadCount(const juce::String& itemId) override;
    bool IsSearching() const override;

private:
    void OnTUOnLineSearchReturned(const juce::Uuid& searchId, juce::XmlElement* library) override;
    void OnTUOnLinePostReturned(int status) override;

    juce::CriticalSection m_mLock;
    CTUOnLineClientListener* m_pListener = nullptr;
    std::unique_ptr<CTUOnLine> m_pOnLine;
};
