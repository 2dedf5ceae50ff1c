// The calculator window's captions whole under every Qt style installed
// here (Fusion and Windows with Qt; Adwaita and its dark and high-contrast
// kinds where adwaita-qt6 is installed) and under the default one: each
// caption's text fits the room its control gives it.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include "main_window_fixture.h"

namespace tembrix::testing {
namespace {

// Every caption of `window` whose text does not fit, with the width it
// needs and the width it has.
std::vector<std::string> ClippedCaptions(app::FrmCalculator& window) {
    const FrmCalculatorProbe inside(window);
    std::vector<std::string> clipped;
    const auto check = [&clipped](const QWidget* w, const QString& text, int room) {
        const int needed = w->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            clipped.push_back(text.toStdString() + " needs " + std::to_string(needed) + " px, has " + std::to_string(room));
    };
    for (QRadioButton* button : inside.ClientArea()->findChildren<QRadioButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        check(button, button->text(),
              button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width());
    }
    for (int16_t i = 0; i < 6; ++i) {
        const QLabel* label = inside.Lbl(i);
        const int room = std::min(label->contentsRect().width(), app::FrmCalculator::kClientWidth - label->x());
        check(label, label->text(), room);
    }
    QComboBox* list = inside.CmbConv();
    QStyleOptionComboBox option;
    option.initFrom(list);
    const int field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
    for (int i = 0; i < list->count(); ++i) check(list, list->itemText(i), field);
    return clipped;
}

TEST(Styles, EveryCaptionOfTheCalculatorFitsUnderEveryInstalledStyle) {
    const QString kept = QApplication::style()->name();
    QStringList styles = QStyleFactory::keys();
    styles.prepend(QString());   // the default, whatever this desktop gives
    for (const QString& name : styles) {
        if (!name.isEmpty()) QApplication::setStyle(name);
        RecordingOpener opener;
        StoreFolder folder;
        TestStores stores(folder);
        app::FrmCalculator window(LocalServices(stores, opener));
        app::StartMainWindow(window);
        for (const std::string& caption : ClippedCaptions(window))
            ADD_FAILURE() << "under " << (name.isEmpty() ? kept.toStdString() : name.toStdString()) << ": "
                          << caption;
        window.close();
    }
    QApplication::setStyle(kept);
}

}  // namespace
}  // namespace tembrix::testing
