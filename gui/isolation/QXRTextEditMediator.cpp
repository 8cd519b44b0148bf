#include "gui/isolation/QXRTextEditMediator.h"

#include "foundation/GRVNumberText.h"
#include "gui/isolation/QXRFacade.h"

#include <cmath>

namespace Tumbra::QXR
{
JUCE_IMPLEMENT_SINGLETON(QXRTextEditMediator)

namespace
{
// One FFT bin of the canceler in Hz, as its band texts show it.
constexpr double kHzPerBin = 5.3833;
constexpr int kPanCentre = 64;

struct SField
{
    const char* name;
    int id;
};

// Matched in this order; a name in no row counts as the band minimum.
constexpr SField kFields[] = {
    { "TextEditFreqLow", QXRFacade::kBandMin },
    { "TextEditFreqHi", QXRFacade::kBandMax },
    { "TextEditDirection", QXRFacade::kBeamDirection },
    { "TextEditWidth", QXRFacade::kBeamWidth },
    { "TextEditGain", QXRFacade::kBeamGain },
    { "TextEditLoHiBoost", QXRFacade::kLoHiBoost },
    { "TxtEditGuitarPan", QXRFacade::kGuitarPan },
    { "TextEditEasyFreqLow", QXRFacade::kBandMin },
    { "TextEditEasyFreqHi", QXRFacade::kBandMax },
    { "TextEditEasyDirection", QXRFacade::kBeamDirection },
    { "TextEditSpeakerMaskLFreqLo", QXRFacade::kBandMin },
    { "TextEditSpeakerMaskRFreqLo", QXRFacade::kBandMin },
    { "TextEditSpeakerMaskLFreqHi", QXRFacade::kBandMax },
    { "TextEditSpeakerMaskRFreqHi", QXRFacade::kBandMax },
};

// A typed number: a leading real, 0 when there is none or it is not finite.
double numberOf(const juce::String& text)
{
    return CGRVNumberText::ReadReal(text).value_or(0.0);
}

double facadeMin(int id)
{
    return QXRFacade::getInstance()->getMinValue(static_cast<QXRFacade::Parameter>(id));
}

double facadeMax(int id)
{
    return QXRFacade::getInstance()->getMaxValue(static_cast<QXRFacade::Parameter>(id));
}

// A side-marked value: the first marker the text contains decides the side;
// the rest of the text is the amount. A marker alone stands for that side's end.
struct SSideRule
{
    juce::juce_wchar marker;
    bool left;
};
constexpr SSideRule kSideRules[] = { { 'L', true }, { 'l', true }, { 'R', false }, { 'r', false } };

const SSideRule* sideOf(const juce::String& text)
{
    for (const SSideRule& rule : kSideRules)
        if (text.containsChar(rule.marker))
            return &rule;
    return nullptr;
}

double directionFromText(const juce::String& text)
{
    const SSideRule* rule = sideOf(text);
    if (rule == nullptr)
        return 0.0;
    const juce::String rest = text.removeCharacters(juce::String::charToString(rule->marker));
    if (rest.trim().isEmpty())
        return rule->left ? facadeMin(QXRFacade::kBeamDirection) : facadeMax(QXRFacade::kBeamDirection);
    return numberOf(rest) / (rule->left ? -100.0 : 100.0);
}

double panFromText(const juce::String& text)
{
    if (const SSideRule* rule = sideOf(text))
    {
        const juce::String rest = text.removeCharacters(juce::String::charToString(rule->marker));
        if (rest.trim().isEmpty())
            return rule->left ? facadeMin(QXRFacade::kGuitarPan) : facadeMax(QXRFacade::kGuitarPan);
        // A whole number of steps from the centre.
        const double amount = std::trunc(juce::jlimit(-1.0e6, 1.0e6, numberOf(rest)));
        return rule->left ? 63.0 - amount : amount + kPanCentre;
    }
    if (text.containsAnyOf("Ccent"))
        return kPanCentre;
    return 0.0;
}

double parse(int id, const juce::String& text)
{
    switch (id)
    {
    case QXRFacade::kBandMin:
    case QXRFacade::kBandMax:
        return numberOf(text.removeCharacters("Hz")) / kHzPerBin;
    case QXRFacade::kBeamDirection:
        return directionFromText(text);
    case QXRFacade::kBeamWidth:
    case QXRFacade::kBeamGain:
        return numberOf(text.removeCharacters("%")) / 100.0;
    case QXRFacade::kLoHiBoost:
        return numberOf(text) * 10.0;
    case QXRFacade::kGuitarPan:
        return panFromText(text);
    default:
        return numberOf(text);
    }
}
} // namespace

QXRTextEditMediator::~QXRTextEditMediator()
{
    clearSingletonInstance();
}

void QXRTextEditMediator::addComponent(juce::Label* label)
{
    if (label == nullptr || findLabel(label->getName()) != nullptr)
        return;
    label->addListener(this);
    m_labels.add(label);
}

void QXRTextEditMediator::removeComponent(juce::Label* label)
{
    if (label == nullptr)
        return;
    if (juce::Label* registered = findLabel(label->getName()))
    {
        // The label is about to go; a listener left on it would outlive
        // nothing, but one left on a label that stays would call a stale
        // registration.
        registered->removeListener(this);
        m_labels.removeFirstMatchingValue(registered);
    }
}

void QXRTextEditMediator::writeTyped(const juce::String& name, const juce::String& text)
{
    const int id = nameToIndex(name);
    const double value = getValueFromText(id, text);
    if (QXRFacade* facade = QXRFacade::getInstance())
        facade->setParameter(static_cast<QXRFacade::Parameter>(id), value);
}

void QXRTextEditMediator::labelTextChanged(juce::Label* label)
{
    if (label != nullptr)
        writeTyped(label->getName(), label->getText());
}

void QXRTextEditMediator::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    writeTyped(editor.getName(), editor.getText());
}

void QXRTextEditMediator::textEditorFocusLost(juce::TextEditor& editor)
{
    writeTyped(editor.getName(), editor.getText());
}

void QXRTextEditMediator::textEditorEscapeKeyPressed(juce::TextEditor&) {}

void QXRTextEditMediator::setParameter(int id, double value)
{
    for (const juce::String& name : indexToName(id))
    {
        juce::TextEditor* editor = findEditor(name);
        juce::Label* label = findLabel(name);
        if (editor == nullptr && label == nullptr)
            continue;
        juce::String text;
        if (id == QXRFacade::kGuitarPan)
            text = GetStringFromValueQXRPan(value);
        else if (QXRFacade* facade = QXRFacade::getInstanceWithoutCreating())
            text = facade->getParameterString(static_cast<QXRFacade::Parameter>(id));
        if (editor != nullptr)
            editor->setText(text, juce::dontSendNotification);
        if (label != nullptr)
            label->setText(text, juce::dontSendNotification);
    }
}

double QXRTextEditMediator::getValueFromText(int id, const juce::String& text)
{
    const double value = parse(id, text);
    // The canceler limits what it runs with, but the manager also stores the
    // value in the QXR program, so a typed value is brought into range here.
    const double minimum = facadeMin(id);
    const double maximum = facadeMax(id);
    if (!std::isfinite(value))
        return juce::jlimit(minimum, maximum, 0.0);
    return minimum <= maximum ? juce::jlimit(minimum, maximum, value) : value;
}

int QXRTextEditMediator::nameToIndex(const juce::String& name)
{
    for (const SField& field : kFields)
        if (name.equalsIgnoreCase(field.name))
            return field.id;
    return QXRFacade::kBandMin;
}

juce::StringArray QXRTextEditMediator::indexToName(int id)
{
    juce::StringArray names;
    // The reverse table lists the detail view's field first, then the easy
    // view's, then the speakers' left before right.
    static constexpr const char* kOrder[] = {
        "TextEditFreqLow",        "TextEditEasyFreqLow",        "TextEditSpeakerMaskLFreqLo",
        "TextEditSpeakerMaskRFreqLo", "TextEditFreqHi",         "TextEditEasyFreqHi",
        "TextEditSpeakerMaskLFreqHi", "TextEditSpeakerMaskRFreqHi", "TextEditDirection",
        "TextEditEasyDirection",  "TextEditWidth",              "TextEditGain",
        "TextEditLoHiBoost",      "TxtEditGuitarPan",
    };
    for (const char* name : kOrder)
        if (nameToIndex(name) == id)
            names.add(name);
    return names;
}

juce::String QXRTextEditMediator::GetStringFromValueQXRPan(double value)
{
    const double limited = std::isfinite(value) ? juce::jlimit(-1.0e6, 1.0e6, value) : 0.0;
    const int v = static_cast<int>(limited);
    char text[32];
    if (v == 63 || v == kPanCentre)
        return "C000";
    if (v > kPanCentre)
        std::snprintf(text, sizeof text, "%c%03d", 'R', v - kPanCentre);
    else
        std::snprintf(text, sizeof text, "%c%03d", 'L', 63 - v);
    return text;
}

juce::Label* QXRTextEditMediator::findLabel(const juce::String& name) const
{
    for (juce::Label* label : m_labels)
        if (label->getName().equalsIgnoreCase(name))
            return label;
    return nullptr;
}

juce::TextEditor* QXRTextEditMediator::findEditor(const juce::String& name) const
{
    for (juce::TextEditor* editor : m_editors)
        if (editor->getName().equalsIgnoreCase(name))
            return editor;
    return nullptr;
}
} // namespace Tumbra::QXR
