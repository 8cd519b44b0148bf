#pragma once

#include "foundation/GRVListenerOwner.h"
#include "gui/library/online/TUOnLine.h"

#include <juce_core/juce_core.h>

namespace platform::secret
{
class Store;
}

namespace Tumbra
{
class User;

class UserListener
{
public:
    virtual ~UserListener() = default;
    // After every background validation, on the validating client's pool
    // thread; a listener that touches views posts to the message thread.
    virtual void UserStatusUpdated(User* user) { juce::ignoreUnused(user); }
};

// The online account as the rest of the program sees it. Logged in
// (isValid) means a user name and a password hash are held.
class User : public CGRVListenerOwner<UserListener>
{
public:
    ~User() override = default;
    virtual bool isValid() = 0;
    // The synchronous login; returns the service's status (202 accepted).
    virtual int update(const juce::String& username, const juce::String& password) = 0;
    virtual void updateAsynchronously(const juce::String& username, const juce::String& password) = 0;
    virtual void updateAsynchronously() = 0;
    // Logs out: the stored credential goes.
    virtual void exit() = 0;
    virtual juce::String getUsername() = 0;
    // The password hash, never the typed password.
    virtual juce::String getPassword() = 0;
};

// Where the credential is kept between runs: the user name in the
// preferences ("UserInfo"/"Settings"/"UserName"), the password hash in the
// secret store, one entry for that user name. Changes go into the
// preferences tree in memory under its lock; the file is written when the
// preferences are saved.
class OnlineCredentialStore
{
public:
    explicit OnlineCredentialStore(platform::secret::Store& secrets);

    struct Credential
    {
        juce::String username;
        juce::String passwordHash;
    };

    // The stored pair (empty texts when there is none). A hash that earlier
    // versions kept in the attribute "Password" moves into the secret store
    // and the attribute goes, but only into a store that outlives the run:
    // until there is one, the attribute stays where it was.
    Credential load();
    // Replaces the whole "UserInfo" section by one holding only the user
    // name, and stores the hash for it.
    void store(const juce::String& username, const juce::String& passwordHash);
    // Deletes the "UserInfo" section and the stored hash.
    void remove();

private:
    platform::secret::Store& m_secrets;
};

// The one online account of the program, validated through a client of its
// own and kept in the credential store.
class TumbraOnlineUser : public User, public CTUOnLineListener
{
public:
    // The validator's pool thread delivers the background validations; the
    // owner registers the account as its listener.
    TumbraOnlineUser(const juce::String& username, const juce::String& passwordHash, CTUOnLine& validator,
                     OnlineCredentialStore& credentials);
    ~TumbraOnlineUser() override;

    juce::CriticalSection* ObtainCriticalSection() override { return &GetListenerLock(); }

    bool isValid() override;
    // Empty fields give 401 at once, and so does a user name that cannot be
    // sent (a quotation mark or a control character): nothing is sent or
    // changed then. Otherwise the pair is validated on the calling thread;
    // the stored credential is replaced by it on 202 and removed on any
    // other answer, and the fields follow. No listener is told.
    int update(const juce::String& username, const juce::String& password) override;
    // Queues the validation of the pair; on 202 the account takes the
    // stored credential, so only a pair that is already stored becomes the
    // account's.
    void updateAsynchronously(const juce::String& username, const juce::String& password) override;
    // Queues the validation of the stored credential.
    void updateAsynchronously() override;
    void exit() override;
    juce::String getUsername() override;
    juce::String getPassword() override;

    void OnTUOnLineUserValidationFinished(CTUTumbraNetAPIParser::TumbraNetAPIStatusCodes status) override;

private:
    juce::String m_sUsername;
    juce::String m_sPassword;
    CTUOnLine& m_validator;
    OnlineCredentialStore& m_credentials;
};
} // namespace Tumbra
