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

// The package's file name: the URL's text after its last "/" (query left
// out), escapes removed ("+" becomes a blank, %XX the byte it stands for).
// Accepted only when it is a letter or digit followed by letters, digits,
// ".", "_", " " and "-", at most kMaxNameLength long, and does not end in
// the partial suffix; anything else (a "~" the framework would expand to a
// home folder, a "/", "..") is refused with an empty name.
juce::String packageFileName(const juce::String& url);

constexpr int kMaxNameLength = 200;
// What a package is called while it is being written.
constexpr const char* kPartialSuffix = ".part";
// How much longer than the feed's length a body may be before it is cut off
// and refused: a feed's length is the package's, give or take a little.
constexpr juce::int64 kLengthMargin = 64 * 1024;

// The file for the name in the folder; while that name, or that name with
// the partial suffix, is taken, the name becomes
// "<name without extension>-<k><extension>" for k = 1, 2, 3 …
// An invalid file when none is free in maxAttempts.
juce::File uniqueFile(const juce::File& folder, const juce::String& fileName, int maxAttempts = 100000);

enum class Result
{
    completed, // the file holds the whole answer
    cancelled, // stopped on request; no file is left
    failed     // no connection, an error answer, a refused name or address, a body whose
               // length is wrong or cannot be checked; no file is left
};

struct Callbacks
{
    std::function<bool()> shouldStop;                  // asked before the request, while it runs and after every chunk
    std::function<void(const juce::String&)> status;   // the name of the file being written
    std::function<void(double)> progress;              // bytes written / the feed's size
    std::function<void(const juce::File&)> fileBegun;  // the partial file now exists
    std::function<void(const juce::File&)> fileEnded;  // it was renamed to the package or removed
};

// A server that does not answer, or stops sending, must not hold the
// download (and its window's cancel) for ever: no connection within
// kConnectTimeoutMs, or less than a byte a second for kStallTimeoutMs, fails
// it. A slow line may take long, but not more than kTotalTimeoutMs; without
// a feed's size no body longer than kMaxPackageBytes is taken.
constexpr long kConnectTimeoutMs = 15000;
constexpr long kStallTimeoutMs = 30000;
constexpr long kTotalTimeoutMs = 6L * 60L * 60L * 1000L;
constexpr juce::int64 kMaxPackageBytes = juce::int64 { 4 } * 1024 * 1024 * 1024;

// Fetches the http or https URL (redirects followed hop by hop, each one
// http or https; only https with httpsOnly) into "<name>.part" in the folder,
// renamed to the free name above once complete. size is the feed's length:
// a body longer than it by more than kLengthMargin is cut off and refused,
// and one without a Content-Length must match it exactly (without either, a
// cut connection could not be told from the end, so the package is refused).
// The stop request is asked at least about once a second, also while the
// server has not yet answered.
Result download(const juce::String& url, juce::int64 size, const juce::File& folder, const Callbacks& callbacks,
                bool httpsOnly = false, long stallTimeoutMs = kStallTimeoutMs);
} // namespace PackageDownload
