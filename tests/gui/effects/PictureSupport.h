#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// What the picture programs of scripts/screenshots share: the message loop,
// writing a PNG, and a main that takes the output folder.
namespace pictures
{
inline void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

inline bool save(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}

template <typename Run>
int runInFolder(int argc, char** argv, const char* program, Run&& run)
{
    if (argc < 2)
    {
        std::cerr << "usage: " << program << " <folder>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    folder.createDirectory();
    return run(folder);
}
} // namespace pictures
