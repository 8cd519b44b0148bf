#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform::secret
{
// One secret per account name of one application, such as a password
// equivalent that must never be written to a file of ours.
class Store
{
public:
    virtual ~Store() = default;

    // Replaces the account's secret; false when the store refused it.
    virtual bool store(const std::string& account, const std::string& secret) = 0;
    // The account's secret, or nothing when there is none.
    virtual std::optional<std::string> lookup(const std::string& account) = 0;
    // Removes the account's secret; true also when there was none.
    virtual bool remove(const std::string& account) = 0;
    // True when the secrets outlive the process (a keyring of the desktop).
    virtual bool persistent() const = 0;
};

// Secrets kept in this process's memory only, for the length of the run.
std::unique_ptr<Store> makeMemoryStore();

// The desktop's Secret Service (a keyring daemon on the session bus), each
// entry carrying the attributes "application" and "username". Null when there
// is no session bus, no service, or its default keyring is missing or locked:
// asking then would put up an unlock prompt that nobody may answer.
std::unique_ptr<Store> openSecretService(const std::string& application);

// The process's store for the application: the Secret Service when it can be
// opened at the first call, otherwise a store in memory. Later calls return
// the same store, whatever application they name.
Store& sessionStore(const std::string& application);

// Makes the store the process's store from now on (tests keep their secrets
// away from the real keyring this way).
void replaceSessionStore(std::unique_ptr<Store> store);
} // namespace platform::secret
