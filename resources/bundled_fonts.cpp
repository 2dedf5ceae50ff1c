// The fonts the window is drawn in come with the program: the layout is in
// pixels, measured against DejaVu Sans and DejaVu Sans Condensed, so a
// machine without them (or with other fonts under their names) must not
// change it. Those of the main window are registered as the application
// starts, before any widget asks for a font; the bold face waits for the
// About box (LoadLaterFonts).
#include <QByteArray>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>

#include "resources/bundled_fonts.h"

namespace {

// The font's bytes as the program carries them: the resources keep the
// fonts uncompressed, so the font engine reads them in place and only the
// pages it touches are loaded.
QByteArray FontData(const QString& path) {
    const QResource resource(path);
    if (resource.compressionAlgorithm() != QResource::NoCompression) return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
}

// Registers every font in the resource folder `folder` (not below it).
void RegisterFontsIn(const QString& folder) {
    // Every file there is a font. A name filter would be matched through a
    // regular expression, compiling one (and loading its library's pages)
    // at every start.
    QDirIterator fonts(folder, QDir::Files);
    while (fonts.hasNext()) {
        const QString font = fonts.next();
        if (QFontDatabase::addApplicationFontFromData(FontData(font)) < 0)
            qWarning("tembrix05: cannot load the font %s", qPrintable(font));
    }
}

void LoadBundledFonts() {
    // Runs in every application's constructor; only a GUI one has fonts.
    if (!QCoreApplication::instance()->inherits("QGuiApplication")) return;
    RegisterFontsIn(QStringLiteral(":/fonts"));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(LoadBundledFonts)

namespace tembrix::resources {

void LoadLaterFonts() {
    // Each face registered is parsed whole (its characters counted), about
    // 2 million instructions and the pages it reads.
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    RegisterFontsIn(QStringLiteral(":/fonts/later"));
}

}  // namespace tembrix::resources
