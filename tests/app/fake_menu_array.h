// A menu-item array without a toolkit: element 0 designed, elements loaded in
// index order, and a Load out of order is recorded as a fault.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/menu_array.h"

struct FakeMenuArray : forms::MenuArray {
    struct Element {
        std::string caption, tag;
        bool checked = false;
    };
    std::vector<Element> elements;
    std::function<void(int)> click;
    int faults = 0;  // calls that a real array would refuse

    explicit FakeMenuArray(std::string designCaption = "") { elements.push_back({std::move(designCaption), "", false}); }

    void Load(int index) override {
        if (index != Count()) ++faults;
        elements.push_back({});
    }
    int Count() const override { return static_cast<int>(elements.size()); }
    void SetCaption(int index, std::string_view caption) override { At(index).caption = caption; }
    std::string Caption(int index) const override { return elements.at(index).caption; }
    void SetTag(int index, std::string_view tag) override { At(index).tag = tag; }
    std::string Tag(int index) const override { return elements.at(index).tag; }
    void SetChecked(int index, bool checked) override { At(index).checked = checked; }
    bool Checked(int index) const override { return elements.at(index).checked; }
    void OnClick(std::function<void(int)> handler) override { click = std::move(handler); }

    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (const auto& e : elements) out.push_back(e.caption);
        return out;
    }
    std::vector<std::string> Tags() const {
        std::vector<std::string> out;
        for (const auto& e : elements) out.push_back(e.tag);
        return out;
    }
    // Indexes of the checked elements, so "exactly one" and "none" both show.
    std::vector<int> CheckedIndexes() const {
        std::vector<int> out;
        for (int i = 0; i < Count(); ++i)
            if (elements[i].checked) out.push_back(i);
        return out;
    }

private:
    Element& At(int index) {
        if (index < 0 || index >= Count()) {
            ++faults;
            static Element sink;
            return sink;
        }
        return elements[index];
    }
};
