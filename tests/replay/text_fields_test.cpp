#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "field_text.h"
#include "text_fields.h"

namespace vellantorium {
namespace {

// The replay's fields keep a number and write its text when it is asked for:
// the text must be the window's, and every change must move the revision.
TEST(TextFields, ShowNumbersAndTextsAsTheWindowWould) {
    std::ostringstream out;
    TextFields fields(out, "Введите число.");
    EXPECT_EQ(fields.Revision(Field::Score), FieldPort::kUntracked);

    const struct {
        float number;
        const char* text;
    } numbers[] = {{0.0f, "0"}, {-0.0f, "-0"}, {-79341.0f, "-79341"}, {1234.5678f, "1234.57"}, {1e6f, "1e+06"}};
    std::uint64_t last = fields.Revision(Field::Score);
    for (const auto& c : numbers) {
        fields.SetNumber(Field::Score, c.number);
        EXPECT_NE(fields.Revision(Field::Score), last) << c.text;
        last = fields.Revision(Field::Score);
        EXPECT_TRUE(fields.Shows(Field::Score, c.text)) << c.text;
        EXPECT_EQ(fields.Text(Field::Score), c.text);
        EXPECT_EQ(fields.Text(Field::Score), FormatFieldNumber(c.number));
        EXPECT_EQ(fields.Revision(Field::Score), last) << "reading changes nothing";
    }

    // A text typed over a number, longer and shorter, and a number over a text.
    fields.SetNumber(Field::Chip, 2.5f);
    for (const char* typed : {"0,5", "a much longer text than the buffer keeps", "", "7"}) {
        const std::uint64_t before = fields.Revision(Field::Chip);
        fields.SetText(Field::Chip, typed);
        EXPECT_NE(fields.Revision(Field::Chip), before) << typed;
        EXPECT_EQ(fields.Text(Field::Chip), typed);
        EXPECT_TRUE(fields.Shows(Field::Chip, typed)) << typed;
        EXPECT_FALSE(fields.Shows(Field::Chip, "2.5")) << typed;
    }
    fields.SetNumber(Field::Chip, 2.5f);
    EXPECT_EQ(fields.Text(Field::Chip), "2.5");
    // The fields do not share their texts or revisions.
    EXPECT_EQ(fields.Text(Field::Score), "1e+06");
    EXPECT_EQ(fields.Text(Field::Recent), "");
    EXPECT_EQ(fields.Revision(Field::Recent), FieldPort::kUntracked);
    fields.ReportNotANumber(Field::Chip);
    EXPECT_EQ(out.str(), "{\"message\":\"Введите число.\"}\n");
}

}  // namespace
}  // namespace vellantorium
