/*
 * Keeps secrets by account, either in a mutex-guarded map or in the desktop's Secret Service
 * through libsecret. openSecretService() hands out a store only after finding a session bus, a
 * service that answers and an unlocked default collection. sessionStore() chooses between the two
 * kinds and keeps the result in a slot that replaceSessionStore() can overwrite, both under one
 * lock.
 */
#include "platform/secret/SecretStore.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace platform::secret
{
namespace
{
// Each access to the map holds the lock, and lookup() returns a copy, so no reference into the map
// leaves the class.
class MemoryStore final : public Store
{
public:
    bool store(const std::string& account, const std::string& secret) override
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_secrets[account] = secret;
        return true;
    }
    std::optional<std::string> lookup(const std::string& account) override
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_secrets.find(account);
        if (found == m_secrets.end())
            return std::nullopt;
        return found->second;
    }
    bool remove(const std::string& account) override
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // Erasing an account that is not there does nothing, hence the plain true.
        m_secrets.erase(account);
        return true;
    }
    bool persistent() const override { return false; }

private:
    std::mutex m_lock;
    std::map<std::string, std::string> m_secrets;
};

// The attribute names must match those passed in store(), lookup() and remove() below. The entry
// with a null name ends the list.
const SecretSchema* schema()
{
    // Matched by its attributes alone, so entries stay reachable with
    // secret-tool and from other programs of the family.
    static const SecretSchema accountSchema = {
        "org.norb.Tumbra.OnlineAccount",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &accountSchema;
}

// Owns the GError that a GLib-style call fills in on failure. The pointer must be null when handed
// to a call, so each call gets a holder of its own.
struct ErrorHolder
{
    GError* error = nullptr;
    ~ErrorHolder()
    {
        if (error != nullptr)
            g_error_free(error);
    }
    bool failed() const noexcept { return error != nullptr; }
};

// Holds just the application name. Each operation is a blocking call to the service, so its
// success can change from one call to the next.
class SecretServiceStore final : public Store
{
public:
    explicit SecretServiceStore(std::string application) : m_application(std::move(application)) {}

    bool store(const std::string& account, const std::string& secret) override
    {
        ErrorHolder status;
        const std::string label = m_application + " online account " + account;
        // The attributes are name and value pairs in a variable argument list, and the closing
        // nullptr marks their end. The label is for display; entries are found by the attributes.
        const gboolean stored = secret_password_store_sync(
            schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &status.error,
            "application", m_application.c_str(), "username", account.c_str(), nullptr);
        return stored && !status.failed();
    }

    std::optional<std::string> lookup(const std::string& account) override
    {
        ErrorHolder status;
        gchar* secret = secret_password_lookup_sync(schema(), nullptr, &status.error, "application",
                                                    m_application.c_str(), "username", account.c_str(), nullptr);
        // No entry gives null without an error, and a failed call sets the error. The caller gets
        // nothing in both cases and cannot tell them apart.
        if (secret == nullptr || status.failed())
        {
            if (secret != nullptr)
                secret_password_free(secret);
            return std::nullopt;
        }
        std::string result(secret);
        // libsecret's strings must be released with its own function, which also wipes the memory.
        secret_password_free(secret);
        return result;
    }

    bool remove(const std::string& account) override
    {
        ErrorHolder status;
        // The call's result is false when nothing matched, so it is ignored and the error alone
        // decides. This is what makes removing an absent account succeed.
        secret_password_clear_sync(schema(), nullptr, &status.error, "application", m_application.c_str(),
                                   "username", account.c_str(), nullptr);
        return !status.failed();
    }

    bool persistent() const override { return true; }

private:
    std::string m_application;
};

// Accepts either a bus address in the environment or a socket named bus in the runtime directory,
// such as /run/user/1000/bus.
bool sessionBusExists()
{
    // Without an address the bus library would try to start a bus of its own
    // through the X server; a desktop session always names one.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0')
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // With an error code, exists() reports false for a path it cannot examine instead of throwing.
    std::error_code ignored;
    return runtime != nullptr && *runtime != '\0'
           && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

std::mutex& sessionLock()
{
    static std::mutex lock;
    return lock;
}

// To be touched only while sessionLock() is held. An empty slot means that no store has been
// chosen yet.
std::unique_ptr<Store>& sessionSlot()
{
    static std::unique_ptr<Store> store;
    return store;
}
} // namespace

std::unique_ptr<Store> makeMemoryStore()
{
    return std::make_unique<MemoryStore>();
}

std::unique_ptr<Store> openSecretService(const std::string& application)
{
    if (!sessionBusExists())
        return nullptr;

    ErrorHolder status;
    // Loading the collections here lets the default one be looked up and its lock state read
    // below.
    SecretService* service = secret_service_get_sync(
        static_cast<SecretServiceFlags>(SECRET_SERVICE_OPEN_SESSION | SECRET_SERVICE_LOAD_COLLECTIONS), nullptr,
        &status.error);
    if (service == nullptr || status.failed())
    {
        if (service != nullptr)
            g_object_unref(service);
        return nullptr;
    }

    ErrorHolder aliasStatus;
    SecretCollection* collection = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, nullptr,
                                                                    &aliasStatus.error);
    // Worked out before the references are dropped, as the lock state must be read from a live
    // collection. A missing alias can give null without an error, so both are tested.
    const bool usable = collection != nullptr && !aliasStatus.failed() && !secret_collection_get_locked(collection);
    if (collection != nullptr)
        g_object_unref(collection);
    g_object_unref(service);
    if (!usable)
        return nullptr;
    // The store takes over neither object: libsecret's password functions find the service by
    // themselves.
    return std::make_unique<SecretServiceStore>(application);
}

// The lock is held while the service is opened, so threads making the first call together wait and
// get the same store. The returned reference is used outside this lock.
Store& sessionStore(const std::string& application)
{
    const std::lock_guard<std::mutex> guard(sessionLock());
    auto& slot = sessionSlot();
    if (slot == nullptr)
    {
        slot = openSecretService(application);
        if (slot == nullptr)
            slot = makeMemoryStore();
    }
    return *slot;
}

// The previous store is destroyed here, so references obtained earlier from sessionStore() must no
// longer be in use. Passing null empties the slot, and the next sessionStore() call chooses
// afresh.
void replaceSessionStore(std::unique_ptr<Store> store)
{
    const std::lock_guard<std::mutex> guard(sessionLock());
    sessionSlot() = std::move(store);
}
} // namespace platform::secret
