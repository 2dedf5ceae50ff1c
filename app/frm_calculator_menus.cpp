// The menu bar of FrmCalculator as designed: captions, shortcuts, hidden
// items and the element 0 of every menu-item array. The titles carry their
// first letters as mnemonics, so that Alt+letter opens each menu.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/frm_about.h"
#include "app/frm_calculator.h"
#include "app/support_links.h"
#include "update/update_check_qt.h"

namespace tembrix::app {

namespace {

// Builds the main window's menu bar and wires the Help commands. The constructor runs BuildMenus
// before ConnectEvents and ConnectHelpMenu, because those connect the actions whose pointers the
// builders store in members. The item arrays get just their element 0 here; FormLoad later fills
// them and completes the About caption. Hot keys travel from the table through m_MnuHotkey to
// OnKeyExecute.
struct HotKey {
    int16_t keyCode;
    const char* caption;
    Qt::Key key;
};

// Each row ties a calculator key code to a Ctrl shortcut: the 112 row becomes Ctrl+P, and
// triggering it runs OnKeyExecute(112). Codes and letters must both stay unique, since the code is
// the map key and Qt fires neither action when two share a shortcut.
constexpr HotKey kHotKeys[] = {
    {35, "ss", Qt::Key_T},   {98, "btw", Qt::Key_B},  {105, "int", Qt::Key_I}, {112, "x^y", Qt::Key_P},
    {113, "sqr", Qt::Key_Q}, {114, "rnd", Qt::Key_R}, {115, "+/-", Qt::Key_S},
};

}  // namespace

// The call order is the left-to-right order on the bar. Edit has to stay first, because
// OpenFirstMenu takes the bar's action 0 for F10.
void FrmCalculator::BuildMenus() {
    BuildEditMenu();
    BuildModeMenu();
    BuildDefaultsMenu();
    BuildConstantsMenu();
    BuildHelpMenu();
}

void FrmCalculator::BuildEditMenu() {
    QMenu* edit = menuBar()->addMenu("&Edit");
    m_MnuCopy = edit->addAction("Copy");
    m_MnuCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_MnuPaste = edit->addAction("Paste");
    m_MnuPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    m_MnuClear = edit->addAction("Clear");
    m_MnuClear->setShortcut(QKeySequence(Qt::Key_Delete));
    edit->addSeparator()->setVisible(false);
    QMenu* hotKeys = edit->addMenu("Hot keys");
    hotKeys->menuAction()->setVisible(false);
    for (const HotKey& h : kHotKeys) {
        QAction* item = hotKeys->addAction(h.caption);
        item->setShortcut(QKeySequence(Qt::CTRL | h.key));
        // Qt fires no shortcut of an action that only a hidden menu holds;
        // the window holding it as well keeps the shortcut alive.
        addAction(item);
        // ConnectEvents walks this map to connect the items, so an action left out of it would
        // have a shortcut that does nothing.
        m_MnuHotkey[h.keyCode] = item;
    }
}

void FrmCalculator::BuildModeMenu() {
    QMenu* mode = menuBar()->addMenu("&Mode");
    m_MnuViewMusical = mode->addAction("Musical Measurement");
    m_MnuViewMusical->setCheckable(true);
    m_MnuViewMusical->setChecked(true);
    m_MnuViewSound = mode->addAction("Sound Measurement");
    m_MnuViewSound->setCheckable(true);
    mode->addSeparator();
    m_MnuTapTempo = mode->addAction("Tap Tempo...");
    m_MnuMetronome = mode->addAction("Metronome...");
    m_MnuDelayTimes = mode->addAction("Delay Times...");
    m_MnuBars = mode->addAction("Bars...");
    m_MnuPitch = mode->addAction("Pitch...");
    m_MnuVarispeed = mode->addAction("Varispeed...");
    m_MnuSamples = mode->addAction("Samples...");
    m_MnuLevelSum = mode->addAction("Level Sum...");
}

void FrmCalculator::BuildDefaultsMenu() {
    QMenu* defaults = menuBar()->addMenu("&Defaults");
    QMenu* functions = defaults->addMenu("Functions");
    m_MnuDefEqu = new forms::QtMenuArray(*functions->addMenu("="), "Normal");
    m_MnuDefRound = new forms::QtMenuArray(*functions->addMenu("Rnd"), "Manual");
    defaults->addSeparator();
    m_MnuDefAutoChk = new forms::QtMenuArray(*defaults->addMenu("Auto update"), "Manual");
}

void FrmCalculator::BuildConstantsMenu() {
    QMenu* constants = menuBar()->addMenu("&Constants");
    m_MnuConstSign = constants->addMenu("Signatures");
    // Hiding the menu's action only removes its entry from Constants; PopupSignatureMenu still
    // opens the same menu at a given point.
    m_MnuConstSign->menuAction()->setVisible(false);
    // Element 0 stays without a caption until LoadSignatureMenu names it "1" and adds elements 1
    // to 7, up to "128".
    m_MnuBarSig = new forms::QtMenuArray(*m_MnuConstSign, "");
    QMenu* hertz = constants->addMenu("Hertz");
    m_MnuNoteHz = new forms::QtMenuArray(*hertz->addMenu("Note length"), "A0");
    QMenu* decibel = constants->addMenu("Decibel");
    m_MnudBDist = new forms::QtMenuArray(*decibel->addMenu("Distances"), "");
    QMenu* power = constants->addMenu("Power");
    m_MnuWatt = new forms::QtMenuArray(*power->addMenu("Millwatts"), "");
}

void FrmCalculator::BuildHelpMenu() {
    QMenu* help = menuBar()->addMenu("&Help");
    QMenu* support = help->addMenu("Product Support");
    m_MnuCheckUpdate = support->addAction("Check for updates");
    support->addSeparator();
    m_MnuSupportEmail = support->addAction("Email the support team");
    support->addSeparator();
    m_MnuWebsite = support->addAction("Website");
    help->addSeparator();
    // FormLoad appends a space and the application title to this text, once per window.
    m_MnuAbout = help->addAction("About");
}

// The Help menu's update check, support links and About box.
void FrmCalculator::ConnectHelpMenu() {
    connect(m_MnuCheckUpdate, &QAction::triggered, &m_UpdateCheck, &update::UpdateCheck::MnuCheckUpdateClick);
    connect(m_MnuWebsite, &QAction::triggered, this, [this] { MnuWebsiteClick(*m_Services.urlOpener); });
    connect(m_MnuSupportEmail, &QAction::triggered, this, [this] { MnuSupportEmailClick(*m_Services.urlOpener); });
    connect(m_MnuAbout, &QAction::triggered, this, [this] { ShowAboutBox(this); });
}

}  // namespace tembrix::app
