#include "app/frm_about.h"

#include <QColor>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include "app/startup.h"
#include "resources/bundled_fonts.h"
#include "tool_windows/tool_window.h"

namespace tembrix::app {
namespace {

// The build's version, as the command line prints it too.
constexpr char kVersion[] = "Version " TEMBRIX_VERSION;

QFont PictureFont(int pointSize, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// Painted here rather than stored as an image, so the edition and version
// cannot drift from the program's own; the layout keeps every line well
// inside the box whatever sans font stands in for the one named. Drawn at
// the screen's pixel ratio, so a scaled screen gets sharp text rather than
// the picture's pixels enlarged.
QPixmap PaintPicture(qreal pixelRatio) {
    QPixmap picture(QSize(FrmAbout::kWidth, FrmAbout::kHeight) * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(QColor(0xD4, 0xD4, 0xD4));
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80)));
    p.drawRect(6, 6, FrmAbout::kWidth - 13, FrmAbout::kHeight - 13);

    p.setPen(QColor(0x20, 0x20, 0x28));
    const auto line = [&p](int y, int height, const QFont& font, const char* text) {
        p.setFont(font);
        p.drawText(QRect(16, y, FrmAbout::kWidth - 32, height), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(text));
    };
    line(16, 30, PictureFont(16, true), constants::kAppTitle);
    line(48, 18, PictureFont(9, true), kEditionText);
    line(66, 18, PictureFont(9), kVersion);
    line(92, 16, PictureFont(7), "Educational audio tool: tempo, time and frequency,");
    line(108, 16, PictureFont(7), "sound levels and a 28-digit decimal calculator.");
    line(130, 16, PictureFont(7), "Runs on Linux desktops with Qt 6 (X11 and Wayland)");
    line(146, 16, PictureFont(7), "and other systems that Qt 6 supports.");
    line(170, 16, PictureFont(7), "Provided as is, without warranty of any kind.");
    line(186, 16, PictureFont(7), "Click anywhere in this box to close it.");
    return picture;
}

}  // namespace

FrmAbout::FrmAbout(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    // The picture's bold lines are the one use of the bold face.
    resources::LoadLaterFonts();
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(tool_windows::ProgramIcon());
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kWidth, kHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);  // seen only where the picture would not reach
    setPalette(palette);
    setAutoFillBackground(true);
    tool_windows::FollowFillStates(*this);
}

void FrmAbout::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (m_Picture.isNull() || m_Picture.devicePixelRatio() != ratio) m_Picture = PaintPicture(ratio);
    QPainter p(this);
    p.drawPixmap(0, 0, m_Picture);
}

void FrmAbout::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void FrmAbout::showEvent(QShowEvent* event) {
    // Under Wayland the compositor places it over its owner.
    if (QWidget* owner = parentWidget(); owner && !tool_windows::OnWayland()) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->window()->frameGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void ShowAboutBox(QWidget* owner) {
    FrmAbout box(owner);
    box.exec();
}

}  // namespace tembrix::app
