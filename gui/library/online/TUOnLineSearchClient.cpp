/*
 * Forwards the library's calls to the CTUOnLine it owns and passes that client's search and upload
 * answers to a single listener. The lock guards the listener pointer and is held during each
 * callback, so SetListener on another thread waits for a running callback to end before it swaps
 * the pointer.
 */
#include "gui/library/online/TUOnLineSearchClient.h"

CTUOnLineSearchClient::CTUOnLineSearchClient() : m_pOnLine(std::make_unique<CTUOnLine>())
{
    m_pOnLine->AddListener(this);
}

CTUOnLineSearchClient::~CTUOnLineSearchClient()
{
    // The client stops its job first, so no answer arrives after this.
    m_pOnLine.reset();
}

void CTUOnLineSearchClient::SetListener(CTUOnLineClientListener* listener)
{
    const juce::ScopedLock lock(m_mLock);
    m_pListener = listener;
}

void CTUOnLineSearchClient::Search(const juce::String& words, const juce::Uuid& searchId, const juce::String& scope,
                                   int count, int target, int order)
{
    // The casts do not check the range. An unknown value passes through unchanged, and
    // searchParameters leaves its parameter out.
    m_pOnLine->Search(words, searchId, scope, count, static_cast<Tumbra::SearchTarget>(target),
                      static_cast<Tumbra::SearchOrder>(order));
}

void CTUOnLineSearchClient::Post(const std::vector<juce::XmlElement*>& items)
{
    m_pOnLine->Post(items);
}

void CTUOnLineSearchClient::UpDownloadCount(const juce::String& itemId)
{
    m_pOnLine->UpDownloadCount(itemId);
}

bool CTUOnLineSearchClient::IsSearching() const
{
    return m_pOnLine->IsSearching();
}

void CTUOnLineSearchClient::OnTUOnLineSearchReturned(const juce::Uuid& searchId, juce::XmlElement* library)
{
    const juce::ScopedLock lock(m_mLock);
    // The listener takes the library element over; without one it is deleted here, as nobody else
    // would free it.
    if (m_pListener != nullptr)
        m_pListener->OnTUOnLineSearchReturned(searchId, library);
    else
        delete library;
}

void CTUOnLineSearchClient::OnTUOnLinePostReturned(int status)
{
    const juce::ScopedLock lock(m_mLock);
    if (m_pListener != nullptr)
        m_pListener->OnTUOnLinePostReturned(status);
}
