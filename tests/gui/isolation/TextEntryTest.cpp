/*
 * Tests the way between editable labels and the stored program values in both directions. A label
 * registered with the text mediator is known by its name: typed text is parsed for that name's
 * parameter, brought into range and written through the facade to the manager. The other way, a
 * changed value becomes text in the labels of its parameter without being written back. A name can
 * be registered once at a time, so a label has to be removed before another of that name can take
 * its place.
 */
#include "tests/gui/isolation/QXRFixture.h"

#include <cmath>
#include <limits>

using Tumbra::QXRFacade;
using Tumbra::QXR::QXRTextEditMediator;

namespace
{
class TextEntry : public QXRTest
{
protected:
    QXRTextEditMediator& text = *QXRTextEditMediator::getInstance();

    // A field as the views make it: a label named for its parameter.
    juce::Label& field(const juce::String& name)
    {
        labels.push_back(std::make_unique<juce::Label>(name));
        text.addComponent(labels.back().get());
        return *labels.back();
    }

    void TearDown() override
    {
        // The text mediator is not owned by the test and knows these labels, so they are
        // unregistered before the vector destroys them. Some tests have already removed theirs, so
        // a second removal must do no harm.
        for (auto& label : labels)
            text.removeComponent(label.get());
    }

    // Held by pointer, so that the registered address and the reference from field() stay valid
    // when the vector grows.
    std::vector<std::unique_ptr<juce::Label>> labels;
};

// Where the manager keeps what a field writes.
double stored(CTUEffectManager& manager, int id)
{
    if (id == QXRFacade::kLoHiBoost)
        return manager.GetWorkingQXRItem()->getLoHiBoost();
    // Turns a facade id into the canceler's index: id 3 reads 0, id 12 reads 9. Ids with -1 have
    // none and must not be passed in. The list has to grow with kNumParameters, since entries left
    // out become 0, which is a real index.
    static const int kCancelerParameter[QXRFacade::kNumParameters] = { -1, -1, -1, 0, 6, 7, 2, 4, 3, 5, -1, -1, 9 };
    return manager.GetWorkingQXRItem()->getValue(kCancelerParameter[id]);
}
} // namespace

TEST_F(TextEntry, TypedTextIsParsedPerFieldAndWrittenThroughTheFacade)
{
    // Direction text counts in hundredths, so L30 is -0.30; a letter alone means the full 2.0, and
    // a number without a letter the centre. Frequencies are divided by about 5.3833: 430.66 gives
    // 79.999, hence the wider tolerance. Boost text is multiplied by ten.
    const struct
    {
        const char* field;
        const char* typed;
        double expected;
        double tolerance;
    } rows[] = {
        { "TextEditDirection", "L30", -0.30, 1e-12 },
        { "TextEditDirection", "R5", 0.05, 1e-12 },
        { "TextEditDirection", "L", -2.0, 0 },
        { "TextEditDirection", "r", 2.0, 0 },
        { "TextEditDirection", "30", 0.0, 0 },
        { "TextEditDirection", "C", 0.0, 0 },
        { "TextEditWidth", "40%", 0.40, 1e-12 },
        { "TextEditWidth", "40", 0.40, 1e-12 },
        { "TextEditGain", "150%", 1.50, 1e-12 },
        { "TextEditFreqLow", "430.66Hz", 80.0, 0.005 },
        { "TextEditSpeakerMaskRFreqLo", "430.66 H", 80.0, 0.005 },
        { "TextEditFreqHi", "5383.3 Hz", 1000.0, 1e-9 },
        { "TextEditLoHiBoost", "5.5", 55.0, 1e-12 },
        // Outside the range: brought in before it reaches the program.
        { "TextEditGain", "900%", 2.0, 0 },
        { "TextEditDirection", "L500", -2.0, 0 },
    };
    for (const auto& row : rows)
    {
        juce::Label& label = field(row.field);
        const int id = QXRTextEditMediator::nameToIndex(row.field);
        // Starting from half the maximum keeps a row that expects 0.0 from passing when nothing
        // was written.
        facade.setParameter(static_cast<QXRFacade::Parameter>(id), facade.getMaxValue(static_cast<QXRFacade::Parameter>(id)) / 2);
        label.setText(row.typed, juce::sendNotificationSync);
        EXPECT_NEAR(stored(manager, id), row.expected, row.tolerance) << row.field << " " << row.typed;
        // The next row may use the same name, which would be refused while this label is
        // registered.
        text.removeComponent(&label);
    }
}

TEST_F(TextEntry, TextThatNamesNoFiniteNumberWritesAFiniteValue)
{
    // 1e999 overflows a double to infinity, and the empty text holds no number at all.
    for (const char* typed : { "nan", "inf", "-inf", "1e999", "", "L1e999", "nan%" })
        for (const char* name : { "TextEditDirection", "TextEditGain", "TextEditFreqLow", "TextEditLoHiBoost" })
        {
            juce::Label& label = field(name);
            const int id = QXRTextEditMediator::nameToIndex(name);
            label.setText(typed, juce::sendNotificationSync);
            const double value = stored(manager, id);
            EXPECT_TRUE(std::isfinite(value)) << name << " " << typed;
            EXPECT_GE(value, facade.getMinValue(static_cast<QXRFacade::Parameter>(id))) << name << " " << typed;
            text.removeComponent(&label);
        }
    EXPECT_EQ(QXRTextEditMediator::getValueFromText(QXRFacade::kBeamDirection, "nan"), 0.0);
    EXPECT_EQ(QXRTextEditMediator::getValueFromText(QXRFacade::kBandMin, "1e999"), 1.0) << "0, then into 1 to 200";
}

TEST_F(TextEntry, GuitarPanTextsBothWays)
{
    // The value is cut to a whole number, then counted down from 63 or up from 64: 62 is L001, 65
    // is R001 and 64.9 still C000.
    const struct
    {
        double value;
        const char* text;
    } shown[] = { { 62, "L001" }, { 63, "C000" }, { 64, "C000" }, { 65, "R001" }, { 0, "L063" }, { 127, "R063" },
                  { 64.9, "C000" }, { std::numeric_limits<double>::quiet_NaN(), "L063" } };
    for (const auto& s : shown)
        EXPECT_EQ(QXRTextEditMediator::GetStringFromValueQXRPan(s.value), s.text) << s.value;

    // Reading reverses the count: L10 is 63 - 10 = 53, R10.9 is 64 + 10 = 74. A text starting with
    // C gives 64, so 63, shown as C000, does not come back as itself. A bare number gives 0, the
    // far left.
    const struct
    {
        const char* typed;
        double value;
    } read[] = { { "L10", 53 }, { "R10", 74 }, { "l", 0 }, { "R", 127 }, { "C", 64 }, { "cent", 64 }, { "64", 0 },
                 { "R10.9", 74 }, { "Rinf", 64 } };
    for (const auto& r : read)
        EXPECT_EQ(QXRTextEditMediator::getValueFromText(QXRFacade::kGuitarPan, r.typed), r.value) << r.typed;
}

TEST_F(TextEntry, FieldNamesMapToIdsAndBack)
{
    EXPECT_EQ(QXRTextEditMediator::nameToIndex("textedituhhh"), QXRFacade::kBandMin) << "an unknown name is the band minimum";
    EXPECT_EQ(QXRTextEditMediator::nameToIndex("TEXTEDITGAIN"), QXRFacade::kBeamGain);
    // Several fields share one id, and the arrays are compared element by element, so the order of
    // the names counts.
    EXPECT_EQ(QXRTextEditMediator::indexToName(QXRFacade::kBandMin),
              juce::StringArray({ "TextEditFreqLow", "TextEditEasyFreqLow", "TextEditSpeakerMaskLFreqLo",
                                  "TextEditSpeakerMaskRFreqLo" }));
    EXPECT_EQ(QXRTextEditMediator::indexToName(QXRFacade::kBeamDirection),
              juce::StringArray({ "TextEditDirection", "TextEditEasyDirection" }));
    EXPECT_TRUE(QXRTextEditMediator::indexToName(QXRFacade::kMode).isEmpty());
}

TEST_F(TextEntry, ABandChangeShowsTheSameTextInTheDetailAndBothSpeakerFieldsWithoutWritingBack)
{
    qxrtest::Stage stage;
    juce::Label& detail = field("TextEditFreqLow");
    juce::Label& left = field("TextEditSpeakerMaskLFreqLo");
    juce::Label& right = field("TextEditSpeakerMaskRFreqLo");
    juce::Label& high = field("TextEditFreqHi");
    high.setText("untouched", juce::dontSendNotification);

    // Started once the labels are in place, the log holds the one set below and would also show a
    // write sent back by a label.
    ManagerLog log(manager);
    manager.SetParameter(4, 6, 80.0, -1, true);
    for (juce::Label* label : { &detail, &left, &right })
        EXPECT_EQ(label->getText(), "430.66 Hz") << label->getName();
    EXPECT_EQ(high.getText(), "untouched");
    EXPECT_EQ(log.events, std::vector<std::string> { "set 4/6" }) << "showing a value writes nothing";

    // The pan is shown from the reported value, not from the manager's text.
    juce::Label& pan = field("TxtEditGuitarPan");
    // 70 is 6 above 64, hence R006.
    stage.mediator.valueChanged(QXRFacade::kGuitarPan, 70);
    EXPECT_EQ(pan.getText(), "R006");
}

TEST_F(TextEntry, ASecondFieldWhoseNameDiffersOnlyInCaseIsRefused)
{
    juce::Label& first = field("TextEditGain");
    juce::Label& second = field("textEditGain");
    // 1.0 differs from the 50% typed next, so a write by the refused label would show.
    facade.setParameter(QXRFacade::kBeamGain, 1.0);

    second.setText("50%", juce::sendNotificationSync);
    EXPECT_NEAR(programValue(5), 1.0, 1e-12) << "the refused field does not write";
    text.setParameter(QXRFacade::kBeamGain, 1.0);
    EXPECT_EQ(first.getText(), "100%");
    EXPECT_EQ(second.getText(), "50%");

    text.removeComponent(&second); // removes the registered one of that name
    text.addComponent(&second);
    second.setText("60%", juce::sendNotificationSync);
    EXPECT_NEAR(programValue(5), 0.6, 1e-12);
    first.setText("75%", juce::sendNotificationSync);
    EXPECT_NEAR(programValue(5), 0.6, 1e-12) << "a removed field no longer writes";
}
