/*
 * Loads the stored credential, builds the account from it and subscribes the account to the
 * validation client.
 */
#include "gui/library/online/TumbraOnlineAPI.h"

#include "platform/secret/SecretStore.h"

namespace Tumbra
{
JUCE_IMPLEMENT_SINGLETON(TumbraOnlineAPI)

TumbraOnlineAPI::TumbraOnlineAPI()
    : m_pCredentials(std::make_unique<OnlineCredentialStore>(platform::secret::sessionStore(kSecretStoreApplication))),
      m_pOperator(std::make_unique<CTUOnLine>(0))
{
    const auto stored = m_pCredentials->load();
    m_pUser = std::make_unique<TumbraOnlineUser>(stored.username, stored.passwordHash, *m_pOperator, *m_pCredentials);
    m_pOperator->AddListener(m_pUser.get());
}

TumbraOnlineAPI::~TumbraOnlineAPI()
{
    // Unsubscribed first; the client then goes before the account, since its pool thread calls the
    // account.
    m_pOperator->RemoveListener(m_pUser.get());
    m_pOperator.reset();
    m_pUser.reset();
    clearSingletonInstance();
}
} // namespace Tumbra
