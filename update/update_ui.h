// What the update check needs of the desktop: the two message boxes, the
// wait cursor and the URL opener. The window implements it on Qt; tests
// answer the boxes themselves.
#pragma once

#include <string_view>

namespace tembrix::update {

class UpdateUi {
public:
    virtual ~UpdateUi() = default;
    // "Update Found" box: Yes and No, no icon, Yes the default. True on Yes.
    virtual bool AskUpdateFound() = 0;
    // "No Update" box: OK with the exclamation icon.
    virtual void ShowNoUpdate() = 0;
    virtual void SetWaitCursor(bool wait) = 0;
    // Opens an http or https address with the desktop's handler.
    virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace tembrix::update
