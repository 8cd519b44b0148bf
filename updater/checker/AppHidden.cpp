#include "updater/checker/AppHidden.h"

#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "foundation/Version.h"
#include "platform/Bundle.h"
#include "platform/Process.h"
#include "platform/Temporary.h"
#include "updater/feed/RssDataSource.h"
#include "updater/feed/UpdateFeed.h"

namespace
{
constexpr const char* kUpdaterWindowName = "Norb Software Update";
} // namespace

const juce::String CAppHidden::getApplicationName()
{
    return kUpdaterWindowName;
}

const juce::String CAppHidden::getApplicationVersion()
{
    return "1.0.0";
}

juce::File CAppHidden::updaterWindowExecutable()
{
    return platform::Bundle::main().folder().getChildFile("../../../..")
        .getChildFile(juce::String(kUpdaterWindowName) + ".app/Contents/MacOS")
        .getChildFile(kUpdaterWindowName);
}

void CAppHidden::openGUIApp(const juce::String& product)
{
    // The launch result is not looked at: the main application starts the
    // checker again next time.
    platform::launchDetached(updaterWindowExecutable(), { product, "verbose" });
}

void CAppHidden::initialise(const juce::String& commandLine)
{
    const auto words = CGRVStringAssistance::split(commandLine.trim(), " ");
    if (words.size() != 2)
    {
        quit();
        return;
    }

    const auto& product = words[0];
    if (words[1].equalsIgnoreCase("verbose"))
    {
        openGUIApp(product);
        quit();
        return;
    }

    // What this program writes is recorded, for the application's next
    // start to remove should it be killed in the middle of a write.
    platform::recordTemporariesIn(CGRVPath::GetTemporariesJournalFolder());
    CGRVResource::CreateInstance();
    auto* versions = CVersion::CreateInstance();
    versions->createFile("NORB", "Version");
    // Only looked at: a save from here (this program may stay open across an
    // install) would put back the versions it read at its start.
    versions->Load(true);
    auto* source = CRssDataSource::CreateInstance();

    if (const auto feed = UpdateFeed::fetch(product, {}))
    {
        source->setDataSource(feed.get());
        if (source->getNumItems() != 0)
            openGUIApp(product);
    }
    quit();
}

void CAppHidden::shutdown()
{
    CRssDataSource::DestroyInstance();
    CGRVResource::DestroyInstance();
    CVersion::DestroyInstance();
}

START_JUCE_APPLICATION(CAppHidden)
