/*
 * Checks how a song's cover and texts reach the status column, using files made on the spot by the
 * flac, metaflac and ffmpeg tools. A cover path given to the image component is loaded in the
 * background, and the result comes back to a listener on the message thread, so these tests pump
 * until the recorder has heard. The layout, reflection and text tests mostly set sizes, images or
 * player fields directly and read the views back. The library and search managers are shared by
 * the fixture and the views, and are created before and destroyed after each test.
 */
#include "gui/player/FileImageComponent.h"
#include "gui/player/SongInfoView.h"
#include "gui/player/SongStatusView.h"
#include "gui/player/TempoPitchView.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TULibData.h"
#include "library/TUSearchManager.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/gui/player/SongFiles.h"
#include "tests/gui/player/StandInSongPlayer.h"

#include <atomic>

namespace
{
// Every image the component hands on, and on which thread.
class ImageRecorder : public Fenlow::FileImageComponentListener
{
public:
    void fileImageComponentChanged(juce::Image image) override
    {
        images.push_back(image);
        // Once a call has come from another thread the flag stays false, whatever follows.
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }
    std::vector<juce::Image> images;
    bool onMessageThread = true;
};

// True only when the tool started, ended within 120 seconds and returned 0; a tool that is not
// installed gives false. The 0 passed to start asks for no output to be piped back, so a talkative
// tool cannot stall on a full pipe.
bool run(const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start(command, 0) && process.waitForProcessToFinish(120000) && process.getExitCode() == 0;
}

class SongStatusTest : public shelltest::WindowFixture
{
protected:
    SongStatusTest()
    {
        library = CTULibraryManager::CreateInstance();
        search = CTUSearchManager::CreateInstance();
        // Loading waits until both managers exist.
        library->Load();
    }
    ~SongStatusTest() override
    {
        // Taken down in the reverse order of creation.
        CTUSearchManager::DestroyInstance();
        CTULibraryManager::DestroyInstance();
    }

    // A red PNG picture of that size.
    juce::File picture(const juce::String& name, int w, int h)
    {
        juce::Image image(juce::Image::RGB, w, h, false);
        image.clear(image.getBounds(), juce::Colours::red);
        auto file = dir.getFile().getChildFile(name);
        // A JUCE file output stream appends to an existing file, so an old picture has to go
        // first.
        file.deleteFile();
        // The stream closes when the function returns, so the caller gets a file that is complete
        // on disk.
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
        return file;
    }

    // A one-second song of that kind whose cover is the picture.
    juce::File songWithCover(const juce::String& extension, const juce::File& cover)
    {
        const auto wav = playertest::writeTone(dir.getFile().getChildFile("tone.wav"), 1.0);
        const auto out = dir.getFile().getChildFile("covered." + extension);
        out.deleteFile();
        bool made = false;
        // FLAC takes two steps, encoding and then adding the picture, and the second is skipped if
        // the first fails. For the other kinds ffmpeg takes the sound from input 0 and the picture
        // from input 1, copying the picture's data unchanged, so a GIF cover is still a GIF inside
        // the MP3.
        if (extension == "flac")
            made = run({ "flac", "--silent", "-f", "-o", out.getFullPathName(), wav.getFullPathName() })
                   && run({ "metaflac", "--import-picture-from=" + cover.getFullPathName(), out.getFullPathName() });
        else
            made = run({ "ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", wav.getFullPathName(), "-i",
                         cover.getFullPathName(), "-map", "0", "-map", "1", "-c:a", extension == "mp3" ? "libmp3lame" : "aac",
                         "-c:v", "copy", "-disposition:v:0", "attached_pic", out.getFullPathName() });
        // A failed tool gives an empty File, whose existsAsFile() is false; callers assert on that
        // before they use it.
        return made ? out : juce::File();
    }

    // Pumps until the recorder holds n images or two seconds pass.
    void waitFor(ImageRecorder& recorder, size_t n)
    {
        // Running out of time is not reported, so a caller still has to check the number of
        // images.
        for (int i = 0; i < 200 && recorder.images.size() < n; ++i)
            pump(10);
    }

    // A cover loader of 90 x 90 pixels set to the file, once it has told
    // its listener.
    void loadCover(Fenlow::FileImageComponent& component, ImageRecorder& recorder, const juce::File& file)
    {
        component.setSize(90, 90);
        // The listener is added before the path is set, so the news of the load cannot be missed.
        component.AddListener(&recorder);
        component.setFilePath(file.getFullPathName(), true);
        waitFor(recorder, 1);
    }

    CTUItemData* addSong(const juce::String& attributes)
    {
        // The attributes are pasted in as they are and the parsed element is used at once, so they
        // must form valid XML. The result is null if the library's item is not a CTUItemData.
        auto element = juce::parseXML("<Item Type=\"Music\" " + attributes + "/>");
        return dynamic_cast<CTUItemData*>(library->AddItem(*element, nullptr, false, false));
    }

    // Supplies a unique path that is used as a folder; a test that writes files must first create
    // that folder.
    juce::TemporaryFile dir;
    // The views are not handed this player, yet they follow it: a test sets its fields or loads a
    // song, and the next update shows the change.
    playertest::StandInSongPlayer player;
    CTULibraryManager* library = nullptr;
    CTUSearchManager* search = nullptr;
};

// --- the cover loader

TEST_F(SongStatusTest, CoversOfMp3M4aAndFlacSongsArriveOnTheMessageThread)
{
    ASSERT_TRUE(dir.getFile().createDirectory());
    const auto cover = picture("cover.png", 40, 30);
    for (const char* extension : { "mp3", "m4a", "flac", "png" })
    {
        SCOPED_TRACE(extension);
        // The picture is also loaded as a file of its own, without a song around it.
        const auto file = juce::String(extension) == "png" ? cover : songWithCover(extension, cover);
        ASSERT_TRUE(file.existsAsFile());
        Fenlow::FileImageComponent component;
        ImageRecorder recorder;
        loadCover(component, recorder, file);
        ASSERT_EQ(recorder.images.size(), 1u);
        EXPECT_TRUE(recorder.onMessageThread);
        EXPECT_EQ(recorder.images[0].getBounds(), juce::Rectangle<int>(0, 0, 40, 30));
        EXPECT_EQ(recorder.images[0].getPixelAt(5, 5), juce::Colours::red);
        // The loaded image keeps its own size and is fitted only for display: 40 by 30 becomes 90
        // by 67.5, leaving 22.5 pixels, so the band above is 11 pixels after rounding down.
        EXPECT_EQ(component.getLoadedImage().getWidth(), 40);
        // Wider than tall: the remove button's corner is at the right edge,
        // below the letterbox band.
        EXPECT_EQ(component.getRemoveButton().getBounds().getTopRight(), juce::Point<int>(90, 11));
        EXPECT_FALSE(component.getRemoveButton().isVisible());
    }
}

TEST_F(SongStatusTest, GifCoversShowAsTheOtherKindsDoWithinTheSizeGuard)
{
    // Made by ffmpeg: a GIF, the same as an MP3's cover, and one wider than
    // the guard allows.
    ASSERT_TRUE(dir.getFile().createDirectory());
    const auto gif = [&](const juce::String& name, const juce::String& size) {
        const auto out = dir.getFile().getChildFile(name);
        return run({ "ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=" + size,
                     "-frames:v", "1", out.getFullPathName() })
                   ? out
                   : juce::File();
    };
    const auto plain = gif("cover.gif", "40x30");
    const std::pair<juce::File, bool> cases[] = {
        { plain, true }, { songWithCover("mp3", plain), true }, { gif("huge.gif", "4100x2"), false },
    };
    for (const auto& [file, shown] : cases)
    {
        SCOPED_TRACE(file.getFileName());
        ASSERT_TRUE(file.existsAsFile());
        Fenlow::FileImageComponent component;
        ImageRecorder recorder;
        loadCover(component, recorder, file);
        // A refused picture is also reported exactly once; what marks it as refused is that no
        // loaded image is kept.
        ASSERT_EQ(recorder.images.size(), 1u);
        if (!shown)
        {
            EXPECT_FALSE(component.getLoadedImage().isValid());
            continue;
        }
        ASSERT_EQ(recorder.images[0].getBounds(), juce::Rectangle<int>(0, 0, 40, 30));
        // ffmpeg's palette holds red as FC 00 00.
        for (const auto& at : { juce::Point<int>(5, 5), juce::Point<int>(39, 29), juce::Point<int>(20, 1) })
        {
            // The limits leave room for the palette's rounding: FC passes the test for at least
            // F0, while green and blue must stay below 10 hex.
            const auto pixel = recorder.images[0].getPixelAt(at.x, at.y);
            EXPECT_TRUE(pixel.getRed() >= 0xf0 && pixel.getGreen() < 0x10 && pixel.getBlue() < 0x10
                        && pixel.getAlpha() == 0xff)
                << at.toString() << " " << pixel.toDisplayString(true);
        }
    }
}

TEST_F(SongStatusTest, NoPictureOrAHugeOneShowsThePlaceholder)
{
    ASSERT_TRUE(dir.getFile().createDirectory());
    const auto wav = playertest::writeTone(dir.getFile().getChildFile("plain.wav"), 0.5);
    // At 4097 by 2 the picture has only 8,194 pixels, so it is turned down for its width and not
    // for its area.
    const auto huge = picture("huge.png", 4097, 2);
    const auto text = dir.getFile().getChildFile("cover.png");
    text.replaceWithText("not a picture");
    // Four ways to have no cover: a song without one, a picture that is too wide, a file that is a
    // PNG in name only, and a path with no file.
    for (const auto& file : { wav, huge, text, dir.getFile().getChildFile("missing.mp3") })
    {
        SCOPED_TRACE(file.getFileName());
        Fenlow::FileImageComponent component;
        ImageRecorder recorder;
        component.AddListener(&recorder);
        component.setFilePath(file.getFullPathName(), true);
        waitFor(recorder, 1);
        ASSERT_EQ(recorder.images.size(), 1u);
        EXPECT_EQ(recorder.images[0].getWidth(), 200) << "the no-artwork image";
        // The listener is handed the placeholder, but the component does not count it as a loaded
        // image.
        EXPECT_FALSE(component.getLoadedImage().isValid());
    }
    // No data at all gives an empty rectangle.
    EXPECT_EQ(Fenlow::FileImageComponent::declaredSize(nullptr, 0), juce::Rectangle<int>());
}

TEST_F(SongStatusTest, TheSamePathLoadsOnceAndAnEmptyPathTellsNobody)
{
    ASSERT_TRUE(dir.getFile().createDirectory());
    const auto cover = picture("cover.png", 20, 20);
    Fenlow::FileImageComponent component;
    ImageRecorder recorder;
    component.AddListener(&recorder);
    component.setFilePath(cover.getFullPathName(), true);
    component.setFilePath(cover.getFullPathName(), true);
    // Waits for a second image that must not come, so the full two seconds pass and a repeated
    // load would have time to show.
    waitFor(recorder, 2);
    EXPECT_EQ(recorder.images.size(), 1u);
    component.setFilePath({}, true);
    pump(300);
    EXPECT_EQ(recorder.images.size(), 1u);
    EXPECT_FALSE(component.isTimerRunning());
    // A second load while the first still runs follows it.
    const auto other = picture("other.png", 10, 10);
    // The empty path has replaced the old one, so the same cover counts as a new path and loads
    // again.
    component.setFilePath(cover.getFullPathName(), true);
    component.setFilePath(other.getFullPathName(), true);
    waitFor(recorder, 3);
    // One image is left from before, and the first of the two new loads may or may not report.
    // Only the last image is certain: it must be the 10 pixel picture, not the 20 pixel one.
    ASSERT_GE(recorder.images.size(), 2u);
    EXPECT_EQ(recorder.images.back().getWidth(), 10);
}

TEST_F(SongStatusTest, OnlyOneExistingArtworkFileIsAcceptedForADrag)
{
    ASSERT_TRUE(dir.getFile().createDirectory());
    // The file is really created, with text inside, so a name is accepted by its extension and
    // existence and not by its contents.
    const auto file = [&](const char* name) {
        auto f = dir.getFile().getChildFile(name);
        f.replaceWithText("x");
        return f.getFullPathName();
    };
    Fenlow::FileImageComponent component;
    // The upper-case FLAC shows that case does not matter. Two files are refused even though each
    // would do alone, and so are a folder and a path with no file.
    const std::pair<juce::StringArray, bool> cases[] = {
        { { file("a.m4a") }, true },          { { file("b.FLAC") }, true },
        { { file("c.png") }, true },          { { file("d.wav") }, false },
        { { file("e.m4a"), file("f.m4a") }, false }, { { dir.getFile().getFullPathName() }, false },
        { { dir.getFile().getChildFile("gone.png").getFullPathName() }, false },
    };
    for (const auto& [files, accepted] : cases)
        EXPECT_EQ(component.isInterestedInFileDrag(files), accepted) << files.joinIntoString(",");
    // A disabled component refuses even a PNG that it would otherwise take.
    component.setEnabled(false);
    EXPECT_FALSE(component.isInterestedInFileDrag({ file("g.png") }));

    // The artwork list has no wav while the audio filter does, which agrees with d.wav being
    // refused above.
    const auto& restriction = Fenlow::ImportRestriction::get();
    EXPECT_EQ(restriction.getArtworkExtensions(),
              juce::StringArray({ "jpg", "jpeg", "png", "gif", "aif", "aiff", "dsf", "m4a", "fla", "flac" }));
    EXPECT_EQ(restriction.getAudioFilter(), "*.wav;*.aif;*.aiff;*.dff;*.dsf;*.wsd;*.m4a;*.fla;*.flac;*.prj;");
}

// --- the status column

TEST_F(SongStatusTest, TheLayoutFollowsTheHeightAboveTheTempoAndPitch)
{
    Tumbra::SongStatusView status;
    // The heights left above the tempo and pitch are 200 - 60 = 140, 200 - 50 = 150 and 400 - 40 =
    // 360, giving modes 0, 1 and 2. In mode 1 the artwork is centred: (200 - 50) / 2 = 75.
    status.initialize();
    // status size, tempo/pitch size -> mode, artwork bounds
    const std::tuple<juce::Point<int>, juce::Point<int>, int, juce::Rectangle<int>> cases[] = {
        { { 200, 200 }, { 200, 60 }, 0, { 0, 0, 90, 90 } },
        { { 200, 200 }, { 200, 50 }, 1, { 75, 0, 50, 50 } },
        { { 200, 400 }, { 190, 40 }, 2, { 0, 0, 190, 190 } },
    };
    for (const auto& [size, tp, mode, artwork] : cases)
    {
        // Sized first, because the status view's layout reads this size.
        status.getTempoPitch().setSize(tp.x, tp.y);
        status.setSize(size.x, size.y);
        // JUCE's setSize does nothing when the size is unchanged, as between the first two cases,
        // so the layout is run explicitly.
        status.resized();
        EXPECT_EQ(status.getLayoutMode(), mode);
        EXPECT_EQ(status.getArtwork().getBounds(), artwork) << mode;
        EXPECT_EQ(status.getTempoPitch().getBounds(), juce::Rectangle<int>(0, size.y - tp.y, tp.x, tp.y));
        EXPECT_EQ(status.getSongInfo().getLayoutType(), mode == 0 ? 0 : 1);
    }
    EXPECT_FALSE(status.getBlank().isVisible()) << "hidden in the compact layout, not shown again";
    // Back to the compact layout: the information starts right of the 90 pixel artwork, is 200 -
    // 90 = 110 wide, and fills the 200 - 60 = 140 pixels above the tempo and pitch.
    status.getTempoPitch().setSize(200, 60);
    status.setSize(200, 200);
    EXPECT_EQ(status.getSongInfo().getBounds(), juce::Rectangle<int>(90, 0, 110, 140));
}

TEST_F(SongStatusTest, TheReflectionShowsTheLastCoverAtLowOpacity)
{
    Tumbra::SongStatusView status;
    status.initialize();
    status.getTempoPitch().setSize(200, 40);
    // This leaves 144 - 40 = 104 pixels above the tempo and pitch. The artwork takes 90 of them,
    // and the last 14 are the strip in which the reflection is sampled.
    status.setSize(200, 144);
    ASSERT_EQ(status.getLayoutMode(), 0);
    const auto pixel = [&] { return status.createComponentSnapshot({ 0, 90, 90, 14 }).getPixelAt(45, 5); };
    // An empty image gives the reading without a reflection. It has to be fully transparent for
    // the later alpha to be the reflection's opacity alone.
    status.setMirrorArtworkImage({});
    const auto none = pixel();
    juce::Image red(juce::Image::ARGB, 50, 50, false);
    red.clear(red.getBounds(), juce::Colours::red);
    // The image is handed over as the loader would do it, so no file or waiting is involved.
    status.getArtwork().fileImageComponentChanged(red);
    const auto reflected = pixel();
    // The column has no background of its own: the reflection is red at 0.15.
    ASSERT_EQ(none.getAlpha(), 0);
    EXPECT_NEAR(reflected.getFloatAlpha(), Tumbra::SongStatusView::kReflectionOpacity, 0.01);
    // In 8-bit alpha, 0.15 becomes 38 of 255, or 0.149, which the tolerance allows for.
    EXPECT_NEAR(reflected.getFloatAlpha(), 0.15, 0.01);
    EXPECT_GT(reflected.getRed(), 200);
    EXPECT_LT(reflected.getGreen(), 30);

    // Without a song the artwork clears its path; the reflection stays.
    status.getArtwork().update();
    EXPECT_TRUE(status.getArtwork().getImageComponent().getFilePath().isEmpty());
    // An emptied path sends no image to the listener, so nothing replaces the 50 pixel picture.
    EXPECT_EQ(status.getMirrorImage().getWidth(), 50);
}

TEST_F(SongStatusTest, TheArtworkFollowsTheSongAndItsCoverCrossFadesIn)
{
    ASSERT_TRUE(dir.getFile().createDirectory());
    const auto cover = picture("cover.png", 30, 30);
    const auto song = songWithCover("mp3", cover);
    ASSERT_TRUE(song.existsAsFile());
    Tumbra::SongStatusView status;
    status.initialize();
    status.setSize(200, 144);
    player.loadSong(song.getFullPathName(), 1.0);
    auto& image = status.getArtwork().getImageComponent();
    // The cover arrives some time after loadSong, and the reflection taking on the cover's width
    // of 30 is the sign that it has come.
    for (int i = 0; i < 200 && status.getMirrorImage().getWidth() != 30; ++i)
        pump(10);
    EXPECT_EQ(image.getFilePath(), song.getFullPathName());
    EXPECT_EQ(status.getMirrorImage().getWidth(), 30);
    pump(1200); // the cross-fade
    // The two buttons change places through the fade, so they are checked only after it has had
    // time to end.
    EXPECT_TRUE(image.getImageButton().isVisible());
    EXPECT_FALSE(image.getPlaceholderButton().isVisible());
}

// --- song information

TEST_F(SongStatusTest, WithoutASongTheInformationIsDefaultAndOnlyTwoButtonsWork)
{
    Tumbra::SongInfoView info;
    info.initialize();
    info.setSize(110, 104);
    info.update();
    using V = Tumbra::SongInfoView;
    EXPECT_EQ(info.getLabel(V::kName).getText(), "No Song");
    EXPECT_EQ(info.getLabel(V::kArtist).getText(), " No Artist");
    EXPECT_EQ(info.getLabel(V::kAlbum).getText(), "No Album");
    EXPECT_FALSE(info.getLabel(V::kName).isEnabled());
    for (int i = 0; i < V::kNumButtons; ++i)
        EXPECT_EQ(info.getButton(i).isEnabled(), i == V::kSongSelect || i == V::kWeb) << i;
    // The default texts are for display only and never become search words.
    EXPECT_EQ(info.searchWords(), "");
    // The album hides at 120 (compact) and 130 (wide) pixels and below.
    const std::tuple<int, int, bool> heights[] = { { 0, 120, false }, { 0, 121, true }, { 1, 130, false }, { 1, 131, true } };
    for (const auto& [type, height, shown] : heights)
    {
        info.setLayoutType(type, false);
        info.setSize(110, height);
        info.resized();
        EXPECT_EQ(info.getLabel(V::kAlbum).isVisible(), shown) << type << " " << height;
    }
}

TEST_F(SongStatusTest, TheSongsTextsAndSearchWordsComeFromItsLibraryItem)
{
    // The stray spaces and the file extension are there on purpose: the labels must show them as
    // stored, while the search words drop them and join name and artist with one space.
    auto* song = addSong("Name=\"  Blue Train.mp3\" Artist=\"Trane   \" Album=\"Side A\" Path=\"/x.mp3\"");
    ASSERT_NE(song, nullptr);
    // The player gives only an id; the texts come from the library item with that id.
    player.loaded = true;
    player.songID = song->GetID();
    shelltest::RecordingDispatcher dispatcher;
    Tumbra::SongInfoView info;
    info.initialize();
    info.setDispatcher(&dispatcher);
    info.update();
    using V = Tumbra::SongInfoView;
    EXPECT_EQ(info.getLabel(V::kName).getText(), "  Blue Train.mp3");
    EXPECT_EQ(info.getLabel(V::kArtist).getText(), "Trane   ");
    EXPECT_EQ(info.getLabel(V::kAlbum).getText(), "Side A");
    EXPECT_EQ(info.searchWords(), "Blue Train Trane");
    for (int i = 0; i < V::kNumButtons; ++i)
        EXPECT_TRUE(info.getButton(i).isEnabled()) << i;

    // A song without an artist gets an empty label and not the default text, and its search words
    // end without a trailing space.
    auto* bare = addSong("Name=\"Solo.wav\" Path=\"/y.wav\"");
    player.songID = bare->GetID();
    info.update();
    EXPECT_EQ(info.getLabel(V::kArtist).getText(), "");
    EXPECT_EQ(info.searchWords(), "Solo");

    // Set search: shows the list with the words; pressed again it hides it
    // and leaves the words.
    info.buttonClicked(&info.getButton(V::kSetSearch));
    EXPECT_TRUE(gui->isSuloSetListShown());
    EXPECT_EQ(search->GetSearchWords(), "Solo");
    // The song changes before the second press, so if hiding the list also wrote the words they
    // would become "Blue Train Trane".
    player.songID = song->GetID();
    info.buttonClicked(&info.getButton(V::kSetSearch));
    EXPECT_FALSE(gui->isSuloSetListShown());
    EXPECT_EQ(search->GetSearchWords(), "Solo");

    // While recording every button waits.
    class Recording : public shelltest::RecordingDispatcher
    {
    public:
        // Only this one group reports as active, and a song is still loaded, so the disabled
        // buttons below are due to the recording alone.
        bool isStateGroup(const juce::String& group) override { return group == "AnyRecording"; }
    } recording;
    info.setDispatcher(&recording);
    info.update();
    for (int i = 0; i < V::kNumButtons; ++i)
        EXPECT_FALSE(info.getButton(i).isEnabled()) << i;
    // The recording dispatcher is declared after the view and so is destroyed before it; the view
    // must let go of it first.
    info.setDispatcher(nullptr);
}
} // namespace
