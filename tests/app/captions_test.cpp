// The fonts the window is drawn in and what its key captions look like. The
// test command runs these with fontconfig limited to the bundled fonts, and
// once more with no font folder at all, so only what the program brings
// itself can make them pass.
#include <QFontInfo>
#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frm_about.h"
#include "main_window_fixture.h"

namespace tembrix::testing {
namespace {

// Text ink on a key: the captions are red or blue on grey, so a pixel whose
// channels differ this much carries part of a glyph.
bool Ink(QRgb p) {
    return std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 40;
}

struct Key {
    std::string caption;
    QImage image;
};

// The 28 keys of the open window.
std::vector<Key> GrabKeys() {
    std::vector<Key> keys;
    for (const w32::HWND key : keypad::controls::State().m_KeyHandles) {
        char caption[32] = {};
        w32::GetWindowTextA(key, caption, sizeof caption);
        keys.push_back({caption, w32::WidgetOf(key)->grab().toImage()});
    }
    return keys;
}

// The columns of `image` that carry ink, as runs of neighbouring columns:
// one run a letter, when the letters stand apart.
int InkRuns(const QImage& image) {
    int runs = 0;
    bool inRun = false;
    for (int x = 1; x < image.width() - 1; ++x) {
        bool ink = false;
        for (int y = 1; y < image.height() - 1 && !ink; ++y) ink = Ink(image.pixel(x, y));
        if (ink && !inRun) ++runs;
        inRun = ink;
    }
    return runs;
}

using Captions = MainWindowTest;

TEST_F(Captions, EveryFontTheWindowNamesIsTheOneItGets) {
    struct Wanted {
        QFont font;
        QString family;
        bool bold;
        QString face;  // a bold made up from the regular face keeps the regular's name
    };
    QFont bold("DejaVu Sans");
    bold.setBold(true);
    // The bold face waits for the About box, the one window drawn in it.
    const app::FrmAbout about(window.get());
    for (const Wanted& w : {Wanted{Probe().ClientArea()->font(), "DejaVu Sans Condensed", false, "Condensed"},
                            Wanted{QFont("DejaVu Sans"), "DejaVu Sans", false, "Book"},
                            Wanted{bold, "DejaVu Sans", true, "Bold"}}) {
        const QFontInfo info(w.font);
        EXPECT_EQ(info.family(), w.family);
        EXPECT_EQ(info.bold(), w.bold) << w.family.toStdString();
        EXPECT_EQ(info.styleName().toStdString(), w.face.toStdString()) << w.family.toStdString();
    }
}

TEST_F(Captions, EveryKeyCaptionIsDrawnInsideItsKey) {
    const std::vector<Key> keys = GrabKeys();
    ASSERT_EQ(keys.size(), 28u);
    for (const Key& key : keys) {
        QRect ink;
        for (int y = 0; y < key.image.height(); ++y)
            for (int x = 0; x < key.image.width(); ++x)
                if (Ink(key.image.pixel(x, y))) ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty()) << key.caption << " is not drawn";
        // The frame is one pixel; a caption cut at the key's edge would touch it.
        EXPECT_GE(ink.left(), 2) << key.caption;
        EXPECT_LE(ink.right(), key.image.width() - 3) << key.caption;
    }
}

TEST_F(Captions, LettersOfTheShortCaptionsStandApart) {
    // Light hinting at 11 pixels ran the r and n of "rnd" together into an "m".
    for (const Key& key : GrabKeys()) {
        if (key.caption == "rnd" || key.caption == "int" || key.caption == "sqr" || key.caption == "cls") {
            EXPECT_EQ(InkRuns(key.image), 3) << key.caption;
        }
    }
}

}  // namespace
}  // namespace tembrix::testing
