#include "platform/Process.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace
{
// A stand-in "xdg-open" first in PATH writes the arguments it was given.
TEST(OpenInDefaultBrowser, PassesOnlyWellFormedWebAddressesToXdgOpen)
{
    tumbra::test::TempFolder folder;
    const auto log = folder.child("opened.txt");
    const auto helper = folder.child("xdg-open");
    tumbra::test::writeFile(helper, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" + log.getFullPathName() + "'\n");
    helper.setExecutePermission(true);
    tumbra::test::ScopedEnvironment path("PATH", folder.path().toStdString() + ":/usr/bin:/bin");

    for (const char* refused : {"", "javascript:alert(1)", "file:///etc/passwd", "-help", "http://",
                                "https://host/a b", "https://host/\n", "http://@/x", "mailto:x@example.org"})
        EXPECT_FALSE(platform::openInDefaultBrowser(refused)) << refused;

    ASSERT_TRUE(platform::openInDefaultBrowser("https://example.org/sign-up?lang=en&x=$(id)"));
    // Every start, also one too many, is a child of this process from its
    // fork on: once none runs, the log holds all they wrote.
    ASSERT_TRUE(tumbra::test::waitForChildProcessesToEnd());
    EXPECT_EQ(log.loadFileAsString(), "1|https://example.org/sign-up?lang=en&x=$(id)|");
}
} // namespace
