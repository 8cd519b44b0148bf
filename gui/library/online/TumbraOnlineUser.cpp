/*
 * Keeps the online account's credential between runs and checks it with the service, on the
 * calling thread or through the background client. The store splits the pair: the preferences hold
 * the user name, and that name is the key under which the secret store holds the hash. The account
 * keeps its own copy in memory under its listener lock. Where both locks are needed, the account's
 * is taken first and the preferences' inside it, an order to keep against deadlock.
 */
#include "gui/library/online/TumbraOnlineUser.h"

#include "app/core/Preferences.h"
#include "gui/library/online/TUEncryption.h"
#include "platform/secret/SecretStore.h"

namespace Tumbra
{
namespace
{
constexpr const char* kSection = "UserInfo";
constexpr const char* kParameter = "Settings";
constexpr const char* kUserName = "UserName";
constexpr const char* kOldPassword = "Password";
} // namespace

OnlineCredentialStore::OnlineCredentialStore(platform::secret::Store& secrets) : m_secrets(secrets) {}

OnlineCredentialStore::Credential OnlineCredentialStore::load()
{
    auto* preferences = Preferences::sm_pInstance;
    if (preferences == nullptr)
        return {};
    // Held to the end, so that reading the name and moving the old attribute are one step for
    // other users of this lock.
    const juce::ScopedLock lock(*preferences->ObtainCriticalSection());
    Credential credential;
    credential.username = preferences->GetStringAttribute(kSection, kParameter, kUserName, {});
    if (credential.username.isEmpty())
        return {};

    auto* settings = preferences->GetParam(kSection, kParameter, false);
    // An old attribute wins over the secret store. If the store is not persistent or refuses the
    // hash, the attribute stays and the next load() tries again.
    if (settings != nullptr && settings->hasAttribute(kOldPassword))
    {
        credential.passwordHash = settings->getStringAttribute(kOldPassword);
        // Once the keyring holds it, the hash leaves the settings files on
        // disk too, the older generation's included.
        if (m_secrets.persistent() && m_secrets.store(credential.username.toStdString(),
                                                      credential.passwordHash.toStdString()))
            preferences->ForgetAttribute(kSection, kParameter, kOldPassword);
        return credential;
    }
    // With no entry for the name the hash stays empty: the user name is still returned, and an
    // account built from it is not valid.
    if (const auto hash = m_secrets.lookup(credential.username.toStdString()))
        credential.passwordHash = juce::String::fromUTF8(hash->c_str());
    return credential;
}

void OnlineCredentialStore::store(const juce::String& username, const juce::String& passwordHash)
{
    auto* preferences = Preferences::sm_pInstance;
    if (preferences == nullptr)
        return;
    const juce::ScopedLock lock(*preferences->ObtainCriticalSection());
    auto section = std::make_unique<juce::XmlElement>(kSection);
    section->createNewChildElement(kParameter)->setAttribute(kUserName, username);
    preferences->ReplaceSection(section.release());
    m_secrets.store(username.toStdString(), passwordHash.toStdString());
}

void OnlineCredentialStore::remove()
{
    auto* preferences = Preferences::sm_pInstance;
    if (preferences == nullptr)
        return;
    const juce::ScopedLock lock(*preferences->ObtainCriticalSection());
    // Read before the section goes, because the name is the key of the secret to delete below.
    const auto username = preferences->GetStringAttribute(kSection, kParameter, kUserName, {});
    // A hash an older run kept in the settings leaves every file at once,
    // the older generation's included, not only at this file's next save.
    preferences->ForgetAttribute(kSection, kParameter, kOldPassword);
    if (auto* root = preferences->GetRoot(); root != nullptr)
        while (auto* section = root->getChildByName(kSection))
            root->removeChildElement(section, true);
    if (username.isNotEmpty())
        m_secrets.remove(username.toStdString());
}

TumbraOnlineUser::TumbraOnlineUser(const juce::String& username, const juce::String& passwordHash,
                                   CTUOnLine& validator, OnlineCredentialStore& credentials)
    : m_sUsername(username), m_sPassword(passwordHash), m_validator(validator), m_credentials(credentials)
{
}

TumbraOnlineUser::~TumbraOnlineUser() = default;

bool TumbraOnlineUser::isValid()
{
    const juce::ScopedLock lock(*ObtainCriticalSection());
    return m_sUsername.isNotEmpty() && m_sPassword.isNotEmpty();
}

int TumbraOnlineUser::update(const juce::String& username, const juce::String& password)
{
    if (username.isEmpty() || password.isEmpty() || !CTUEncryption::IsSendableUsername(username))
        return CTUTumbraNetAPIParser::Unauthorized;

    const auto hash = CTUEncryption::HashPassword(password);
    // The request runs before the lock is taken, so isValid() and the getters do not wait for the
    // network.
    const std::unique_ptr<juce::XmlElement> answer(CTUOnLineUserValidation::accountValidation(username, hash));
    const int status = CTUTumbraNetAPIParser(answer.get()).authStatus();

    const juce::ScopedLock lock(*ObtainCriticalSection());
    // The old entry goes even on success: after a change from user a to user b, store() writes b's
    // hash and would leave a's in the secret store.
    m_credentials.remove();
    if (status == CTUTumbraNetAPIParser::Accepted)
    {
        m_credentials.store(username, hash);
        m_sUsername = username;
        m_sPassword = hash;
    }
    else
    {
        m_sUsername.clear();
        m_sPassword.clear();
    }
    return status;
}

void TumbraOnlineUser::updateAsynchronously(const juce::String& username, const juce::String& password)
{
    m_validator.UserValidation(username, CTUEncryption::HashPassword(password));
}

void TumbraOnlineUser::updateAsynchronously()
{
    OnlineCredentialStore::Credential stored;
    {
        const juce::ScopedLock lock(*ObtainCriticalSection());
        stored = m_credentials.load();
    }
    m_validator.UserValidation(stored.username, stored.passwordHash);
}

void TumbraOnlineUser::exit()
{
    const juce::ScopedLock lock(*ObtainCriticalSection());
    m_credentials.remove();
}

juce::String TumbraOnlineUser::getUsername()
{
    const juce::ScopedLock lock(*ObtainCriticalSection());
    return m_sUsername;
}

juce::String TumbraOnlineUser::getPassword()
{
    const juce::ScopedLock lock(*ObtainCriticalSection());
    return m_sPassword;
}

// Takes the stored pair, not the one that was sent, since the status carries no names. A refusal
// clears the fields but, unlike update(), leaves the stored credential, so updateAsynchronously()
// can send it again later.
void TumbraOnlineUser::OnTUOnLineUserValidationFinished(CTUTumbraNetAPIParser::TumbraNetAPIStatusCodes status)
{
    const juce::ScopedLock lock(*ObtainCriticalSection());
    if (status == CTUTumbraNetAPIParser::Accepted)
    {
        const auto stored = m_credentials.load();
        m_sUsername = stored.username;
        m_sPassword = stored.passwordHash;
    }
    else
    {
        m_sUsername.clear();
        m_sPassword.clear();
    }
    // The lock is still held and is re-entrant on this thread, so a listener may call the getters;
    // one that waits for another thread that needs the account would deadlock.
    for (int i = 0; i < GetNumListeners(); ++i)
        GetListener(i)->UserStatusUpdated(this);
}
} // namespace Tumbra
