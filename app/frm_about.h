// The About box: one picture with the product's title, edition, version, the
// systems it runs on and its notices. Modal over its owner; a click anywhere
// in it, or its close box, closes it.
#pragma once

#include <QDialog>
#include <QPixmap>

namespace tembrix::app {

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 314, kHeight = 218;

    explicit FrmAbout(QWidget* owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPixmap m_Picture;
};

// Loads a new box each time and returns once it is closed.
void ShowAboutBox(QWidget* owner);

}  // namespace tembrix::app
