#pragma once

#include "foundation/GRVListenerOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Fenlow
{
// Told on the message thread about every image the component shows.
class FileImageComponentListener
{
public:
    virtual ~FileImageComponentListener() = default;
    virtual void fileImageComponentChanged(juce::Image image) = 0;
};

// The audio formats, rates and channel counts the application accepts, and
// which file extensions may carry a cover picture. Created on first use.
class ImportRestriction : public juce::DeletedAtShutdown
{
public:
    static ImportRestriction& get();

    const juce::Array<int>& getSampleRates() const noexcept { return m_sampleRates; }
    const juce::Array<int>& getChannelCounts() const noexcept { return m_channelCounts; }
    const juce::StringArray& getFormatNames() const noexcept { return m_formatNames; }
    const juce::StringArray& getAudioExtensions() const noexcept { return m_audioExtensions; }
    const juce::StringArray& getImageExtensions() const noexcept { return m_imageExtensions; }
    const juce::StringArray& getArtworkExtensions() const noexcept { return m_artworkExtensions; }
    // File-chooser patterns: "*.wav;*.aif;...".
    const juce::String& getAudioFilter() const noexcept { return m_audioFilter; }
    const juce::String& getImageFilter() const noexcept { return m_imageFilter; }
    const juce::String& getArtworkFilter() const noexcept { return m_artworkFilter; }

private:
    ImportRestriction();

    juce::Array<int> m_sampleRates;
    juce::Array<int> m_channelCounts;
    juce::StringArray m_formatNames;
    juce::StringArray m_audioExtensions;
    juce::StringArray m_imageExtensions;
    juce::StringArray m_artworkExtensions;
    juce::String m_audioFilter;
    juce::String m_imageFilter;
    juce::String m_artworkFilter;
    static ImportRestriction* s_pInstance;
};

// Shows the cover picture stored in an audio file (or a picture file): the
// picture is read and decoded on a thread of its own, then cross-faded in
// over a placeholder; listeners hear of every image shown, the placeholder's
// "no artwork" image included.
class FileImageComponent : public juce::Component,
                           public CGRVListenerOwner<FileImageComponentListener>,
                           public juce::FileDragAndDropTarget,
                           public juce::Button::Listener,
                           public juce::Timer,
                           public juce::Thread,
                           public juce::AsyncUpdater
{
public:
    // Pictures larger than this on either side are not decoded.
    static constexpr int kMaxPictureSide = 4096;

    FileImageComponent();
    ~FileImageComponent() override;

    void setFilePath(const juce::String& path, bool refresh);
    juce::String getFilePath() const;

    void timerCallback() override;
    void run() override;
    void handleAsyncUpdate() override;
    void resized() override;

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray&, int, int) override {}
    void fileDragExit(const juce::StringArray&) override {}
    void filesDropped(const juce::StringArray&, int, int) override {}

    void buttonClicked(juce::Button*) override;
    void mouseExit(const juce::MouseEvent&) override;

    juce::CriticalSection* ObtainCriticalSection() override { return &m_lock; }

    // The image now decoded (null when the last load found none).
    juce::Image getLoadedImage() const;
    juce::ImageButton& getImageButton() noexcept { return m_imageButton; }
    juce::ImageButton& getPlaceholderButton() noexcept { return m_placeholderButton; }
    juce::Button& getRemoveButton() noexcept { return *m_pRemoveButton; }
    // Where the remove button's top-right corner goes for an image of that
    // size fitted into a component of that size.
    static juce::Point<int> removeAnchor(int width, int height, int imageWidth, int imageHeight);
    // The pixel size an encoded picture of any kind the image decoder reads
    // declares, read from its header; empty for other bytes or a header cut
    // short.
    static juce::Rectangle<int> declaredSize(const unsigned char* bytes, size_t size);

private:
    static void showImage(juce::ImageButton& button, const juce::Image& image);
    void notify(const juce::Image& image);

    juce::CriticalSection m_lock;
    juce::String m_sFilePath;
    juce::Image m_loadedImage;
    juce::Image m_defaultImage;
    juce::Image m_noArtworkImage;
    juce::ImageButton m_imageButton;
    juce::ImageButton m_placeholderButton;
    std::unique_ptr<juce::Button> m_pRemoveButton;
};
} // namespace Fenlow
