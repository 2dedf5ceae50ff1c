// The fonts the window is drawn in come with the program: the layout is in
// pixels, measured against DejaVu Sans and DejaVu Sans Condensed, so a
// machine without them (or with other fonts under their names) must not
// change it. They are registered as the application starts, before any
// widget asks for a font.
#include <QByteArray>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>

namespace {

// The font's bytes as the program carries them: the resources keep the
// fonts uncompressed, so the font engine reads them in place and only the
// pages it touches are loaded.
QByteArray FontData(const QString& path) {
    const QResource resource(path);
    if (resource.compressionAlgorithm() != QResource::NoCompression) return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
}

void LoadBundledFonts() {
    // Runs in every application's constructor; only a GUI one has fonts.
    if (!QCoreApplication::instance()->inherits("QGuiApplication")) return;
    // Every file there is a font. A name filter would be matched through a
    // regular expression, compiling one (and loading its library's pages)
    // at every start.
    QDirIterator fonts(QStringLiteral(":/fonts"), QDir::Files);
    while (fonts.hasNext()) {
        const QString font = fonts.next();
        if (QFontDatabase::addApplicationFontFromData(FontData(font)) < 0)
            qWarning("tembrix05: cannot load the font %s", qPrintable(font));
    }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(LoadBundledFonts)
