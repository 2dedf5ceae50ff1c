// The fonts the window is drawn in come with the program: the layout is in
// pixels, measured against DejaVu Sans and DejaVu Sans Condensed, so a
// machine without them (or with other fonts under their names) must not
// change it. They are registered as the application starts, before any
// widget asks for a font.
#include <QCoreApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

void LoadBundledFonts() {
    if (qGuiApp == nullptr) return;  // a program without a GUI draws no text
    QDirIterator fonts(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
    while (fonts.hasNext()) {
        const QString font = fonts.next();
        if (QFontDatabase::addApplicationFont(font) < 0) qWarning("tembrix05: cannot load the font %s", qPrintable(font));
    }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(LoadBundledFonts)
