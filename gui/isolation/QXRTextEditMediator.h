#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tumbra::QXR
{
// Binds the QXR editor's text fields to the facade's parameter ids by the
// fields' component names, so that one parameter can be shown in several
// fields (the detail view and a speaker view show the same band limit).
// Typed text is parsed and written through the facade; the mediator passes
// every changed value here and each field of it shows the effect manager's
// display text.
//
// Message thread only; the singleton holder's lock guards only creation.
class QXRTextEditMediator : public juce::TextEditor::Listener, public juce::Label::Listener
{
public:
    QXRTextEditMediator() = default;
    ~QXRTextEditMediator() override;

    JUCE_DECLARE_SINGLETON(QXRTextEditMediator, false)

    // Refused while a label of the same name, in any case, is registered.
    void addComponent(juce::Label* label);
    // Forgets the first label of the same name (in any case) and stops
    // listening to it.
    void removeComponent(juce::Label* label);

    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    void labelTextChanged(juce::Label* label) override;

    // Shows the parameter's display text in every field of the id, without
    // a change notification; the value is used only for the guitar pan.
    void setParameter(int id, double value);

    // The value typed text stands for, always finite and inside the
    // parameter's range.
    static double getValueFromText(int id, const juce::String& text);
    static int nameToIndex(const juce::String& name);
    static juce::StringArray indexToName(int id);
    // "C000", "L%03d" or "R%03d" around the pan centre 64 (63 counts as centre).
    static juce::String GetStringFromValueQXRPan(double value);

private:
    void writeTyped(const juce::String& name, const juce::String& text);
    juce::Label* findLabel(const juce::String& name) const;
    juce::TextEditor* findEditor(const juce::String& name) const;

    juce::Array<juce::TextEditor*> m_editors; // nothing adds to it in this editor
    juce::Array<juce::Label*> m_labels;

    JUCE_DECLARE_NON_COPYABLE(QXRTextEditMediator)
};
} // namespace Tumbra::QXR
