#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Fetching one package of the update feed into the download folder, apart
// from any window so that it runs on whatever thread is given it.
namespace PackageDownload
{
// The folder "<parent>/<name>", or when that name is taken by something that
// is not a folder, "<name>-1", "<name>-3", "<name>-5" … (an existing folder
// is used again). An invalid file when none could be made in maxAttempts.
juce::File makeDownloadFolder(const juce::File& parent, const juce::String& name, int maxAttempts = 1000);

// The package's file name: the URL's text after its last "/", escapes
// removed ("+" becomes a blank, %XX the byte it stands for), then reduced to
// its last path component so that no name leads out of the folder. Empty
// (refused) when that leaves nothing, "." or "..".
juce::String packageFileName(const juce::String& url);

// The file for the name in the folder; while that names something, the name
// becomes "<name without extension>-<k><extension>" for k = 1, 2, 3 …
// An invalid file when none is free in maxAttempts.
juce::File uniqueFile(const juce::File& folder, const juce::String& fileName, int maxAttempts = 100000);

enum class Result
{
    completed, // the file holds the whole answer
    cancelled, // stopped on request; no file is left
    failed     // no connection, an error answer, a refused name or a cut-short answer; no file is left
};

struct Callbacks
{
    std::function<bool()> shouldStop;                  // asked before the file is made and after every chunk
    std::function<void(const juce::String&)> status;   // the name of the file being written
    std::function<void(double)> progress;              // bytes written / the feed's size
    std::function<void(const juce::File&)> fileBegun;  // the file now exists and is incomplete
    std::function<void(const juce::File&)> fileEnded;  // it is complete or has been removed
};

// Bytes copied per read; the stop request is seen after every chunk.
constexpr int kChunkBytes = 1000;

// Fetches the http or https URL (at most 5 redirects) into a new file in the
// folder, named as above. size is the feed's claimed length, used only for
// the progress.
Result download(const juce::String& url, juce::int64 size, const juce::File& folder, const Callbacks& callbacks);
} // namespace PackageDownload
