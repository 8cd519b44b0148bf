/*
 * Exercises a parameter store through its public calls: descriptions are appended in batches,
 * values are read and written by index, and a value is turned into display text. Each test builds
 * its own store, so nothing carries over between them. The current value and the start value in
 * the description are held apart, and an index outside the list gets a default answer instead of a
 * failure.
 */
#include "gui/isolation/GenericParameter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(GenericParameter, AnEmptyStoreAnswersZeroAndThePlaceholderAndIgnoresWritesOutsideItsList)
{
    GenericParameter store;
    EXPECT_EQ(store.getNumParameter(), 0);
    EXPECT_EQ(store.getParameter(0), 0.0);
    const IParameter::ParameterDescription* d = store.getParameterDescription(0);
    EXPECT_STREQ(d->name, "----");
    EXPECT_EQ(d->minimum, 0.0);
    EXPECT_EQ(d->maximum, 0.0);

    const IParameter::ParameterDescription one[] = { { "Value", 0, 10, 4 } };
    store.addParameterDescriptions(one, 1);
    // With one description only index 0 is valid, so these are its nearest neighbours on either
    // side.
    for (int index : { -1, 1 })
    {
        double v = 9.0;
        store.setParameter(index, v);
    }
    EXPECT_EQ(store.getParameter(0), 4.0);
    EXPECT_EQ(store.getParameter(1), 0.0);
    double v = 7.0;
    store.setParameter(0, v);
    EXPECT_EQ(store.getParameter(0), 7.0);
    EXPECT_EQ(store.getParameterDescription(0)->value, 4.0) << "the start value stays";
}

TEST(GenericParameter, NamesAreTheStoresOwnAndSurviveLaterAdditions)
{
    GenericParameter store;
    std::vector<const char*> firstNames;
    {
        // The caller's texts go away before the names are read back.
        std::vector<std::string> texts;
        std::vector<IParameter::ParameterDescription> list;
        for (int i = 0; i < 16; ++i)
            texts.push_back("Parameter" + std::to_string(i));
        for (int i = 0; i < 16; ++i)
            list.push_back({ texts[static_cast<std::size_t>(i)].c_str(), 0, 1, 0.5 });
        store.addParameterDescriptions(list.data(), list.size());
    }
    for (int i = 0; i < 16; ++i)
        firstNames.push_back(store.getParameterDescription(i)->name);

    const IParameter::ParameterDescription more[] = { { "A", 0, 1, 0 }, { "B", 0, 1, 0 }, { "C", 0, 1, 0 } };
    store.addParameterDescriptions(more, 3);
    // An empty batch must add nothing: 16 + 3 + 0 gives the 19 expected below.
    store.addParameterDescriptions(more, 0);

    ASSERT_EQ(store.getNumParameter(), 19);
    for (int i = 0; i < 16; ++i)
    {
        // Compares the two pointers, not the characters: a name handed out earlier must stay at
        // its address while the list grows. The next line checks the text itself.
        EXPECT_EQ(store.getParameterDescription(i)->name, firstNames[static_cast<std::size_t>(i)]);
        EXPECT_EQ(std::string(firstNames[static_cast<std::size_t>(i)]), "Parameter" + std::to_string(i));
    }
    EXPECT_STREQ(store.getParameterDescription(18)->name, "C");
    EXPECT_NE(store.getParameterDescription(16)->name, more[0].name) << "a copy, not the caller's text";

    store.clearParameterDescriptions();
    EXPECT_EQ(store.getNumParameter(), 0);
}

TEST(GenericParameter, ValueExpressionIsFourPointOneFormattedAndIgnoresTheIndex)
{
    GenericParameter store;
    // Short texts are padded to four characters and longer ones may exceed that, but the last row
    // is cut after ten characters. -2.25 is an exact binary tie and goes to the even digit, giving
    // -2.2.
    const struct
    {
        double value;
        int index;
        const char* text;
    } cases[] = {
        { 3.0, 0, " 3.0" }, { 123.45, 7, "123.5" }, { -2.25, -1, "-2.2" }, { 1.0e12, 0, "1000000000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.getValueExpression(c.index, c.value), c.text) << c.value;
}
