/*
 * Loads the picture for a chosen file in the background and cross-fades it with a placeholder. A
 * new path is stored under the lock, and a 100 ms timer starts the thread once it is idle. run()
 * reads and decodes without touching components, then triggers the async update that swaps the
 * images and tells the listeners on the message thread. The path and the decoded image are shared
 * by both threads and are touched only under m_lock. ImportRestriction builds its extension lists
 * once, and the drag test consults them.
 */
#include "gui/player/FileImageComponent.h"

#include "foundation/GRVImageDecoder.h"
#include "gui/player/SidebarTemplate.h"
#include "gui/toolkit/TUTextButton.h"
#include "media/ImageFileRead.h"
#include "media/TarnbyFileUtil.h"

#include <filesystem>
#include <memory>

namespace Fenlow
{
namespace
{
constexpr int kFadeMs = 1000;

// Rows may share an extension, as AAC and ALAC do with m4a, so lists built from them have to drop
// duplicates.
struct AudioFormatRow
{
    const char* name;
    const char* extensions; // space separated
    // When true, the row's extensions join the artwork list as well as the audio list.
    bool mayCarryPicture;
};

// The formats a song may come in. MP3, MPEG and WMA are known but are not
// among the formats the restriction is built from.
constexpr AudioFormatRow kAudioFormats[] = {
    { "WAV", "wav", false },  { "BWF", "wav", false },         { "AIFF", "aif aiff", true }, { "DSDIFF", "dff", false },
    { "DSF", "dsf", true },   { "WSD", "wsd", false },         { "MP3", "mp3", true },       { "MPEG", "mp2", false },
    { "WMA", "wma", false },  { "AAC", "m4a", true },          { "ALAC", "m4a", true },      { "FLAC", "fla flac", true },
    { "CD", "", false },
};
// Each name must match a row of kAudioFormats exactly; the constructor silently skips one that
// does not. The order here sets the order of the extension lists and of the chooser patterns.
constexpr const char* kRestrictionFormats[] = { "WAV", "BWF", "AIFF", "DSDIFF", "DSF", "WSD", "AAC", "ALAC", "FLAC", "CD" };

// A semicolon follows the last pattern too, so more can simply be appended: {jpg, png} gives
// "*.jpg;*.png;".
juce::String filterOf(const juce::StringArray& extensions)
{
    juce::String filter;
    for (const auto& extension : extensions)
        filter << "*." << extension << ";";
    return filter;
}

} // namespace

ImportRestriction* ImportRestriction::s_pInstance = nullptr;

ImportRestriction& ImportRestriction::get()
{
    if (s_pInstance == nullptr)
        s_pInstance = new ImportRestriction();
    return *s_pInstance;
}

ImportRestriction::ImportRestriction()
    : m_sampleRates({ 44100, 48000, 88200, 96000, 176400, 192000, 2822400, 5644800 }),
      m_channelCounts({ 1, 2 }),
      m_imageExtensions({ "jpg", "jpeg", "png", "gif" })
{
    // Picture files count as artwork themselves, so the list starts from them and the audio
    // extensions are added behind.
    m_artworkExtensions = m_imageExtensions;
    for (const char* name : kRestrictionFormats)
        for (const auto& row : kAudioFormats)
            if (juce::String(row.name) == name)
            {
                m_formatNames.add(row.name);
                const auto extensions = juce::StringArray::fromTokens(row.extensions, " ", "");
                for (const auto& extension : extensions)
                {
                    // An empty extension would end up in the filter as the pattern "*.;".
                    if (extension.isEmpty())
                        continue;
                    m_audioExtensions.addIfNotAlreadyThere(extension);
                    if (row.mayCarryPicture)
                        m_artworkExtensions.addIfNotAlreadyThere(extension);
                }
            }
    // The prj pattern is in the chooser filter only; getAudioExtensions() does not list it.
    m_audioFilter = filterOf(m_audioExtensions) + "*.prj;";
    m_imageFilter = filterOf(m_imageExtensions);
    m_artworkFilter = filterOf(m_artworkExtensions);
}

// ---------------------------------------------------------------------------

FileImageComponent::FileImageComponent()
    : juce::Thread("image loading thread"),
      m_defaultImage(SidebarParts::loadImage("ArtworkCommon")),
      m_noArtworkImage(SidebarParts::loadImage("ArtworkCommon"))
{
    addAndMakeVisible(m_imageButton);
    m_imageButton.setTopLeftPosition(0, 0);
    addAndMakeVisible(m_placeholderButton);
    // Only the placeholder has an image from the start; m_imageButton stays blank until a load
    // succeeds.
    showImage(m_placeholderButton, m_defaultImage);
    const auto removeStrip = SidebarParts::loadImage("ArtworkButtonRemove");
    // Three frames: normal, mouse over, pressed.
    m_pRemoveButton = std::make_unique<juce::SimpleImageButton>("", removeStrip, 3, 1, 2, 0, 0, 1.0f);
    // The frames are stacked vertically, so one frame is a third of the strip's height.
    m_pRemoveButton->setSize(removeStrip.getWidth(), removeStrip.getHeight() / 3);
    // Nothing shows the remove button: a picture stays until the song
    // changes, so the button stays hidden.
    m_imageButton.addChildComponent(*m_pRemoveButton);
    for (juce::Button* button : { static_cast<juce::Button*>(&m_imageButton),
                                  static_cast<juce::Button*>(&m_placeholderButton), m_pRemoveButton.get() })
    {
        button->setWantsKeyboardFocus(false);
        button->addListener(this);
    }
    m_imageButton.addMouseListener(this, false);
    m_pRemoveButton->addMouseListener(this, false);
}

FileImageComponent::~FileImageComponent()
{
    // Stopped first, so that no tick can start the thread again once it has ended.
    stopTimer();
    cancelPendingUpdate();
    // -1 waits without a time limit, because run() uses members of this object until it returns.
    stopThread(-1);
    m_imageButton.removeChildComponent(m_pRemoveButton.get());
    m_pRemoveButton.reset();
}

// One image serves all three button states, so hovering and pressing change nothing. The first
// flag keeps the button at its own bounds; the other two fit the image into them with its
// proportions kept, which removeAnchor() counts on.
void FileImageComponent::showImage(juce::ImageButton& button, const juce::Image& image)
{
    button.setImages(false, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
}

// Asking again for the current path does nothing. Otherwise the old picture fades out at once,
// before the new file is read, and an empty path fades to the placeholder without starting a load.
void FileImageComponent::setFilePath(const juce::String& path, bool /*refresh*/)
{
    {
        const juce::ScopedLock lock(m_lock);
        if (m_sFilePath.isNotEmpty() && m_sFilePath == path)
            return;
        m_sFilePath = path;
    }
    auto& animator = juce::Desktop::getInstance().getAnimator();
    animator.fadeOut(&m_imageButton, kFadeMs);
    animator.fadeIn(&m_placeholderButton, kFadeMs);
    // Each call restarts the countdown, so of several paths set within 100 ms of one another only
    // the last is read.
    if (path.isNotEmpty())
        startTimer(100);
}

juce::String FileImageComponent::getFilePath() const
{
    const juce::ScopedLock lock(m_lock);
    return m_sFilePath;
}

juce::Image FileImageComponent::getLoadedImage() const
{
    const juce::ScopedLock lock(m_lock);
    return m_loadedImage;
}

void FileImageComponent::timerCallback()
{
    // A load asked for while the thread still works waits for it.
    if (isThreadRunning())
        return;
    // One tick starts one load; run() takes whatever path is stored by then.
    stopTimer();
    startThread();
}

juce::Rectangle<int> FileImageComponent::declaredSize(const unsigned char* bytes, size_t size)
{
    return CGRVImageDecoder::DeclaredSize(bytes, size);
}

// Works on a copy of the path and holds the lock only at the start and the end, so the message
// thread's getters do not wait for file reading or decoding. A missing file, a file without a
// picture or a refused size all end in a null image.
void FileImageComponent::run()
{
    juce::String path;
    {
        const juce::ScopedLock lock(m_lock);
        // Cleared first, so that getLoadedImage() does not return the previous song's picture
        // while the new one loads.
        m_loadedImage = {};
        path = m_sFilePath;
    }
    juce::Image decoded;
    // Only a regular file is opened: a FIFO or a device would block the
    // loader for good.
    std::error_code error;
    // The overload with an error_code returns false for a path it cannot look up instead of
    // throwing on this thread.
    if (path.isNotEmpty() && std::filesystem::is_regular_file(path.toStdString(), error))
        if (std::unique_ptr<CImageFileReadBase> reader(TarnbyFileUtil::CreateImageFileReadObject(path.toWideCharPointer()));
            reader != nullptr)
        {
            const unsigned loaded = reader->LoadImage();
            const auto* bytes = reader->GetImagePtr();
            // A null pointer forces the size to 0 whatever LoadImage() returned, and the test
            // below then skips decoding.
            const size_t size = bytes != nullptr ? loaded : 0;
            // A picture that declares a huge size would take gigabytes to
            // decode; it shows as no artwork.
            const auto declared = declaredSize(bytes, size);
            // Both sides must lie between 1 and 4096: 4096 x 4096 is decoded, 4097 x 10 is not,
            // and neither is a picture whose header yields no size.
            if (size > 0 && declared.getWidth() > 0 && declared.getHeight() > 0
                && declared.getWidth() <= kMaxPictureSide && declared.getHeight() <= kMaxPictureSide)
                decoded = CGRVImageDecoder::Decode(bytes, size);
        }
    {
        const juce::ScopedLock lock(m_lock);
        m_loadedImage = decoded;
    }
    // Sent after a failed load too, so that listeners still hear of the "no artwork" image.
    triggerAsyncUpdate();
}

juce::Point<int> FileImageComponent::removeAnchor(int width, int height, int imageWidth, int imageHeight)
{
    const double w = width, h = height, iw = imageWidth, ih = imageHeight;
    // Compares the two shapes without dividing. A relatively narrower image leaves bars at left
    // and right: 100 x 100 in a 200 x 100 component spans x 50 to 150, and the formula gives
    // 149.5, cut to 149.
    if (iw * h < w * ih)
        return { (int) ((w - iw * h / ih) * -0.5 + w - 0.5), 0 };
    // Here the image fills the width and spare height is split above and below: 200 x 100 in 100 x
    // 100 is 50 high, so y is 25.5, cut to 25. Equal shapes give y 0.
    return { width, (int) ((h - ih * w / iw) * 0.5 + 0.5) };
}

void FileImageComponent::handleAsyncUpdate()
{
    const auto image = getLoadedImage();
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (image.isValid())
    {
        // The picture is put in before the button fades in, so the old one does not reappear.
        showImage(m_imageButton, image);
        const auto anchor = removeAnchor(getWidth(), getHeight(), image.getWidth(), image.getHeight());
        m_pRemoveButton->setTopRightPosition(anchor.x, anchor.y);
        animator.fadeOut(&m_placeholderButton, kFadeMs);
        animator.fadeIn(&m_imageButton, kFadeMs);
        notify(image);
    }
    else
    {
        animator.fadeOut(&m_imageButton, kFadeMs);
        animator.fadeIn(&m_placeholderButton, kFadeMs);
        notify(m_noArtworkImage);
        m_pRemoveButton->setVisible(false);
    }
}

void FileImageComponent::notify(const juce::Image& image)
{
    // This is m_lock itself. It is re-entrant, so a listener may call getLoadedImage() from its
    // callback, but the loader waits at its next lock until the listeners have returned. Each
    // listener gets its own copy of the pixels.
    const juce::ScopedLock lock(*ObtainCriticalSection());
    for (int i = 0; i < GetNumListeners(); ++i)
        GetListener(i)->fileImageComponentChanged(image.createCopy());
}

void FileImageComponent::resized()
{
    m_imageButton.setBounds(getLocalBounds());
    m_placeholderButton.setBounds(getLocalBounds());
}

// Takes exactly one existing file, comparing its extension without the dot and without regard to
// case: "Song.FLAC" passes, while "song.mp3" does not, as MP3 is not in kRestrictionFormats.
bool FileImageComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (files.size() != 1 || !isEnabled())
        return false;
    const juce::File file(files[0]);
    return file.existsAsFile()
           && ImportRestriction::get().getArtworkExtensions().contains(file.getFileExtension().trimCharactersAtStart("."), true);
}

void FileImageComponent::buttonClicked(juce::Button* button)
{
    if (button != m_pRemoveButton.get())
        return;
    m_pRemoveButton->setVisible(false);
    setFilePath({}, true);
}

// Moving between the picture and the remove button lying on it counts as staying inside; hiding
// the button then would take it away just as the pointer reached it.
void FileImageComponent::mouseExit(const juce::MouseEvent& event)
{
    auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    const bool fromImage = event.eventComponent == &m_imageButton && under != m_pRemoveButton.get();
    const bool fromRemove = event.eventComponent == m_pRemoveButton.get() && under != &m_imageButton;
    // The image button hears its own exit; the component only listens.
    if (fromImage || fromRemove)
        m_pRemoveButton->setVisible(false);
}
} // namespace Fenlow
