/*
 * Fills menu arrays from tables kept as Qt resources and feeds a chosen entry's tag to the
 * calculator; table entry i, array element i and the clicked index are the same number.
 */
#include "app/constant_menus.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include "constants/constant_table.h"

namespace tembrix::app {
namespace {

// The tables are single-byte text, one character per byte; as Latin-1 they
// reach the menus as the same characters in UTF-8.
std::string ReadTable(const char* resource) {
    QFile file(QString::fromLatin1(resource));
    // A resource that cannot be opened reads as an empty text, with no error reported.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll()).toStdString();
}

void LoadConstantMenu(forms::MenuArray& array, const char* resource) {
    const auto entries = constants::SplitConstantTable(ReadTable(resource));
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        // Element 0 already exists, so a table of three entries loads only elements 1 and 2.
        if (i > 0) array.Load(i);
        array.SetCaption(i, entries[i].caption);
        array.SetTag(i, entries[i].tag);
    }
}

}  // namespace

void LoadNoteMenu(forms::MenuArray& mnuNoteHz) { LoadConstantMenu(mnuNoteHz, ":/CONSTS_HERTZ"); }
void LoadDistanceMenu(forms::MenuArray& mnudBDist) { LoadConstantMenu(mnudBDist, ":/CONSTS_DB"); }
void LoadPowerMenu(forms::MenuArray& mnuWatt) { LoadConstantMenu(mnuWatt, ":/CONSTS_MW"); }

void ChooseConstant(engine::Calculator& calc, const forms::MenuArray& array, int index) {
    // An index outside the array leaves the operand as it was.
    if (index < 0 || index >= array.Count()) return;
    calc.LoadConstant(array.Tag(index));
}

}  // namespace tembrix::app
