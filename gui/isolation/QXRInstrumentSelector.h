#pragma once

#include "gui/isolation/GenericParameter.h"
#include "gui/isolation/MouseCursorState.h"
#include "gui/isolation/QXRColleague.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The pictures of the instrument figures, decoded once for all figures when
// the first figure is drawn or hit, and
// one hit mask per instrument: the muted picture's silhouette spread by about
// 12 pixels, so that a figure can be grabbed a little beside its outline but
// not in the empty parts of its picture. Shared by counted reference; the
// last figure to go frees it.
class QXRInstrumentSelectorImageManager
{
public:
    static constexpr int kNumTypes = 9;
    static constexpr int kMaskSlot = 2 * kNumTypes;
    static constexpr int kNumSlots = 28;

    struct RegisterInfo
    {
        const void* data;
        int size;
        int type;  // 0 to 8
        int state; // 0 muted, 1 spotlit
    };

    // The shared manager, one more reference to it; created on first use.
    static QXRInstrumentSelectorImageManager* acquireInstance();
    static void releaseInstance();
    static QXRInstrumentSelectorImageManager* instance_;

    // Decodes the pictures and derives the masks, once for the program.
    void prepare(const RegisterInfo* infos, int count);
    bool isPrepared() const noexcept { return m_bPrepared; }
    const juce::Image& getImage(int slot) const;

    // Spreads a faint trace of the source's silhouette n pixels each way
    // along x (or y) onto a copy; dst may be src.
    static void filterCombX(juce::Image& dst, juce::Image& src, int shift, float unused);
    static void filterCombY(juce::Image& dst, juce::Image& src, int shift, float unused);

    // How many pictures have been decoded since the program started.
    static int decodeCount() noexcept { return sm_iDecodes; }

private:
    QXRInstrumentSelectorImageManager() = default;

    int m_iReferences = 1;
    bool m_bPrepared = false;
    std::array<juce::Image, kNumSlots> m_images;
    inline static int sm_iDecodes = 0;
};

// One instrument figure on the stage, muted or spotlit, with an optional
// drop-down of the nine instruments under it. It reports clicks and list
// choices to the mediator and shows what the mediator writes: "Type",
// "State", "MaxValue" (never written), "Visible", "ListType".
class QXRInstrumentSelector : public juce::Component,
                              public Tumbra::QXRColleague,
                              public juce::ComboBox::Listener
{
public:
    enum Index
    {
        kType,
        kState,
        kMaxValue,
        kVisible,
        kListType,
        kNumIndices
    };

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 344;
    // Where the figure's picture carries the instrument's name.
    static juce::Rectangle<int> captionArea() { return { 10, 52, 180, 22 }; }
    // The instrument names the list shows, by type.
    static const char* const kTypeNames[QXRInstrumentSelectorImageManager::kNumTypes];

    QXRInstrumentSelector();
    ~QXRInstrumentSelector() override;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    bool hitTest(int x, int y) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;

    void setMediator(Tumbra::QXRMediator* mediator) override { m_pMediator = mediator; }
    // Values outside a parameter's accepted range are ignored, without a
    // repaint; accepted ones are stored as given.
    void setParameter(int index, double& value) override;
    int getNumParameter() override { return kNumIndices; }
    double getParameter(int index) override { return m_parameters.getParameter(index); }
    std::string getValueExpression(int index, const double& value) override
    {
        return m_parameters.getValueExpression(index, value);
    }
    ParameterDescription* getParameterDescription(int index) override
    {
        return m_parameters.getParameterDescription(index);
    }

    void comboBoxChanged(juce::ComboBox* box) override;

    juce::ComboBox& getTypeList() noexcept { return m_typeList; }
    // Draws the name strip of the figure's picture, at the figure's own
    // coordinates; nothing while the figure is hidden.
    void paintCaption(juce::Graphics& g);
    juce::Label& getLabel() noexcept { return m_label; }

private:
    int whole(int index) { return static_cast<int>(m_parameters.getParameter(index)); }
    // The shared picture of the slot, the pictures prepared first if need be.
    const juce::Image& picture(int slot);

    GenericParameter m_parameters;
    Tumbra::QXRMediator* m_pMediator = nullptr;
    QXRInstrumentSelectorImageManager* m_pImages = nullptr;
    std::unique_ptr<MouseCursorState> m_pCursor;
    juce::Label m_label { "selectedLabel", "label text" };
    juce::ComboBox m_typeList { "typeList" };
    juce::Image m_selectMarker;

    JUCE_DECLARE_NON_COPYABLE(QXRInstrumentSelector)
};
