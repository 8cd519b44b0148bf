/*
 * Arranges the artwork, song information and tempo and pitch editors by the height available, and
 * paints a dim copy of the cover around the artwork. After a song change ArtworkView gives the
 * song's path to its image component, whose change callback passes the picture up to
 * SongStatusView, which stores it and refreshes. resized() picks m_iLayoutMode, and
 * paintChildren() chooses the reflection from it. The children exist only once customize() has
 * run, so initialize() must come before any sizing or setDispatcher().
 */
#include "gui/player/SongStatusView.h"

#include "gui/player/SidebarTemplate.h"
#include "gui/player/SongInfoView.h"
#include "gui/player/TempoPitchView.h"

#include <cmath>

namespace Tumbra
{
ArtworkView::ArtworkView() : m_pPlayer(PlayerAreaPlayer::instance) {}

ArtworkView::~ArtworkView()
{
    if (m_pPlayer != nullptr)
        m_pPlayer->removeListener(this);
    if (m_pImage != nullptr)
        m_pImage->RemoveListener(this);
}

void ArtworkView::customize()
{
    m_pImage = std::make_unique<Fenlow::FileImageComponent>();
    m_pImage->AddListener(this);
    addAndMakeVisible(*m_pImage);
    if (m_pPlayer != nullptr)
        m_pPlayer->addListener(this);
}

void ArtworkView::update()
{
    if (m_pPlayer == nullptr || m_pPlayer->isSongEmpty(false))
    {
        m_pImage->setFilePath({}, true);
        return;
    }
    // A song whose item cannot be found keeps the cover on screen.
    const auto path = m_pPlayer->getSongPath();
    if (path.isNotEmpty())
        m_pImage->setFilePath(path, true);
}

void ArtworkView::resized()
{
    m_pImage->setBounds(getLocalBounds());
}

void ArtworkView::paintOverChildren(juce::Graphics& g)
{
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    // Drawn over the children, since the cover fills the whole view and would hide it. The 3 pixel
    // stroke is centred on the bounds, so its outer half is clipped.
    g.drawRoundedRectangle(getLocalBounds().toFloat(), 0.0f, 3.0f);
}

void ArtworkView::fileImageComponentChanged(juce::Image image)
{
    // While SongStatusView::customize() initializes this view it has no parent yet; a picture
    // reported then is dropped and the ArtworkCommon image stays in the mirror.
    if (auto* status = dynamic_cast<SongStatusView*>(getParentComponent()))
        status->setMirrorArtworkImage(image);
}

// ---------------------------------------------------------------------------

SongStatusView::SongStatusView() : m_mirrorImage(SidebarParts::loadImage("ArtworkCommon")) {}

SongStatusView::~SongStatusView() = default;

void SongStatusView::customize()
{
    m_pBlank = std::make_unique<BlankView>();
    m_pArtwork = std::make_unique<ArtworkView>();
    m_pSongInfo = std::make_unique<SongInfoView>();
    m_pTempoPitch = std::make_unique<TempoPitchView>();
    for (TemplateView* child : { static_cast<TemplateView*>(m_pBlank.get()), static_cast<TemplateView*>(m_pArtwork.get()),
                                 static_cast<TemplateView*>(m_pSongInfo.get()),
                                 static_cast<TemplateView*>(m_pTempoPitch.get()) })
    {
        child->initialize();
        addAndMakeVisible(*child);
    }
}

void SongStatusView::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The editors' view got its size from its own initialize(); it is only read here and handed
    // back unchanged below, so its fixed placement stays valid.
    const int tpW = m_pTempoPitch->getWidth();
    const int tpH = m_pTempoPitch->getHeight();
    const int d = h - tpH;
    juce::Rectangle<int> blank, artwork, info;
    if (d <= 149)
    {
        m_iLayoutMode = 0;
        m_pSongInfo->setLayoutType(0, true);
        artwork = { 0, 0, 90, 90 };
        info = { 90, 0, w - 90, d };
        blank = { 0, 90, tpW, h - 90 - tpH };
        m_pBlank->setVisible(false);
    }
    else if (d < w + 100)
    {
        m_iLayoutMode = 1;
        m_pSongInfo->setLayoutType(1, true);
        // A square centred in the width, with 100 pixels left under it for the song information: w
        // = 200 and d = 250 give a side of 150 at x = -25 + 50 = 25.
        artwork = { (w - d) / 2 + 50, 0, d - 100, d - 100 };
        info = { 0, d - 100, tpW, 100 };
        blank = {};
    }
    else
    {
        m_iLayoutMode = 2;
        m_pSongInfo->setLayoutType(1, true);
        artwork = { 0, 0, tpW, tpW };
        info = { 0, tpW, tpW, h - tpW - tpH };
        blank = { 0, tpW, tpW, h - 2 * tpH };
    }
    m_pBlank->setBounds(blank);
    m_pArtwork->setBounds(artwork);
    m_pSongInfo->setBounds(info);
    m_pTempoPitch->setBounds(0, h - tpH, tpW, tpH);
}

void SongStatusView::paintChildren(juce::Graphics& g)
{
    if (!m_mirrorImage.isValid())
        return;
    const int iw = m_mirrorImage.getWidth();
    const int ih = m_mirrorImage.getHeight();
    g.setOpacity(kReflectionOpacity);
    if (m_iLayoutMode == 0)
    {
        // The cover turned by half a turn, in the square under the artwork.
        const auto transform = juce::AffineTransform::rotation(juce::MathConstants<float>::pi, iw / 2.0f, iw / 2.0f)
                                   .scaled(90.0f / (float) iw)
                                   .translated(0.0f, 90.0f);
        // The width iw serves both axes, which suits a square cover. With iw = 300 the corner (0,
        // 0) turns to (300, 300), shrinks to (90, 90) and lands at (90, 180).
        g.drawImageTransformed(m_mirrorImage, transform);
    }
    else if (m_iLayoutMode == 1)
    {
        // The cover's edges continued to both sides of the artwork.
        const int w = getWidth();
        const int aw = m_pArtwork->getWidth();
        const int ah = m_pArtwork->getHeight();
        if (w - aw < 2)
            return;
        const int half = (w - aw) / 2;
        // The left strip shows the cover's right-hand columns and the right strip its left-hand
        // ones, as if covers stood side by side.
        g.drawImage(m_mirrorImage, half >= iw ? half - iw : 0, 0, half, ah, iw - half, 0, half, ih);
        // One pixel wider to make up for the halving: a gap of 51 gives 25 on the left and 26
        // here.
        g.drawImage(m_mirrorImage, half + aw, 0, half + 1, ah, 0, 0, half + 1, ih);
    }
}

void SongStatusView::setMirrorArtworkImage(juce::Image image)
{
    m_mirrorImage = image;
    refresh(false);
}

void SongStatusView::setDispatcher(TaskDispatcher* dispatcher)
{
    TaskFirer::setDispatcher(dispatcher);
    m_pSongInfo->setDispatcher(dispatcher);
}
} // namespace Tumbra
