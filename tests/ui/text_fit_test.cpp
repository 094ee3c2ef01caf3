// Every text of the table window, the counter pop-up, the settings dialog and
// the menu bar, in both languages, measured against the place it is drawn in
// with the font the program draws it with, in the styles of the looks.
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <memory>

#include "active_resources.h"
#include "dialog_pixels.h"
#include "english_pack.h"
#include "frame_menu.h"
#include "table_fonts.h"

namespace vellantorium {

namespace {

// Turns the control texts of the dialog templates into data rows and compares the width each needs
// under each style with its place, then lays out a menu bar 672 pixels wide and checks where its
// items land. Languages owns both sources of texts; initTestCase has to create it first, since the
// template rows are read from it. NeededWidth gives the pixels a text needs and ControlPixels the
// place it has. The menu test switches the shared resources to its row's language, while the
// template test asks a source directly.
struct Languages {
    ActiveResources resources;
    // The loader is handed the built-in source, so resources must stay declared above this member:
    // it is then built first and destroyed last.
    std::unique_ptr<ResourceSource> english = LoadEnglishPack(QStringLiteral(VT_PACK_DIR), &resources.Builtin());

    // Any language but "en" gets the built-in source. The English pointer is null when the pack
    // did not load, which initTestCase checks before a test uses it.
    const ResourceSource* Of(const QString& language) const {
        return language == QStringLiteral("en") ? english.get() : &resources.Builtin();
    }
};

const QStringList kStyles{QStringLiteral("Fusion"), QStringLiteral("Windows")};

// The width a control's text needs in the given style, frame and marks included.
int NeededWidth(ControlKind kind, const QString& text, QStyle& style) {
    const QFontMetrics metrics(DialogFont());
    const int advance = metrics.horizontalAdvance(text);
    switch (kind) {
        case ControlKind::Label:
            return advance;
        case ControlKind::CheckBox: {
            // The text starts where the style puts it, right of the box.
            QCheckBox check(text);
            check.setFont(DialogFont());
            // The check box does not take ownership of the style; it is a local and goes before
            // the caller's style does.
            check.setStyle(&style);
            // The contents' left edge is all that is read below, so the width just has to be
            // ample.
            check.resize(1000, 16);
            QStyleOptionButton option;
            // initFrom copies the widget's rectangle, state and font metrics but not its text,
            // which is set separately.
            option.initFrom(&check);
            option.text = text;
            return style.subElementRect(QStyle::SE_CheckBoxContents, &option, &check).left() + advance;
        }
        // With a frame of 2 pixels, a text 40 wide needs 40 + 2 * 2 + 2 = 46.
        case ControlKind::Button:
            // The text inside the button's frame, clear of its edges.
            return advance + 2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
        case ControlKind::GroupBox:
            // The title is set in from the frame's left corner.
            return advance + 2 * metrics.averageCharWidth() + 4;
        case ControlKind::ComboBox:
            // Each entry shows beside the arrow when chosen.
            return advance + style.pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
        // Other kinds need no width here, so their rows pass the width check and test the height
        // alone.
        default:
            return 0;
    }
}

}  // namespace

class TextFitTest : public QObject {
    Q_OBJECT

private:
    // Null before initTestCase and after cleanupTestCase; TheLanguages dereferences it unchecked.
    std::unique_ptr<Languages> languages_;
    Languages& TheLanguages() { return *languages_; }

private slots:
    void initTestCase() {
        languages_ = std::make_unique<Languages>();
        QVERIFY(TheLanguages().english != nullptr);
    }
    void cleanupTestCase() { languages_.reset(); }

    void TemplateTextsFitTheirPlaces_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en")}) {
            for (int id : {102, 311, 3000}) {
                const auto dialog = TheLanguages().Of(language)->Template(id);
                // A missing template fails here instead of silently leaving its rows out.
                QVERIFY(dialog.has_value());
                for (const DialogControl& control : dialog->controls) {
                    const QString text = QString::fromStdString(control.text);
                    if (text.isEmpty() || control.kind == ControlKind::Edit) continue;
                    const QRect place = ControlPixels(control);
                    // A combo box keeps its entries in one text, split by line breaks: "a", a
                    // break and "b" make two rows, each measured against the same place.
                    const QStringList lines =
                        control.kind == ControlKind::ComboBox ? text.split(QLatin1Char('\n')) : QStringList{text};
                    for (const QString& line : lines) {
                        // The text goes in last, so a percent sign and digit inside it cannot be
                        // taken for a placeholder.
                        const QString name =
                            QStringLiteral("%1 %2 %3 \"%4\"").arg(language).arg(id).arg(control.id).arg(line);
                        QTest::newRow(qPrintable(name))
                            << static_cast<int>(control.kind) << line << place.width() << place.height();
                    }
                }
            }
        }
    }
    void TemplateTextsFitTheirPlaces() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        for (const QString& name : kStyles) {
            const std::unique_ptr<QStyle> style(QStyleFactory::create(name));
            QVERIFY(style != nullptr);
            const int needed = NeededWidth(static_cast<ControlKind>(kind), text, *style);
            QVERIFY2(
                needed <= width,
                qPrintable(QStringLiteral("%1: %2 pixels wide in a place of %3").arg(name).arg(needed).arg(width)));
        }
        // The letters themselves, descenders included, inside the place.
        const QFontMetrics metrics(DialogFont());
        // One pixel over is allowed: letters 14 high pass in a place of 13 and fail in one of 12.
        // No style enters into this, so it stands outside the loop.
        QVERIFY2(
            metrics.ascent() + metrics.descent() <= height + 1,
            qPrintable(QStringLiteral("%1 pixels high in %2").arg(metrics.ascent() + metrics.descent()).arg(height)));
    }

    // The menu bar holds every command in one row across the frame's width.
    void MenuBarFitsTheFrame_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("ru") << "ru";
        QTest::newRow("en") << "en";
    }
    void MenuBarFitsTheFrame() {
        QFETCH(QString, language);
        ActiveResources& resources = TheLanguages().resources;
        resources.SetActive(TheLanguages().Of(language));
        const auto menu = resources.Active().Menu(128);
        QVERIFY(menu.has_value());
        for (const QString& name : kStyles) {
            // The bar does not own its style, so the style is declared first and outlives it.
            const std::unique_ptr<QStyle> style(QStyleFactory::create(name));
            QMenuBar bar;
            bar.setStyle(style.get());
            FrameMenu frameMenu;
            frameMenu.Build(bar, *menu, resources, MenuFont());
            // The height is the one the bar asks for at this width, so items that wrap get room
            // for a second row and show up by their top edge.
            bar.resize(672, bar.heightForWidth(672));
            const QList<QAction*> actions = bar.actions();
            QVERIFY(!actions.isEmpty());
            const int row = bar.actionGeometry(actions.first()).top();
            for (QAction* action : actions) {
                const QRect place = bar.actionGeometry(action);
                // The top edge catches an item moved to another row, the rectangle one that sticks
                // out of the bar.
                QVERIFY2(place.top() == row && bar.rect().contains(place),
                         qPrintable(QStringLiteral("%1: \"%2\" at %3,%4")
                                        .arg(name, action->text())
                                        .arg(place.left())
                                        .arg(place.top())));
                // The ampersand marks the shortcut letter and is not drawn as text. Removing it
                // changes a copy, not the action.
                QVERIFY(place.width() >= QFontMetrics(MenuFont()).horizontalAdvance(action->text().remove('&')));
            }
        }
        resources.SetActive(nullptr);
    }
};

}  // namespace vellantorium

QTEST_MAIN(vellantorium::TextFitTest)
#include "text_fit_test.moc"
