#include "updater/window/PackageDownload.h"

#include "updater/feed/UpdateFeed.h"

#include "foundation/GRVPath.h"
#include "platform/http/HttpRequest.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace PackageDownload
{
namespace
{
template <typename Callback, typename... Arguments>
void call(const Callback& callback, Arguments&&... arguments)
{
    if (callback)
        callback(std::forward<Arguments>(arguments)...);
}

bool isNameCharacter(juce::juce_wchar c, bool first)
{
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    return letterOrDigit || (!first && (c == '.' || c == '_' || c == ' ' || c == '-'));
}

// The folder's path with every link resolved; empty when it has none.
juce::String realPath(const juce::File& file)
{
    char resolved[PATH_MAX];
    return ::realpath(file.getFullPathName().toRawUTF8(), resolved) != nullptr ? juce::String::fromUTF8(resolved)
                                                                                : juce::String();
}

juce::File partialOf(const juce::File& file)
{
    return file.getSiblingFile(file.getFileName() + kPartialSuffix);
}

bool writeAll(int descriptor, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const auto written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Renames the finished partial file to the planned name, or when a file
// appeared under it meanwhile, to the next free one; never over a file.
juce::File moveIntoPlace(const juce::File& partial, juce::File target, const juce::File& folder,
                         const juce::String& name)
{
    for (int attempt = 0; attempt < 100; ++attempt, target = uniqueFile(folder, name))
    {
        if (target == juce::File())
            return {};
        const auto from = partial.getFullPathName();
        const auto to = target.getFullPathName();
        if (::renameat2(AT_FDCWD, from.toRawUTF8(), AT_FDCWD, to.toRawUTF8(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        // A file system without the no-replace rename: uniqueFile has just
        // seen the name free.
        if (errno == EINVAL && std::rename(from.toRawUTF8(), to.toRawUTF8()) == 0)
            return target;
        return {};
    }
    return {};
}
} // namespace

juce::File makeDownloadFolder(const juce::File& parent, const juce::String& name, int maxAttempts)
{
    auto candidate = parent.getChildFile(name);
    for (int attempt = 0, n = 1; attempt < maxAttempts; ++attempt, n += 2)
    {
        if (candidate.isDirectory() || candidate.createDirectory().wasOk())
            return candidate;
        candidate = parent.getChildFile(name + "-" + juce::String(n));
    }
    return {};
}

juce::String packageFileName(const juce::String& url)
{
    const auto path = url.upToFirstOccurrenceOf("?", false, false).upToFirstOccurrenceOf("#", false, false);
    const auto lastPart = path.fromLastOccurrenceOf("/", false, false);

    // Escapes are undone here, character by character: every character a
    // name may hold is ASCII, so anything else (a NUL, a byte of a longer
    // UTF-8 sequence) refuses the name before it becomes text.
    juce::String decoded;
    for (int i = 0; i < lastPart.length(); ++i)
    {
        auto c = lastPart[i];
        if (c == '+')
            c = ' ';
        else if (c == '%')
        {
            const int high = i + 2 < lastPart.length() ? juce::CharacterFunctions::getHexDigitValue(lastPart[i + 1]) : -1;
            const int low = high >= 0 ? juce::CharacterFunctions::getHexDigitValue(lastPart[i + 2]) : -1;
            if (low < 0)
                return {};
            c = static_cast<juce::juce_wchar>(high * 16 + low);
            i += 2;
        }
        if (!isNameCharacter(c, decoded.isEmpty()) || decoded.length() >= kMaxNameLength)
            return {};
        decoded += juce::String::charToString(c);
    }
    if (decoded.isEmpty() || decoded.endsWithIgnoreCase(kPartialSuffix))
        return {};
    // Beyond its own narrower characters, a package name obeys the rule of
    // every name the programs make inside a folder.
    if (CGRVPath::FileNameInFolder(decoded, {}) != decoded)
        return {};
    return decoded;
}

juce::File uniqueFile(const juce::File& folder, const juce::String& fileName, int maxAttempts)
{
    auto file = folder.getChildFile(fileName);
    const auto stem = file.getFileNameWithoutExtension();
    const auto extension = file.getFileExtension();
    for (int k = 1; file.exists() || file.isSymbolicLink() || partialOf(file).exists(); ++k)
    {
        if (k > maxAttempts)
            return {};
        file = folder.getChildFile(stem + "-" + juce::String(k) + extension);
    }
    return file;
}

Result download(const juce::String& url, juce::int64 size, const juce::File& folder, const Callbacks& callbacks,
                bool httpsOnly, long stallTimeoutMs)
{
    const auto name = packageFileName(url);
    if (name.isEmpty())
        return Result::failed;
    if (callbacks.shouldStop && callbacks.shouldStop())
        return Result::cancelled;

    const juce::int64 longest = size > 0 ? size + kLengthMargin : -1;
    juce::File target;
    juce::File partial;
    int descriptor = -1;
    juce::int64 written = 0;
    juce::int64 declared = -1;
    bool begun = false;
    bool refused = false;
    bool stopped = false;
    const auto stopAsked = [&] {
        stopped = stopped || (callbacks.shouldStop && callbacks.shouldStop());
        return stopped;
    };

    // The file is made only when an answer's body begins: an error page, a
    // refused redirect or an answer that never comes leaves nothing.
    const auto begin = [&](long long length) {
        declared = length;
        if ((length < 0 && size <= 0) || (longest >= 0 && length > longest))
            return false;
        target = uniqueFile(folder, name);
        if (target == juce::File() || target.getParentDirectory() != folder)
            return false;
        call(callbacks.status, target.getFileName());
        if (stopAsked())
            return false;
        // Made new, never through a link, and only where the folder really is.
        const auto made = partialOf(target);
        descriptor = ::open(made.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0644);
        if (descriptor < 0)
            return false; // what is under that name is not ours to remove
        partial = made;
        call(callbacks.fileBegun, partial);
        return realPath(partial.getParentDirectory()) == realPath(folder) && realPath(folder).isNotEmpty();
    };

    platform::http::Request request;
    request.url = url.toStdString();
    request.maxRedirects = UpdateFeed::kMaxRedirects;
    request.httpsOnly = httpsOnly;
    request.limits.connectTimeoutMs = kConnectTimeoutMs;
    request.limits.totalTimeoutMs = kTotalTimeoutMs;
    request.limits.stallTimeoutMs = stallTimeoutMs;
    request.limits.maxBodyBytes = static_cast<std::size_t>(longest >= 0 ? longest : kMaxPackageBytes);
    request.shouldAbort = stopAsked;
    request.bodySink = [&](const char* data, std::size_t bytes, long long length) {
        if (!begun)
        {
            begun = true;
            if (!begin(length))
            {
                refused = !stopped;
                return false;
            }
        }
        if (!writeAll(descriptor, data, bytes))
        {
            refused = true;
            return false;
        }
        written += static_cast<juce::int64>(bytes);
        // Without a usable size the bar shows activity instead of a fraction.
        call(callbacks.progress, size > 0 ? static_cast<double>(written) / static_cast<double>(size) : -1.0);
        return !stopAsked();
    };
    const auto response = platform::http::perform(request);

    const auto removeFile = [&](Result result) {
        if (descriptor >= 0)
            ::close(descriptor);
        if (partial != juce::File())
        {
            partial.deleteFile();
            call(callbacks.fileEnded, partial);
        }
        return result;
    };
    if (stopped && !refused)
        return removeFile(Result::cancelled);
    if (!response.ok() || refused || response.status < 200 || response.status >= 300 || descriptor < 0)
        return removeFile(Result::failed);

    const bool whole = declared >= 0 ? written == declared : written == size;
    const int closing = descriptor;
    descriptor = -1;
    if (!whole || ::fsync(closing) != 0 || ::close(closing) != 0)
        return removeFile(Result::failed);
    if (moveIntoPlace(partial, target, folder, name) == juce::File())
        return removeFile(Result::failed);
    call(callbacks.fileEnded, partial);
    return Result::completed;
}
} // namespace PackageDownload
