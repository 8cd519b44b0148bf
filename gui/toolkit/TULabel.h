#pragma once

#include "gui/toolkit/TooltipCustomizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The application's text label: "##" in its text becomes a line break, a
// hint heads its tooltip, it can darken while the mouse is over it, offers an
// embossed text painting to derived labels, and can restrict its in-place
// editor to a numeric or time field.
class CTULabel : public juce::Label, public TooltipCustomizer
{
public:
    CTULabel(const juce::String& name, const juce::String& text);

    using juce::Label::setText;
    virtual void setText(const juce::String& text, bool notify);
    virtual void setEnabled(bool enabled);
    void setTooltip(const juce::String& text) override;
    juce::Component* GetComponentForTooltip() override { return this; }

    void SetHint(const juce::String& hint);
    const juce::String& GetHint() const noexcept { return m_sHint; }
    void ChangeColourWhileMouseOver(bool on, juce::Colour colour);
    void setEmbossedText(bool embossed) { m_bEmbossedText = embossed; }
    void setNumericEditor(bool numeric) { m_bNumericEditor = numeric; }
    bool isNumericEditor() const noexcept { return m_bNumericEditor; }

    void paint(juce::Graphics&) override;
    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

protected:
    // The text painting of derived labels: optionally embossed, fitted into
    // the label less a small margin.
    void PaintText(juce::Graphics&);
    juce::TextEditor* createEditorComponent() override;

private:
    juce::String m_sHint;
    bool m_bHoverMarking = false;
    juce::Colour m_hoverColour { juce::Colours::white };
    bool m_bEmbossedText = false;
    bool m_bNumericEditor = false;
};

class DragValueEditLabel;

// What the owner of a drag-value label hears.
class DragValueEditLabelListener
{
public:
    virtual ~DragValueEditLabelListener() = default;
    virtual void dragValueChanged(DragValueEditLabel*) {}
    virtual void dragStarted(DragValueEditLabel*) {}
    virtual void dragEnded(DragValueEditLabel*) {}
    // The editor was opened by a click or a double-click.
    virtual void textEditEntered(DragValueEditLabel*) {}
    // Sent whenever the label closes its editor, whether or not it was open.
    virtual void textEditExit(DragValueEditLabel*) {}
};

// A label that is a numeric value control: dragged vertically with
// acceleration, stepped by the wheel, or typed into after a click. It shows
// as many decimals as its interval needs and can read and show times.
class DragValueEditLabel : public CTULabel
{
public:
    static constexpr int kDragRange = 100;

    explicit DragValueEditLabel(const juce::String& text);

    void setListener(DragValueEditLabelListener* listener) { m_pListener = listener; }
    void setRange(double minimum, double maximum, double interval, double dragStep);
    void setValue(double value, bool notify);
    double getValue() const noexcept { return m_dValue; }
    int getNumDecimals() const noexcept { return m_iNumDecimals; }
    bool isDragging() const noexcept { return m_bDragging; }
    void timeMode(bool on);

    // The number of decimals an interval needs; negative for tens and more.
    static int decimalsOfInterval(double interval);
    // The value a text stands for: in time mode a time in seconds, else the
    // leading number (0 when there is none).
    double valueOfText(const juce::String& text) const;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

protected:
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;

private:
    void closeEditor(bool keepText);
    void openEditor();
    void restoreOrRead();
    juce::String formatValue(double value) const;

    DragValueEditLabelListener* m_pListener = nullptr;
    double m_dValue = 0.0;
    double m_dMinimum = 0.0;
    double m_dMaximum = 0.0;
    double m_dInterval = 0.0;
    double m_dDragStep = 0.0;
    double m_dDragValue = 0.0;
    int m_iNumDecimals = 7;
    int m_iLastX = 0;
    int m_iLastY = 0;
    bool m_bDragging = false;
    bool m_bDragEventSeen = false;
    bool m_bTimeMode = false;
};
