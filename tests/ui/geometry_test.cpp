// The table's geometry, dialog units and dialog templates: no widgets.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <string>

#include "active_resources.h"
#include "dialog_template.h"
#include "dialog_units.h"
#include "table_geometry.h"

namespace vellantorium {

// Qt Test runs the private slots one by one, and a slot with _data added to its name supplies the
// rows for the slot it is named after. The tests share no fixture: each builds its points, sources
// or template text locally.
class GeometryTest : public QObject {
    Q_OBJECT

private slots:
    void NumberAtPointFollowsTheCellMap_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("number");  // -1: none
        // Zero fills x 0 to 47; after it come columns 48 pixels wide with the highest number on
        // top. For x 100, (100 - 48) / 48 = 1 selects the column of 4, 5 and 6, and y 10 selects
        // its top row, hence 6. For x 600 the quotient is 11, the column of 34 to 36.
        QTest::newRow("zero column right edge") << 47 << 100 << 0;
        QTest::newRow("column 1 left edge") << 48 << 100 << 1;
        QTest::newRow("6") << 100 << 10 << 6;
        QTest::newRow("4") << 100 << 100 << 4;
        QTest::newRow("34") << 600 << 100 << 34;
        QTest::newRow("36") << 600 << 10 << 36;
        QTest::newRow("zero upper third") << 0 << 0 << 0;
        QTest::newRow("zero middle third") << 20 << 60 << 0;
        QTest::newRow("row 2 last pixel") << 100 << 143 << 4;
        QTest::newRow("dozen row first pixel") << 100 << 144 << -1;
        // The twelve columns end at 48 + 12 * 48 = 624, so x 630 is already past the last number.
        QTest::newRow("column bet 3") << 630 << 10 << -1;
        QTest::newRow("dozen") << 100 << 150 << -1;
        QTest::newRow("even chance") << 100 << 200 << -1;
        QTest::newRow("left of the dozens") << 10 << 200 << -1;
        QTest::newRow("fields below the picture") << 300 << 260 << -1;
        QTest::newRow("right of the picture") << 700 << 10 << -1;
        // Integer division toward zero would put these in zero's column.
        QTest::newRow("left of the picture") << -1 << 10 << -1;
        // Truncated, -47 / 48 is 0, the top row, which at x 100 would make this point a 6.
        QTest::newRow("above the picture") << 100 << -47 << -1;
    }
    void NumberAtPointFollowsTheCellMap() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, number);
        // No number comes back as an empty optional; value_or turns it into the -1 that the rows
        // use.
        const std::optional<int> hit = NumberAtPoint(x, y);
        QCOMPARE(hit.value_or(-1), number);
    }

    void NumberAtPointAddsTheOrigin() {
        // The origin is taken off first: (110, 20) becomes (100, 10), which is 6. In the next line
        // (5, 20) becomes (-5, 10), left of the picture, though without an origin it would hit
        // zero.
        QCOMPARE(NumberAtPoint(110, 20, {10, 10}).value_or(-1), 6);
        QCOMPARE(NumberAtPoint(5, 20, {10, 10}).value_or(-1), -1);
    }

    // Every number's counter cell is hit as that number, so counters and
    // clicks can never disagree.
    void NumberCellsLieOnTheirNumbers() {
        for (int n = 0; n <= 36; ++n) {
            const TableRect cell = NumberCell(n);
            QCOMPARE(cell.width, 48);
            QCOMPARE(cell.height, 48);
            // The first and the last pixel of the cell are both tried. For 1 to 36 a shift of one
            // pixel in any direction would push one of them out of the number's field.
            QCOMPARE(NumberAtPoint(cell.left, cell.top).value_or(-1), n);
            QCOMPARE(NumberAtPoint(cell.left + 47, cell.top + 47).value_or(-1), n);
        }
        // Zero's field is three cells high, but its counter cell is the lowest of them, level with
        // 1.
        QCOMPARE(NumberCell(0), (TableRect{0, 96, 48, 48}));
        QCOMPARE(NumberCell(1), (TableRect{48, 96, 48, 48}));
        QCOMPARE(NumberCell(36), (TableRect{576, 0, 48, 48}));
    }

    void StakeBoxesSitInTheirCells() {
        // The boxes are 22 wide, so k = 0 has its centres at 288 and 384, k = 1 at 192 and 480, k
        // = 2 at 96 and 576. The pairs move outward from x 336 in steps of 96.
        const int lefts[3][2] = {{277, 373}, {181, 469}, {85, 565}};
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < 2; ++j) {
                QCOMPARE(StakeBox(k, j), (TableRect{lefts[k][j], 205, 22, 22}));
            }
        }
    }

    // The table window's template: 20,0 451 × 175 dialog units gives 672 × 284.
    void DialogUnitsMapTheTableWindow() {
        // The four numbers are edges, and each is converted by itself: right is 451 * 6 / 4 =
        // 676.5 and bottom is 175 * 13 / 8 = 284.375.
        const DialogRect pixels = MapDialogRect({20, 0, 451, 175});
        QCOMPARE(pixels.left, 30);
        QCOMPARE(pixels.right, 677);   // 676.5 rounds up
        QCOMPARE(pixels.bottom, 284);  // 284.375 rounds down
        QCOMPARE(DialogUnitsToPixelsX(4), 6);
        QCOMPARE(DialogUnitsToPixelsY(8), 13);
        // -2 * 6 / 4 is exactly -3, so this pins the sign but no rounding of negative halves.
        QCOMPARE(DialogUnitsToPixelsX(-2), -3);
    }

    void BuiltinTemplateHoldsTheTableFields() {
        ActiveResources resources;
        const auto dialog = resources.Builtin().Template(102);
        QVERIFY(dialog.has_value());
        QCOMPARE(dialog->skippedLines, 0);
        QCOMPARE(dialog->x, 20);
        QCOMPARE(dialog->width, 451);
        QCOMPARE(dialog->height, 175);
        QVERIFY(dialog->Has("child"));
        QCOMPARE(dialog->controls.size(), std::size_t{6});
        // Find returns a pointer into the template, null for an unknown id, so the check has to
        // come before the fields are read.
        const DialogControl* chip = dialog->Find(1003);
        QVERIFY(chip != nullptr);
        QCOMPARE(chip->kind, ControlKind::Edit);
        QCOMPARE((std::array{chip->x, chip->y, chip->width, chip->height}), (std::array{168, 152, 40, 14}));
        QVERIFY(chip->Has("tabstop") && !chip->Has("readonly"));
        QVERIFY(dialog->Find(1001)->Has("readonly"));
        // Controls keep a fixed order, and the captions sit at the even indexes 0, 2 and 4.
        QCOMPARE(dialog->controls[0].text, std::string("Числа"));
        QCOMPARE(dialog->controls[2].text, std::string("Фишка"));
        QCOMPARE(dialog->controls[4].text, std::string("Счет"));
        QVERIFY(!resources.Builtin().Template(9999).has_value());
    }

    // Another language's resources from a folder: the texts follow the switch.
    // What the pack lacks is missing, or, once the pack has a fallback, comes
    // from there: a partial pack still leaves the table, menu and texts.
    void ActiveResourcesFollowTheSwitch() {
        QTemporaryDir pack;
        QFile strings(pack.filePath(QStringLiteral("strings.txt")));
        QVERIFY(strings.open(QIODevice::WriteOnly));
        // The second line has no number in front; it must not spoil the good line before it.
        strings.write("61713 \"Enter a number.\"\nbroken line\n");
        // Closing flushes QFile's buffer, so the text is on disk before a source is made from the
        // folder.
        strings.close();
        const ResourceSource english(pack.path());
        ActiveResources resources;
        QCOMPARE(resources.Text(61713), std::string("Введите число."));
        resources.SetActive(&english);
        QCOMPARE(resources.Text(61713), std::string("Enter a number."));
        QCOMPARE(resources.QText(128), QString());
        QVERIFY(resources.Active().Bitmap(2029).isNull());
        QVERIFY(!resources.Active().Template(102).has_value());
        QVERIFY(!resources.Builtin().Bitmap(2029).isNull());

        ResourceSource partial(pack.path());
        // The fallback is asked for what the pack lacks: 61713 still comes from the pack, 128 from
        // the built-in resources, and template 9999, which neither has, stays missing.
        partial.SetFallback(&resources.Builtin());
        resources.SetActive(&partial);
        QCOMPARE(resources.Text(61713), std::string("Enter a number."));
        QCOMPARE(resources.QText(128), QStringLiteral("Vellantorium ver 2.1  [https://vellantorium.example.org]"));
        QVERIFY(!resources.Active().Bitmap(2029).isNull());
        QVERIFY(resources.Active().Template(102).has_value());
        QVERIFY(resources.Active().Menu(128).has_value());
        QVERIFY(!resources.Active().Template(9999).has_value());
        // A null source switches back to the built-in resources.
        resources.SetActive(nullptr);
        QCOMPARE(resources.QText(128), QStringLiteral("Vellantorium ver 2.1  [https://vellantorium.example.org]"));
    }

    void TemplateReaderSkipsMalformedLines() {
        const auto dialog = ParseDialogTemplate(
            "# comment\n"
            "\n"
            "dialog 7 1 2 30 40 \"Cap \\\"q\\\"\" popup caption\r\n"
            "font 9 \"Face\"\n"
            "edit 5 1 2 3 4 \"a\\tb\" border\n"
            "slider 6 1 2 3 4 \"\"\n"          // unknown kind
            "edit 8 1 2 -3 4 \"\"\n"           // negative width
            "edit 9 1 2 3 99999999999 \"\"\n"  // beyond int
            "edit 10 1 2 3 4 \"open\n"         // no closing quote
            "edit 11 1 2 3 4 \"\" \"x\"\n"     // a text among the flags
            "label 12 1 2 3 4 \"bad \\q\"\n"   // unknown escape
            "dialog 13 1 2 3 4 \"\"\n"         // a second dialog
            "label -1 0 0 1 1 \"\"\n");
        QVERIFY(dialog.has_value());
        QCOMPARE(dialog->id, 7);
        QCOMPARE(dialog->caption, std::string("Cap \"q\""));
        // The dialog line ends in \r\n, so this also shows that the carriage return does not stick
        // to the last flag.
        QCOMPARE(dialog->flags, (std::vector<std::string>{"popup", "caption"}));
        QCOMPARE(dialog->fontPoints, 9);
        QCOMPARE(dialog->fontFace, std::string("Face"));
        QCOMPARE(dialog->controls.size(), std::size_t{2});
        QCOMPARE(dialog->controls[0].text, std::string("a\tb"));
        // A negative id is accepted, unlike a negative width.
        QCOMPARE(dialog->controls[1].id, -1);
        // Seven are counted: slider 6, edits 8 to 11, label 12 and dialog 13. The comment and the
        // blank line are not counted as skipped.
        QCOMPARE(dialog->skippedLines, 7);
    }

    void TemplateWithoutDialogLineIsNone() {
        QVERIFY(!ParseDialogTemplate("").has_value());
        QVERIFY(!ParseDialogTemplate("edit 1 1 1 1 1 \"\"\n").has_value());
        // This line breaks off after four numbers, with no height and no caption.
        QVERIFY(!ParseDialogTemplate("dialog 1 1 1 1\n").has_value());
        constexpr char kNulInText[] = "dialog 1 1 1 1 1 \"\0\n";
        // The explicit length keeps the NUL inside the view, where a plain char pointer would end
        // at it; the - 1 drops the literal's own terminator.
        QVERIFY(!ParseDialogTemplate(std::string_view(kNulInText, sizeof kNulInText - 1)).has_value());
    }
};

}  // namespace vellantorium

// This main creates a QCoreApplication, so tests added here can't use widgets or QPixmap.
QTEST_GUILESS_MAIN(vellantorium::GeometryTest)
#include "geometry_test.moc"
