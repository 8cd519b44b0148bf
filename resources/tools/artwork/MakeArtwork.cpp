// Draws every image of the application's bundle and writes the resources
// that go with them, deterministically, without a display:
//
//   tumbra_make_artwork <bundle resources folder> <menu tree> <lame> <work folder> <string tables>
//
// The string tables folder holds "<language>.lproj/LocalizableStrings.xml".
// Into the resources folder: every PNG (a picture with a text of the string
// tables once per language, in "<language>.lproj"), "Images.xml" (the image groups),
// "EffectControlPositions.xml", the shortcut sheet PDF, the demo song
// ("Tumbra Blues.mp3" and "DemoSong.xml") and the expression-pedal meter's LED
// segment. Into the work folder: "ContactSheet.png" (every image on one
// sheet, to look at) and "ExpPedalMeterLed.cpp" (the LED segment compiled in).
#include "resources/tools/artwork/ArtworkSpec.h"
#include "resources/tools/artwork/DemoSong.h"
#include "resources/tools/artwork/ShortcutSheet.h"

#include "gui/toolkit/TUImageManager.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <set>
#include <stdexcept>

namespace
{
// Writes only what changed, so the bundle's files keep their times when a
// run makes the same bytes.
void writeIfChanged(const juce::File& file, const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock existing;
    if (file.existsAsFile() && file.loadFileAsData(existing) && existing == bytes)
        return;
    if (!file.getParentDirectory().createDirectory() || !file.replaceWithData(bytes.getData(), bytes.getSize()))
        throw std::runtime_error(("cannot write " + file.getFullPathName()).toStdString());
}

juce::MemoryBlock pngBytes(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    if (!juce::PNGImageFormat().writeImageToStream(image, out))
        throw std::runtime_error("cannot encode a PNG");
    return out.getMemoryBlock();
}

juce::MemoryBlock xmlBytes(const juce::XmlElement& root)
{
    juce::MemoryOutputStream out;
    root.writeTo(out);
    return out.getMemoryBlock();
}

// "Images": twenty groups in group order, every one loaded whole at its first
// request (a group without IsLoadOnlyOne="0" is never loaded).
std::unique_ptr<juce::XmlElement> imageGroups(const artwork::ImageList& images)
{
    auto root = std::make_unique<juce::XmlElement>("Images");
    for (int group = 0; group < CTUImageManager::kNumGroups; ++group)
    {
        auto* element = root->createNewChildElement("Group");
        element->setAttribute("Number", group);
        element->setAttribute("IsLoadOnlyOne", "0");
        for (const auto& art : images)
            if (art.group == group)
                element->createNewChildElement("Image")->setAttribute("Name", art.name);
    }
    return root;
}

// The meter's LED segment: drawn at 2-pixel steps, so one pixel of light and
// one of gap.
juce::Image ledSegment()
{
    juce::Image led(juce::Image::ARGB, 3, 1, true, juce::SoftwareImageType());
    juce::Graphics g(led);
    g.fillAll(juce::Colour(0xFFFFAC00));
    return led;
}

juce::String binarySource(const juce::String& symbol, const juce::MemoryBlock& bytes)
{
    juce::String text;
    text << "// Written by the artwork generator.\n#include \"resources/tools/artwork/CompiledArtwork.h\"\n\n"
         << "namespace\n{\nconst unsigned char kBytes[] = {";
    for (size_t i = 0; i < bytes.getSize(); ++i)
        text << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(static_cast<unsigned char>(bytes[i])) << ",";
    text << "\n};\n} // namespace\n\nnamespace BinaryData\n{\nconst char* const " << symbol
         << " = reinterpret_cast<const char*>(kBytes);\nconst int " << symbol << "Size = static_cast<int>(sizeof kBytes);\n"
         << "} // namespace BinaryData\n";
    return text;
}

void writeDemoSong(const juce::File& resources, const juce::String& lame, const juce::File& work)
{
    const auto samples = artwork::demoSongSamples();
    const auto wav = work.getChildFile("DemoSong.wav");
    writeIfChanged(wav, artwork::demoSongWav(samples));

    const auto mp3 = work.getChildFile("DemoSong.mp3");
    mp3.deleteFile();
    juce::ChildProcess encoder;
    const juce::StringArray command { lame, "--quiet", "-b", "128", "--noreplaygain", "--tt", "Tumbra Blues", "--ta",
                                      "NORB", wav.getFullPathName(), mp3.getFullPathName() };
    if (!encoder.start(command) || !encoder.waitForProcessToFinish(120000) || encoder.getExitCode() != 0
        || !mp3.existsAsFile())
        throw std::runtime_error(("the MP3 encoder failed: " + command.joinIntoString(" ")).toStdString());
    juce::MemoryBlock bytes;
    mp3.loadFileAsData(bytes);
    writeIfChanged(resources.getChildFile("Tumbra Blues.mp3"), bytes);

    // The library item the welcome view adds; its path is filled in then.
    juce::XmlElement item("Item");
    item.setAttribute("ID", "6d9a1f3c2b7e4c58a0f1e2d3c4b5a697");
    item.setAttribute("Type", "Music");
    item.setAttribute("Name", "Tumbra Blues");
    item.setAttribute("Artist", "NORB");
    item.setAttribute("Album", "Tumbra");
    item.setAttribute("Genre", "Blues");
    item.setAttribute("BPM", 96);
    item.setAttribute("Time", static_cast<int>(samples.size() / 2 / artwork::kDemoSampleRate));
    writeIfChanged(resources.getChildFile("DemoSong.xml"), xmlBytes(item));
}

// One language of the bundle: its folder and its string table.
struct Language
{
    juce::String folder; // "<language>.lproj"
    std::unique_ptr<juce::XmlElement> table;

    // A key's text as the program reads it: the "Text" attribute, leading
    // white space removed; a key the table lacks stops the run.
    juce::String text(const juce::String& key) const
    {
        for (const auto* entry : table->getChildIterator())
            if (entry->getTagName() == key && entry->hasAttribute("Text"))
                return entry->getStringAttribute("Text").trimStart();
        throw std::runtime_error(("the string table of " + folder + " has no text for " + key).toStdString());
    }

    // Japanese captions need a face with its characters, the one the
    // program's own Japanese texts ask for.
    juce::String captionFamily() const
    {
        return text("Language") == "ja" ? juce::String("Hiragino Kaku Gothic ProN") : juce::String();
    }
};

std::vector<Language> languagesIn(const juce::File& tables)
{
    std::vector<Language> languages;
    auto folders = tables.findChildFiles(juce::File::findDirectories, false, "*.lproj");
    folders.sort();
    for (const auto& folder : folders)
    {
        const auto file = folder.getChildFile("LocalizableStrings.xml");
        auto table = juce::parseXML(file);
        if (table == nullptr)
            throw std::runtime_error(("cannot read the string table " + file.getFullPathName()).toStdString());
        languages.push_back({ folder.getFileName(), std::move(table) });
    }
    if (languages.empty())
        throw std::runtime_error(("no string tables in " + tables.getFullPathName()).toStdString());
    return languages;
}

// A picture with a text of the string tables, once per language. The bundle
// looks at its top folder before the language folders, so a copy left
// there by an older run would hide them and is removed.
juce::Image writeLocalized(const artwork::ImageSpec& art, const std::vector<Language>& languages,
                           const juce::File& resources)
{
    juce::Image first;
    for (const auto& language : languages)
    {
        auto localized = art;
        if (art.captionKey.isNotEmpty())
            localized.caption = language.text(art.captionKey);
        for (auto& mark : localized.marks)
            if (mark.captionKey.isNotEmpty())
                mark.caption = language.text(mark.captionKey);
        localized.captionFamily = language.captionFamily();
        const auto picture = artwork::paint(localized);
        writeIfChanged(resources.getChildFile(language.folder).getChildFile(art.name + ".png"), pngBytes(picture));
        if (!first.isValid())
            first = picture;
    }
    resources.getChildFile(art.name + ".png").deleteFile();
    return first;
}

// Captions drawn in a missing face would silently fall back to another one,
// and the pictures would change with the machine.
void requireFaces()
{
    const auto installed = juce::Font::findAllTypefaceNames();
    const auto family = artwork::captionFont(10.0f).getTypefaceName();
    if (!installed.contains(family))
        throw std::runtime_error(("the face " + family + " is not installed (Debian package fonts-liberation2)").toStdString());
    const auto japanese = artwork::captionFont(10.0f, true, "Hiragino Kaku Gothic ProN").getTypefaceName();
    if (!installed.contains(japanese))
        throw std::runtime_error(("the face " + japanese + " is not installed (Debian package fonts-ipafont-gothic)").toStdString());
}

int run(const juce::StringArray& args)
{
    if (args.size() != 5)
    {
        std::cerr << "usage: tumbra_make_artwork <resources folder> <menu tree> <lame> <work folder> <string tables>\n";
        return 2;
    }
    const juce::File resources(args[0]);
    const juce::File menuFile(args[1]);
    const juce::File work(args[3]);
    requireFaces();
    const auto languages = languagesIn(juce::File(args[4]));

    artwork::ImageList images;
    artwork::addToolkitImages(images);
    artwork::addShellImages(images);
    artwork::addEffectViewImages(images);
    artwork::addPlayerImages(images);
    artwork::addTimelineImages(images);
    artwork::addPreferencesImages(images);
    artwork::addItemInfoImages(images);
    artwork::addLibraryListImages(images);

    std::set<juce::String> names;
    std::vector<juce::Image> pictures;
    for (const auto& art : images)
    {
        if (!names.insert(art.name).second)
            throw std::runtime_error(("image listed twice: " + art.name).toStdString());
        if (art.isLocalized())
        {
            pictures.push_back(writeLocalized(art, languages, resources));
            continue;
        }
        pictures.push_back(artwork::paint(art));
        writeIfChanged(resources.getChildFile(art.name + ".png"), pngBytes(pictures.back()));
    }
    writeIfChanged(resources.getChildFile("Images.xml"), xmlBytes(*imageGroups(images)));
    writeIfChanged(resources.getChildFile("EffectControlPositions.xml"),
                   xmlBytes(*artwork::makeEffectControlPositions()));

    const auto led = pngBytes(ledSegment());
    writeIfChanged(resources.getChildFile("ExpPedalMeterLed.png"), led);
    const auto source = binarySource("expPedalMeterLed_png", led);
    writeIfChanged(work.getChildFile("ExpPedalMeterLed.cpp"), juce::MemoryBlock(source.toRawUTF8(), source.getNumBytesAsUTF8()));
    const auto check = binarySource("prefsCheckMark_png", pngBytes(artwork::checkMark()));
    writeIfChanged(work.getChildFile("PrefsCheckMark.cpp"), juce::MemoryBlock(check.toRawUTF8(), check.getNumBytesAsUTF8()));

    for (const auto& [name, picture] : artwork::qxrBundlePictures())
        writeIfChanged(resources.getChildFile(name + ".png"), pngBytes(picture));
    const auto qxr = artwork::qxrPictureSource(artwork::qxrCompiledPictures());
    writeIfChanged(work.getChildFile("QXRPictures.cpp"), juce::MemoryBlock(qxr.toRawUTF8(), qxr.getNumBytesAsUTF8()));

    const auto menu = juce::parseXML(menuFile);
    if (menu == nullptr)
        throw std::runtime_error(("cannot read the menu tree " + menuFile.getFullPathName()).toStdString());
    writeIfChanged(resources.getChildFile("TumbraShortcuts.pdf"), artwork::shortcutSheet(*menu));

    writeDemoSong(resources, args[2], work);

    writeIfChanged(work.getChildFile("ContactSheet.png"), pngBytes(artwork::contactSheet(images, pictures)));
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    // Fonts and images need the framework's singletons, not a display.
    const juce::ScopedJuceInitialiser_GUI framework;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));
    try
    {
        return run(args);
    }
    catch (const std::exception& error)
    {
        std::cerr << "tumbra_make_artwork: " << error.what() << "\n";
        return 1;
    }
}
