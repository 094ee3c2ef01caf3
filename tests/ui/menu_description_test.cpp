// The menu reader over both languages' menus and over damaged texts.

#include <QtTest>
#include <string>
#include <vector>

#include "english_pack.h"
#include "menu_description.h"
#include "resource_source.h"

namespace vellantorium::test {

namespace {

// The shape of a menu: kinds, ids and nesting, without the texts.
std::string Shape(const std::vector<MenuItem>& items) {
    std::string shape;
    for (const MenuItem& item : items) {
        // Only a command adds a trailing space, which keeps neighbouring ids apart. A popup
        // holding just command 3 gives "(3 )", and a checked command 2 gives "2* ".
        if (item.kind == MenuItemKind::Separator) shape += "-";
        if (item.kind == MenuItemKind::Command) shape += std::to_string(item.id) + (item.checked ? "*" : "") + " ";
        if (item.kind == MenuItemKind::Popup) shape += "(" + Shape(item.items) + ")";
    }
    return shape;
}

}  // namespace

class MenuDescriptionTest : public QObject {
    Q_OBJECT

private slots:
    void bothLanguagesHoldTheSameCommands() {
        const auto russian = MakeBuiltinResources()->Menu(128);
        const auto english = LoadEnglishPack(QStringLiteral(VT_PACK_DIR));
        QVERIFY(russian && english);
        const auto englishMenu = english->Menu(128);
        QVERIFY(englishMenu);
        QCOMPARE(russian->skippedLines, 0);
        QCOMPARE(englishMenu->skippedLines, 0);
        // The two languages are compared first and the Russian shape is then held to a literal, so
        // one literal covers both menus. A command added to one language alone fails here.
        QCOMPARE(QString::fromStdString(Shape(englishMenu->items)), QString::fromStdString(Shape(russian->items)));
        QCOMPARE(QString::fromStdString(Shape(russian->items)),
                 QStringLiteral("57665 (59393 (205 206 207 208 209 210 (215 216 217 218 ))32787 32801 )"
                                "(32772 -32775* -32778 32779 32783* 32776* 32785* -32800 32802 32820 )32780 32781 "
                                "32782 32786 32810 (32830 )"));
        // The indexes count top-level entries only, with a nested popup as one entry. Index 1 is
        // the first popup, the third from the end is command 32786, and the last is the popup
        // holding 32830.
        QCOMPARE(russian->items[1].text, std::string("Вид"));
        QCOMPARE(russian->items[russian->items.size() - 3].text, std::string("To English"));
        QCOMPARE(russian->items[russian->items.size() - 2].text, std::string("Вставить спины…"));
        QCOMPARE(russian->items.back().items.at(0).text, std::string("Справка"));
    }

    void damagedTexts_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QByteArray>("shape");
        QTest::addColumn<int>("skipped");
        // Reading fails as a whole only here. The shape and the skipped count of this row are not
        // looked at, because the test returns early.
        QTest::newRow("empty") << QByteArray() << false << QByteArray() << 0;
        QTest::newRow("items before the menu line")
            << QByteArray("item 1 \"a\"\nmenu 5\nitem 2 \"b\"\n") << true << QByteArray("2 ") << 1;
        QTest::newRow("crlf and comments")
            << QByteArray("# x\r\nmenu 5\r\n\r\nitem 2 \"b\" checked\r\n") << true << QByteArray("2* ") << 0;
        // The end of the text closes an open popup. What it holds is kept and no line counts as
        // skipped.
        QTest::newRow("popup left open") << QByteArray("menu 5\npopup \"p\"\nitem 3 \"c\"\n") << true
                                         << QByteArray("(3 )") << 0;
        QTest::newRow("end without popup")
            << QByteArray("menu 5\nend\nitem 3 \"c\"\nend\n") << true << QByteArray("3 ") << 2;
        // Zero, a number too large, trailing letters and a minus sign each cost their own line, so
        // four are skipped.
        QTest::newRow("bad ids") << QByteArray(
                                        "menu 5\nitem 0 \"a\"\nitem 70000 \"a\"\nitem 12a \"a\"\nitem -1 \"a\"\n")
                                 << true << QByteArray() << 4;
        // In order: a quote never closed, an unknown escape, a word other than "checked" after the
        // text, and a popup text without quotes.
        QTest::newRow("bad texts") << QByteArray("menu 5\nitem 1 \"open\nitem 2 \"\\q\"\nitem 3 \"a\" bold\npopup x\n")
                                   << true << QByteArray() << 4;
        // The first menu line has a word too many and is skipped, and the second one is taken.
        // With the button, separator and end lines that makes four.
        QTest::newRow("unknown and extra words")
            << QByteArray("menu 5 6\nmenu 5\nbutton 1 \"a\"\nseparator x\nend x\nitem 4 \"d\"\n") << true
            << QByteArray("4 ") << 4;
        QByteArray deep("menu 5\n");
        for (int i = 0; i < 20; ++i) deep += "popup \"p\"\n";
        deep += "item 9 \"i\"\n";
        // Of 20 popups 8 are kept and 12 skipped. The item after them still lands in the innermost
        // popup kept.
        QTest::newRow("nesting past the bound") << deep << true << QByteArray("((((((((9 ))))))))") << 12;
        QByteArray many("menu 5\n");
        for (int i = 0; i < 1005; ++i) many += "separator\n";
        QTest::newRow("more entries than the bound") << many << true << QByteArray(1000, '-') << 5;
    }
    void damagedTexts() {
        QFETCH(QByteArray, source);
        QFETCH(bool, read);
        QFETCH(QByteArray, shape);
        QFETCH(int, skipped);
        MenuDescription menu;
        QCOMPARE(ParseMenuDescription(std::string_view(source.constData(), source.size()), menu), read);
        if (!read) return;
        QCOMPARE(menu.id, 5);
        QCOMPARE(QByteArray::fromStdString(Shape(menu.items)), shape);
        QCOMPARE(menu.skippedLines, skipped);
    }
};

}  // namespace vellantorium::test

QTEST_MAIN(vellantorium::test::MenuDescriptionTest)
#include "menu_description_test.moc"
