// Runs a fuzz target's entry point once over every file named or found in
// the folders named: the regression run of the corpora without libFuzzer.
// Fails when a path is missing or nothing was run.

#include "fuzz/FuzzSupport.h"

#include <cstdio>

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);

    int runs = 0;
    for (int i = 1; i < argc; ++i)
    {
        const juce::File path(juce::File::getCurrentWorkingDirectory().getChildFile(argv[i]));
        juce::Array<juce::File> inputs;
        if (path.isDirectory())
            inputs = path.findChildFiles(juce::File::findFiles, true);
        else if (path.existsAsFile())
            inputs.add(path);
        else
        {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 1;
        }
        inputs.sort();
        for (const auto& input : inputs)
        {
            juce::MemoryBlock bytes;
            if (!input.loadFileAsData(bytes))
                return 1;
            LLVMFuzzerTestOneInput(static_cast<const std::uint8_t*>(bytes.getData()), bytes.getSize());
            ++runs;
        }
    }
    std::printf("%d inputs run\n", runs);
    return runs > 0 ? 0 : 1;
}
