// A menu-item array as a form toolkit has it: element 0 exists in the window's
// design, further elements are loaded at run time and appended in index order
// to the same submenu, and every element shares one Click handler that gets
// the element's index. This header is toolkit-free so that the menu builders
// can be tested without a window; the window implements it on Qt menus.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace forms {

class MenuArray {
public:
    virtual ~MenuArray() = default;
    // Creates element `index` (index must be Count()); it starts with an empty caption.
    virtual void Load(int index) = 0;
    virtual int Count() const = 0;
    virtual void SetCaption(int index, std::string_view caption) = 0;
    virtual std::string Caption(int index) const = 0;
    virtual void SetTag(int index, std::string_view tag) = 0;
    virtual std::string Tag(int index) const = 0;
    virtual void SetChecked(int index, bool checked) = 0;
    virtual bool Checked(int index) const = 0;
    // The one Click handler of the array.
    virtual void OnClick(std::function<void(int index)> handler) = 0;
};

}  // namespace forms
