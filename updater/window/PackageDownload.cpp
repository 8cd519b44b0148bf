#include "updater/window/PackageDownload.h"

namespace PackageDownload
{
namespace
{
bool isWebAddress(const juce::String& url)
{
    const auto scheme = url.upToFirstOccurrenceOf(":", false, false).toLowerCase();
    return scheme == "http" || scheme == "https";
}

template <typename Callback, typename... Arguments>
void call(const Callback& callback, Arguments&&... arguments)
{
    if (callback)
        callback(std::forward<Arguments>(arguments)...);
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
    const auto lastPart = url.fromLastOccurrenceOf("/", false, false);
    const auto decoded = juce::URL::removeEscapeChars(lastPart).fromLastOccurrenceOf("/", false, false);
    if (decoded.isEmpty() || decoded == "." || decoded == "..")
        return {};
    return decoded;
}

juce::File uniqueFile(const juce::File& folder, const juce::String& fileName, int maxAttempts)
{
    auto file = folder.getChildFile(fileName);
    const auto stem = file.getFileNameWithoutExtension();
    const auto extension = file.getFileExtension();
    for (int k = 1; file.exists(); ++k)
    {
        if (k > maxAttempts)
            return {};
        file = folder.getChildFile(stem + "-" + juce::String(k) + extension);
    }
    return file;
}

Result download(const juce::String& url, juce::int64 size, const juce::File& folder, const Callbacks& callbacks)
{
    const auto name = packageFileName(url);
    if (name.isEmpty() || !isWebAddress(url))
        return Result::failed;

    int status = 0;
    auto input = juce::URL(url).createInputStream(juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                                                      .withNumRedirectsToFollow(5)
                                                      .withStatusCode(&status));
    // An error page is not the package: nothing of it is stored.
    if (input == nullptr || status >= 400)
        return Result::failed;

    const auto file = uniqueFile(folder, name);
    if (file == juce::File())
        return Result::failed;
    call(callbacks.status, file.getFileName());

    if (callbacks.shouldStop && callbacks.shouldStop())
        return Result::cancelled;

    auto output = std::make_unique<juce::FileOutputStream>(file, 32768);
    if (!output->openedOk())
        return Result::failed;
    call(callbacks.fileBegun, file);

    const auto removeFile = [&](Result result) {
        output.reset();
        input.reset();
        file.deleteFile();
        call(callbacks.fileEnded, file);
        return result;
    };

    const auto expected = input->getTotalLength();
    juce::int64 written = 0;
    char buffer[kChunkBytes];
    for (;;)
    {
        const int read = input->read(buffer, kChunkBytes);
        if (read <= 0)
            break;
        if (!output->write(buffer, static_cast<std::size_t>(read)))
            return removeFile(Result::failed);
        written += read;
        if (callbacks.shouldStop && callbacks.shouldStop())
            return removeFile(Result::cancelled);
        // Without a usable size the bar shows activity instead of a fraction.
        call(callbacks.progress, size > 0 ? static_cast<double>(written) / static_cast<double>(size) : -1.0);
    }

    output->flush();
    const bool whole = output->getStatus().wasOk() && (expected < 0 || written == expected);
    if (!whole)
        return removeFile(Result::failed);

    output.reset();
    call(callbacks.fileEnded, file);
    return Result::completed;
}
} // namespace PackageDownload
