#pragma once

#include "gui/library/online/TUOnLine.h"
#include "gui/library/online/TumbraOnlineUser.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace Tumbra
{
// The online access object: the account and the client that validates it in
// the background. Created on first use (which loads the stored credential),
// deleted by the application at shut-down.
class TumbraOnlineAPI
{
public:
    // The application's name in the secret store's entries.
    static constexpr const char* kSecretStoreApplication = "Tumbra";

    TumbraOnlineAPI();
    ~TumbraOnlineAPI();

    CTUOnLine* getOperator() const noexcept { return m_pOperator.get(); }
    TumbraOnlineUser* getUser() const noexcept { return m_pUser.get(); }

    JUCE_DECLARE_SINGLETON(TumbraOnlineAPI, false)

private:
    std::unique_ptr<OnlineCredentialStore> m_pCredentials;
    std::unique_ptr<CTUOnLine> m_pOperator;
    std::unique_ptr<TumbraOnlineUser> m_pUser;

    JUCE_DECLARE_NON_COPYABLE(TumbraOnlineAPI)
};
} // namespace Tumbra
