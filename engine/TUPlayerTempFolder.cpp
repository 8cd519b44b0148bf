/*
 * Rescues takes left behind in the player's temporary folder and then empties that folder.
 * Recovery has to come before the reset, which deletes whatever its keep list does not name; the
 * files recovery reports as not recovered are meant to be that list. Captures go through the
 * converter, while finished audio files are moved under a free name.
 */
#include "engine/TUPlayerTempFolder.h"

#include "foundation/GRVPath.h"

#include "media/RecordingConverter.h"
#include "platform/FileSystem.h"
#include "platform/PlatformPaths.h"

namespace Tumbra
{
juce::File PlayerTempFolder()
{
    return juce::File(platform::userCacheFolder()).getChildFile("NORB").getChildFile("Tumbra").getChildFile("Temp");
}

namespace
{
// Where a take that never reached the recordings folder goes: its name after
// the recovered-take prefix, cut so that the prefix, a counter and the
// extension fit in one name however long the song's name made it.
juce::File recoveredTarget(const juce::File& recordings, const juce::File& left)
{
    const juce::String prefix = juce::String(kRecoveredTakeName) + " - ";
    const auto extension = left.getFileExtension();
    // The byte budget for the song's name is what the prefix, the extension and the counter leave
    // of kMaxFileNameBytes. It counts UTF-8 bytes, not characters, so accented names are cut
    // sooner.
    const auto name = CGRVPath::CutToUTF8Bytes(left.getFileNameWithoutExtension(),
                                               CGRVPath::kMaxFileNameBytes - CGRVPath::UTF8Bytes(prefix + extension)
                                                   - CGRVPath::kNumberingBytes);
    auto target = recordings.getChildFile(prefix + name + extension);
    // exists() follows links and is false for one whose target is gone, so links are tested
    // separately. Taken names go on to "-1", "-2" and so on.
    for (int n = 1; target.exists() || target.isSymbolicLink(); ++n)
        target = recordings.getChildFile(prefix + name + "-" + juce::String(n) + extension);
    return target;
}
} // namespace

juce::Array<juce::File> RecoverPlayerTempFolder(const juce::File& recordings, juce::Array<juce::File>* notRecovered,
                                                juce::StringArray* reasons)
{
    juce::Array<juce::File> recovered;
    const auto folder = PlayerTempFolder();
    if (!folder.isDirectory())
        return recovered;
    const auto keep = [&](const juce::File& left, const juce::String& reason) {
        if (notRecovered != nullptr)
            notRecovered->add(left);
        if (reasons != nullptr)
            reasons->add(reason);
    };
    // The recordings folder is made only when there is a take for it.
    juce::Result folderMade = juce::Result::fail({});
    bool tried = false;
    for (const auto& left : folder.findChildFiles(juce::File::findFiles, false))
    {
        const auto extension = left.getFileExtension().toLowerCase();
        const bool take = extension == ".pcm" || extension == ".wav" || extension == ".aif" || extension == ".m4a"
                          || extension == ".mp3";
        // Other file types and empty files are passed over without being reported, so a reset that
        // keeps only the reported files deletes them.
        if (!take || left.getSize() <= 0)
            continue;
        if (!tried)
        {
            folderMade = recordings.createDirectory();
            tried = true;
        }
        if (folderMade.failed())
        {
            keep(left, folderMade.getErrorMessage());
            continue;
        }
        juce::String failure;
        if (extension == ".pcm")
        {
            // Converted as it is: the capture has no header to be wrong.
            const auto outcome =
                TUConvertCapture(left, 0, 0, nullptr, kRecoveredTakeName, recordings, false);
            if (outcome.result != juce::File())
                recovered.add(outcome.result);
            failure = outcome.failure;
        }
        else
        {
            const auto target = recoveredTarget(recordings, left);
            if (platform::moveFileWhole(left, target, &failure))
                recovered.add(target);
        }
        // The file still being in place, not the outcome of the call, decides whether the take is
        // reported.
        if (left.existsAsFile())
            keep(left, failure.isNotEmpty() ? failure : juce::String("the take could not be moved"));
    }
    return recovered;
}

bool ResetPlayerTempFolder(const juce::Array<juce::File>& keep)
{
    const auto folder = PlayerTempFolder();
    if (keep.isEmpty())
    {
        // The argument false keeps the deletion from following symbolic links out of the folder.
        if (folder.isDirectory() && !folder.deleteRecursively(false))
            return false;
        return folder.createDirectory().wasOk();
    }
    bool emptied = true;
    // The deletion stands before "&& emptied", so one failure does not stop the remaining entries
    // from being deleted; it only turns the result false.
    for (const auto& entry : folder.findChildFiles(juce::File::findFilesAndDirectories, false))
        if (!keep.contains(entry))
            emptied = (entry.isDirectory() ? entry.deleteRecursively(false) : entry.deleteFile()) && emptied;
    return emptied;
}
} // namespace Tumbra
